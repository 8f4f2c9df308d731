#pragma once

// A main window over a small catalogue written into a fresh folder, with optional genre.txt and
// vendor.txt beside it, and the means to reach its elements by name.

#include "ui/main_window.h"
#include "ui/platform.h"

#include <QAbstractItemView>
#include <QByteArray>
#include <QFile>
#include <QListWidget>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tamvelor::test {

// One disc of a test catalogue; fields left out are empty. Texts are UTF-8 and are written in
// Windows-1251.
struct Disc {
    QString id = {};
    QString rus = {};
    QString eng = {};
    QString genre = {};
    QString shortDesc = {};
    QString longDesc = {};
    QString sysReq = {};
    QString discs = {};
    QString price = {};
    QString vendor = {};
    QString creator = {};
};

// UTF-8 test text as a QString.
QString u(const char* utf8);
// The Windows-1251 bytes of UTF-8 test text; fails the test run when the code page lacks a character.
QByteArray cp1251(const QString& text);
// The catalogue lines of the discs, thirteen fields each, ending in LF.
QByteArray catalogueOf(const std::vector<Disc>& discs);
// Vocabulary file lines, each ending in CR LF.
QByteArray linesOf(const QStringList& lines);

// Documents the window asks the desktop to open, recorded instead of opened while it lives.
class DocumentLog : public QObject {
    Q_OBJECT
public:
    DocumentLog();
    ~DocumentLog() override;
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);
};

struct BesideProgram {
    std::optional<QByteArray> genre;  // genre.txt
    std::optional<QByteArray> vendor; // vendor.txt
    bool unreadableGenre = false;     // a genre.txt that opens but cannot be read, even by root
    bool rules = true;                // rules.html
    // The program's folder inside the temporary one, named by these bytes; none when empty.
    QByteArray folder = {};
    // The covers folder beside the catalogue, with these files (name, bytes); none when unset.
    std::optional<std::vector<std::pair<std::string, QByteArray>>> covers = {};
};

class Shop {
public:
    explicit Shop(const QByteArray& catalogue, const BesideProgram& files = {});
    ~Shop();
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    MainWindow& window() { return *m_window; }
    // A file beside the program: its path's bytes, and the same as text (lossy for a folder whose
    // name is not UTF-8).
    std::string pathBytes(const char* name) const { return m_programDir + name; }
    QString path(const QString& name) const {
        return QFile::decodeName(QByteArray::fromStdString(pathBytes(name.toUtf8().constData())));
    }
    const std::vector<BoxRequest>& boxes() const { return m_boxes; }

    // The element of that name, or an exception that names what was missing.
    template <typename T> T* find(const char* name) { return element<T>(m_window.get(), name); }

    template <typename T> static T* element(QObject* root, const char* name) {
        T* found = root->findChild<T*>(QLatin1String(name));
        if (!found)
            throw std::runtime_error(std::string("the window has no element ") + name + " of the expected kind");
        return found;
    }

    const DocumentLog& documents() const { return m_documents; }

private:
    DocumentLog m_documents;
    QTemporaryDir m_dir;
    std::string m_programDir; // bytes, ending in '/'
    std::vector<BoxRequest> m_boxes;
    std::unique_ptr<MainWindow> m_window;
};

// Types text into a widget key by key, as a keyboard would, any characters included.
void typeText(QWidget* widget, const QString& text);

// Where a person clicks to toggle the check box of an item of a check list.
QPoint checkBoxCentre(QListWidget* list, int item);

// The texts of a list view's lines, top to bottom.
QStringList lineTexts(const QAbstractItemView* view);

} // namespace tamvelor::test
