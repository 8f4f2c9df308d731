#pragma once

// Everything that blocks on the user or leaves the process goes through here: the error box,
// the message box of a missing catalogue, and opening a document in the system's viewer.
// Tests replace the boxes with an observer instead of fighting a modal dialog. What differs by
// system lives in file_names_*.cpp and screen_reader_*.cpp, which the build chooses.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

class QAccessibleEvent;
class QMessageBox;

namespace tamvelor {

struct BoxRequest {
    enum class Kind { Error, Message };
    Kind kind;
    QString title;
    QString text;
};

class Platform {
public:
    // The toolkit's error box: the message with a full stop added, titled with the application
    // title, a stop icon and an OK button.
    static void showError(const QString& message);

    // A plain message box with no owner window, no icon and an OK button.
    static void showMessage(const QString& title, const QString& text);

    // Opens a local file, named by its path's bytes (see pathBytes), with the system's default
    // viewer for its type; false when it is not a file or no viewer could be started.
    static bool openDocument(const std::string& pathBytes);
    // The file URL of a path's bytes. On Linux every byte of the name survives, percent-encoded,
    // whether or not the name is UTF-8.
    static QUrl documentUrl(const std::string& pathBytes);

    // Has assistive technology say what `source` now reads, as an alert: a change the user did
    // not move to, such as the count of results after a search.
    static void announce(QObject* source, const QString& text);

    // While set, announcements are handed to the observer as well; the desktop hears of them only
    // while assistive technology is active.
    using AnnouncementObserver = std::function<void(const QString&)>;
    static void observeAnnouncements(AnnouncementObserver observer);

    // Whether anything hears the window's own accessibility events: assistive technology, or an
    // observer. Events are worth making only then.
    static bool accessibilityHeard();
    // Hands one of the window's own accessibility events (a list's current line, a genre ticked,
    // a page covered) to assistive technology, and to the observer while one is set.
    static void tellAccessibility(QAccessibleEvent* event);
    using AccessibilityObserver = std::function<void(QAccessibleEvent*)>;
    static void observeAccessibility(AccessibilityObserver observer);

    // The box a request shows, not yet shown. Its text is plain text: a path or a message holding
    // markup ("<b>", "<img src=…>", "&amp;") shows as written, and no box reads a file it names.
    static std::unique_ptr<QMessageBox> makeBox(const BoxRequest& request);

    // A path as the core takes it: the file system's bytes on Linux, UTF-8 on Windows, where the
    // core opens files through the wide-character API whatever the code page. pathText turns
    // such bytes (a path, or a message naming one) back into text.
    static std::string pathBytes(const QString& path);
    static QString pathText(const std::string& bytes);

    // While set, boxes are handed to the observer instead of being shown.
    using BoxObserver = std::function<void(const BoxRequest&)>;
    static void observeBoxes(BoxObserver observer);
};

} // namespace tamvelor
