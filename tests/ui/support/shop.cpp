/*
 * Builds a throwaway program folder, opens a main window on it and gives tests the means to type
 * into that window and read it. Test text passes through cp1251 into catalogue or vocabulary
 * bytes, which the Shop constructor writes to disk before it makes the window. The destructor goes
 * the other way: window first, files last. Setup steps that fail throw, so no test runs on half a
 * folder.
 */
#include "shop.h"

#include "ui/edge_text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace tamvelor::test {
namespace {

// Paths are bytes here: a folder named in Windows-1251 has no exact text form.
void writeFile(const std::string& path, const QByteArray& bytes) {
    std::ofstream file(path, std::ios::binary);
    // The flush brings a late write error to light here, as the stream's destructor would not
    // report it.
    if (!file.write(bytes.constData(), bytes.size()) || !file.flush())
        throw std::runtime_error("cannot write the test file " + path);
}

std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QByteArray cp1251(const QString& text) {
    const auto bytes = catalogueText(text);
    if (!bytes)
        throw std::runtime_error("test text without a Windows-1251 form: " + text.toStdString());
    return QByteArray::fromStdString(*bytes);
}

QByteArray catalogueOf(const std::vector<Disc>& discs) {
    QByteArray bytes;
    for (const Disc& disc : discs) {
        // Empty fields keep their separators, so a disc with only id 2 and rus "Бета" starts
        // "1&&2&&Бета&&&&".
        const QStringList fields = {
            "1",        disc.id,    disc.rus,    disc.eng,     disc.genre, disc.shortDesc, disc.longDesc, disc.sysReq,
            disc.discs, disc.price, disc.vendor, disc.creator, "x"};
        bytes += cp1251(fields.join("&&")) + '\n';
    }
    return bytes;
}

QByteArray linesOf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp1251(line) + "\r\n";
    return bytes;
}

Shop::Shop(const QByteArray& catalogue, const BesideProgram& files) {
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_programDir = local(m_dir.path() + "/");
    if (!files.folder.isEmpty()) {
        // The folder's bytes are appended as they are, never through QString, which would alter a
        // name that is not UTF-8.
        m_programDir += files.folder.toStdString() + "/";
        if (::mkdir(m_programDir.c_str(), 0700) != 0)
            throw std::runtime_error("cannot make the program's folder " + m_programDir);
    }
    writeFile(pathBytes("bdcd.txt"), catalogue);
    // Cannot be combined with unreadableGenre: the symlink made below fails when genre.txt already
    // exists.
    if (files.genre)
        writeFile(pathBytes("genre.txt"), *files.genre);
    if (files.vendor)
        writeFile(pathBytes("vendor.txt"), *files.vendor);
    if (files.rules)
        writeFile(pathBytes("rules.html"), "<html></html>");
    if (files.covers) {
        if (::mkdir(pathBytes("covers").c_str(), 0700) != 0)
            throw std::runtime_error("cannot make the covers folder");
        for (const auto& [name, bytes] : *files.covers)
            writeFile(pathBytes("covers/") + name, bytes);
    }
    // Opens like a plain file and then fails every read: root cannot read it either.
    if (files.unreadableGenre && ::symlink("/proc/self/mem", pathBytes("genre.txt").c_str()) != 0)
        throw std::runtime_error("cannot make an unreadable genre.txt");

    // Set before the window is made, so a box requested during its construction is recorded too.
    Platform::observeBoxes([this](const BoxRequest& box) { m_boxes.push_back(box); });
    QApplication::setApplicationName("Tamvelor");
    AppPaths paths;
    paths.appDir = m_programDir;
    paths.catalogPath = pathBytes("bdcd.txt");
    paths.rulesPath = pathBytes("rules.html");
    m_window = std::make_unique<MainWindow>(paths, nullptr);
}

Shop::~Shop() {
    // The window goes while the observer, which writes to m_boxes, is still in place.
    m_window.reset();
    Platform::observeBoxes(nullptr);
    // The temporary folder cannot remove by name what has no text name.
    std::error_code ignored;
    // With the error_code a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(std::filesystem::path(m_programDir), ignored);
}

void typeText(QWidget* widget, const QString& text) {
    // Goes by code point, so a character that takes two UTF-16 units arrives as one key event.
    for (const char32_t character : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&character, 1), Qt::NoModifier);
}

DocumentLog::DocumentLog() {
    // Qt finds the slot by its name, so renaming open() means changing this string.
    QDesktopServices::setUrlHandler("file", this, "open");
}

DocumentLog::~DocumentLog() {
    QDesktopServices::unsetUrlHandler("file");
}

void DocumentLog::open(const QUrl& url) {
    opened.push_back(url);
}

QPoint checkBoxCentre(QListWidget* list, int item) {
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(item));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The rectangle comes from visualItemRect, so the point is in viewport coordinates and clicks
    // must go to the viewport.
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

QStringList lineTexts(const QAbstractItemView* view) {
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    // Reads the model rather than the screen, so lines scrolled out of view are included.
    for (int row = 0; row < model->rowCount(); ++row)
        texts.push_back(model->index(row, 0).data().toString());
    return texts;
}

} // namespace tamvelor::test
