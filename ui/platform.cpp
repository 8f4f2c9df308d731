/*
 * Routes boxes, announcements and accessibility events through one process-wide observer slot
 * each, which starts empty. A box goes to its observer instead of the screen, whereas
 * announcements and events reach theirs first and then go on to Qt. Both box calls build a
 * BoxRequest and pass it to show(), which otherwise blocks until the user answers. Setting an
 * empty function restores the plain route.
 */
#include "platform.h"

#include "catalogue/input_file.h"
#include "ui/screen_reader.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace tamvelor {
namespace {

// Returned by reference, so observeBoxes() assigns the very object that show() tests.
Platform::BoxObserver& observer() {
    static Platform::BoxObserver instance;
    return instance;
}

Platform::AnnouncementObserver& announcementObserver() {
    static Platform::AnnouncementObserver instance;
    return instance;
}

Platform::AccessibilityObserver& accessibilityObserver() {
    static Platform::AccessibilityObserver instance;
    return instance;
}

} // namespace

void Platform::announce(QObject* source, const QString& text) {
    if (announcementObserver())
        announcementObserver()(text);
    QAccessibleEvent alert(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // The Qt alert has already gone out; only the screen reader's own channel depends on this.
    if (!QAccessible::isActive())
        return;
    sayToScreenReader(source, text);
}

bool Platform::accessibilityHeard() {
    // An observer alone counts as a listener, so events are made even with no assistive technology
    // running.
    return QAccessible::isActive() || accessibilityObserver();
}

void Platform::tellAccessibility(QAccessibleEvent* event) {
    if (accessibilityObserver())
        accessibilityObserver()(event);
    QAccessible::updateAccessibility(event);
}

void Platform::observeAccessibility(AccessibilityObserver newObserver) {
    accessibilityObserver() = std::move(newObserver);
}

void Platform::observeAnnouncements(AnnouncementObserver newObserver) {
    announcementObserver() = std::move(newObserver);
}

void Platform::observeBoxes(BoxObserver newObserver) {
    observer() = std::move(newObserver);
}

std::unique_ptr<QMessageBox> Platform::makeBox(const BoxRequest& request) {
    const QMessageBox::Icon icon =
        request.kind == BoxRequest::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // Created without a parent, so the returned pointer is the sole owner.
    auto box = std::make_unique<QMessageBox>(icon, request.title, QString(), QMessageBox::Ok);
    // Set before the text: left automatic, a text that looks like markup would be read as such.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    return box;
}

namespace {

void show(const BoxRequest& request) {
    if (observer()) {
        observer()(request);
        return;
    }
    // The temporary box lives until exec() returns, then is destroyed.
    Platform::makeBox(request)->exec();
}

} // namespace

void Platform::showError(const QString& message) {
    show({BoxRequest::Kind::Error, QApplication::applicationName(), message + QLatin1Char('.')});
}

void Platform::showMessage(const QString& title, const QString& text) {
    show({BoxRequest::Kind::Message, title, text});
}

// The file test comes first, so a path that fails it never reaches the desktop service.
bool Platform::openDocument(const std::string& pathBytes) {
    // A file URL built from the path, never a command line: the name cannot become arguments.
    return isFile(pathBytes) && QDesktopServices::openUrl(documentUrl(pathBytes));
}

} // namespace tamvelor
