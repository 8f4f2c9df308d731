// The discs' pictures: where they are looked for, how any file is decoded (or refused) for the box
// it is shown in, and the window showing them beside the summary and on the details page, off the
// user-interface thread, never a stale one, and, without a picture, exactly as without the feature.

#include "support/shop.h"

#include "ui/covers/cover_file.h"
#include "ui/covers/cover_loader.h"
#include "ui/jpeg/cover_decoder.h"
#include "ui/look/metrics.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/cover_widget.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <QtTest>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace tamvelor;
using namespace tamvelor::test;

namespace {

// The order matters: chooseLine(shop, 0) picks "1", whose picture is 1.jpg or 1.png. The entries
// also differ in what they leave out: "2" has no English title, so its accessible name is the
// Russian one alone, and "3" has no short description either.
const std::vector<Disc> kDiscs = {
    {.id = "1", .rus = "Альфа", .eng = "Alpha", .shortDesc = "Короткое описание первого диска", .vendor = "Vorive"},
    {.id = "2", .rus = "Бета", .shortDesc = "Второй", .vendor = "Vorive"},
    {.id = "3", .rus = "Гамма", .vendor = "Vorive"},
};

// The two colours lie 190 apart in red and 170 in blue, far beyond the tolerance of closeTo, so a
// picture of the wrong disc cannot pass for the right one.
const QColor kRed(220, 30, 40);
const QColor kBlue(30, 60, 210);

QImage filled(QSize size, const QColor& colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// The writer stores straight into bytes through the buffer, so the bytes must be declared first
// and outlive it. The progressive flag matters for JPEG; the PNG helper leaves it off. A failed
// write aborts the run, since no test could mean anything without its picture.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot write a test picture: %s", qPrintable(writer.errorString()));
    return bytes;
}

QByteArray jpegOf(QSize size, const QColor& colour = kRed, bool progressive = false) {
    return encoded(filled(size, colour), "jpeg", progressive);
}

QByteArray pngOf(QSize size, const QColor& colour = kBlue, QImage::Format format = QImage::Format_RGB32) {
    return encoded(filled(size, colour, format), "png");
}

// The same JPEG with its frame header claiming another size.
QByteArray jpegClaiming(QByteArray jpeg, int width, int height) {
    // The search starts past the two-byte start marker and stops at a baseline (C0) or progressive
    // (C2) frame header. The bound keeps at + 8, the last byte written, inside the array.
    for (qsizetype at = 2; at + 9 < jpeg.size(); ++at)
        if (uchar(jpeg[at]) == 0xFF && (uchar(jpeg[at + 1]) == 0xC0 || uchar(jpeg[at + 1]) == 0xC2)) {
            // After the marker come two bytes of length and one of precision, so the height stands
            // at offset 5 and the width at 7, high byte first: 65000 is written as FD E8. The
            // compressed data stays that of the small picture.
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height & 0xFF);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width & 0xFF);
            return jpeg;
        }
    qFatal("no frame header in the test JPEG");
}

quint32 crc32(const char* data, qsizetype size) {
    // The usual PNG checksum, taken bit by bit: it starts from all ones, uses the reflected
    // polynomial and is inverted at the end. Slow, but it runs over 17 bytes here.
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= uchar(data[i]);
        // Subtracting the lowest bit from zero gives a mask of all ones when that bit is set and
        // zero otherwise, so the polynomial is mixed in just when a one is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    // The shifts run 24, 16, 8, 0, so the highest byte goes first, as PNG wants: 4097 becomes 00
    // 00 10 01.
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = char(value >> (24 - 8 * k));
}

// The same PNG with its header claiming another size, its checksum made good again.
QByteArray pngClaiming(QByteArray png, quint32 width, quint32 height) {
    // Eight bytes of signature, four of length and four of chunk type come first, which puts the
    // width at 16 and the height at 20.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // The checksum covers the chunk type and its 13 bytes of data, 17 bytes from offset 12, and is
    // stored right after them at 29. It must be taken after the new size is in place; otherwise a
    // decoder could refuse the file for its checksum and the claimed size would go untested.
    putBigEndian(png, 29, crc32(png.constData() + 12, 17));
    return png;
}

// Channels are compared one by one with some room, because JPEG compression and scaling shift even
// a flat colour a little. Alpha is not looked at.
bool closeTo(QRgb actual, const QColor& expected, int tolerance = 24) {
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

// What is made in the covers folder under a name besides plain files.
enum class Entry { File, Folder, Fifo, DanglingLink, Unreadable };

// The bytes are used for a plain file alone; the other kinds ignore them. A failure aborts the
// run, because a missing entry would look just like the "no picture" result that many rows expect.
void makeEntry(const std::string& path, Entry kind, const QByteArray& bytes) {
    bool made = true;
    switch (kind) {
    case Entry::File: {
        std::ofstream file(path, std::ios::binary);
        // Writing no bytes still succeeds and leaves an empty file, which the "empty file" row
        // depends on.
        made = bool(file.write(bytes.constData(), bytes.size()));
        break;
    }
    case Entry::Folder:
        made = ::mkdir(path.c_str(), 0700) == 0;
        break;
    // With no process writing to it, an ordinary blocking open for reading would wait for ever, so
    // a look-up that does not guard against this hangs the test.
    case Entry::Fifo:
        made = ::mkfifo(path.c_str(), 0600) == 0;
        break;
    // The target is relative to the link's own folder, where no test makes a file of that name.
    // The name is thus listed in the folder but cannot be opened.
    case Entry::DanglingLink:
        made = ::symlink("nothing-here.jpg", path.c_str()) == 0;
        break;
    case Entry::Unreadable:
        // Opens like a plain file and then fails every read: root cannot read it either.
        made = ::symlink("/proc/self/mem", path.c_str()) == 0;
        break;
    }
    if (!made)
        qFatal("cannot make %s", path.c_str());
}

using CoverFiles = std::vector<std::pair<std::string, QByteArray>>;

// Setting the list at all is what asks for a covers folder. A BesideProgram whose list is left
// unset stands for a shop without one, and an empty list for an empty folder.
BesideProgram withCovers(CoverFiles files) {
    BesideProgram beside;
    beside.covers = std::move(files);
    return beside;
}

// Throws instead of returning null, so callers can connect to the loader without a check of their
// own.
CoverLoader* loaderOf(Shop& shop) {
    auto* loader = shop.window().findChild<CoverLoader*>();
    if (!loader)
        throw std::runtime_error("the window has no picture loader");
    return loader;
}

// The click goes to the viewport, because an item view takes its mouse events there and visualRect
// is in viewport coordinates. The window should be shown first, so that the lines have their
// places.
void chooseLine(Shop& shop, int line) {
    auto* list = shop.find<QAbstractItemView>("LB1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(line, 0)).center());
}

void showWindow(Shop& shop) {
    shop.window().show();
    if (!QTest::qWaitForWindowExposed(&shop.window()))
        throw std::runtime_error("the window was not shown");
}

// The device pixels of a box on this screen.
QSize deviceBox(const QWidget& window, QRect box) {
    // Each side is rounded by itself: a box of 120 × 170 becomes 240 × 340 at a ratio of 2, and
    // 180 × 255 at 1.5.
    const qreal ratio = window.devicePixelRatioF();
    return {qRound(box.width() * ratio), qRound(box.height() * ratio)};
}

QRgb centreOf(QWidget* element) {
    // The grabbed image is measured in device pixels, so its middle is taken from the image's own
    // size and not from the widget's, which would miss the centre on a dense screen.
    const QImage shot = element->grab().toImage();
    return shot.pixel(shot.width() / 2, shot.height() / 2);
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds a slot from the rows of its _data
// partner where there is one. The first four tests call the look-up and decoding functions
// directly; the rest drive a whole Shop window with clicks and keys. Nothing is shared between
// tests, as each builds its own shop or temporary folder.
class TestCovers : public QObject {
    Q_OBJECT
private slots:
    void coversFolderBesideTheCatalogue_data();
    void coversFolderBesideTheCatalogue();
    void fileNameFromStockId_data();
    void fileNameFromStockId();
    void pictureFileLookup_data();
    void pictureFileLookup();
    void decodeForTheBox_data();
    void decodeForTheBox();
    void summaryPictureBesideTheText();
    void detailsPictureLeftOfTheDescription();
    void withoutPictureTheWindowIsUnchanged_data();
    void withoutPictureTheWindowIsUnchanged();
    void latestChoiceIsShown();
    void pictureSeenBeforeShowsAtOnce();
    void searchBlanksTheSummaryPicture();
    void startReadsNoPicture();
};

void TestCovers::coversFolderBesideTheCatalogue_data() {
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QByteArray>("folder");
    // The expected folder keeps its closing slash, so a file name can be appended to it directly.
    // A catalogue named without a folder gives a relative "covers/", not "/covers/".
    QTest::newRow("beside the program") << QByteArray("/shop/disc/bdcd.txt") << QByteArray("/shop/disc/covers/");
    QTest::newRow("in the working folder") << QByteArray("bdcd.txt") << QByteArray("covers/");
    QTest::newRow("named on the command line") << QByteArray("../list.txt") << QByteArray("../covers/");
}

// The folder is the catalogue's own, wherever the catalogue came from.
void TestCovers::coversFolderBesideTheCatalogue() {
    QFETCH(QByteArray, catalogue);
    QFETCH(QByteArray, folder);
    QCOMPARE(QByteArray::fromStdString(coversFolderOf(catalogue.toStdString())), folder);
}

void TestCovers::fileNameFromStockId_data() {
    QTest::addColumn<QByteArray>("stockId"); // Windows-1251
    QTest::addColumn<QByteArray>("stem");    // UTF-8; "-" for no picture

    QTest::newRow("digits") << QByteArray("1043") << QByteArray("1043");
    // Identifiers are text, not numbers: trimming the blanks or dropping the zeros of 007 would
    // let two different identifiers share one picture.
    QTest::newRow("blanks kept as they stand") << QByteArray(" 12 ") << QByteArray(" 12 ");
    QTest::newRow("leading zero kept") << QByteArray("007") << QByteArray("007");
    // The letter Ж is one byte in the catalogue's code page and two in UTF-8, so the stem must be
    // converted and not copied byte for byte.
    QTest::newRow("Cyrillic") << cp1251(u("Ж-12")) << u("Ж-12").toUtf8();
    QTest::newRow("dots inside") << QByteArray("a.b") << QByteArray("a.b");
    // From here the identifiers have no picture. The empty one and the dots make no proper stem,
    // and one with a slash would lead out of the covers folder: "../1" would name a file beside
    // the catalogue.
    QTest::newRow("empty") << QByteArray() << QByteArray("-");
    QTest::newRow("dot") << QByteArray(".") << QByteArray("-");
    QTest::newRow("dot dot") << QByteArray("..") << QByteArray("-");
    QTest::newRow("slash") << QByteArray("../1") << QByteArray("-");
    QTest::newRow("backslash") << QByteArray("..\\1") << QByteArray("-");
    // These characters are refused because Windows does not allow them in file names.
    for (const char* letter : {":", "*", "?", "\"", "<", ">", "|"})
        QTest::newRow(qPrintable(QStringLiteral("holding %1").arg(letter)))
            << QByteArray("1") + letter + "2" << QByteArray("-");
    // The octal escape takes three digits, so the text is 1, NUL, 2. The length 3 is given because
    // the constructor would otherwise stop at the NUL and the row would test plain "1".
    QTest::newRow("NUL") << QByteArray("1\0002", 3) << QByteArray("-");
    QTest::newRow("tab") << QByteArray("1\t2") << QByteArray("-");
    QTest::newRow("DEL") << QByteArray("1\x7F") << QByteArray("-");
    // Windows-1251 assigns no letter to this byte, so there is no sure UTF-8 name to look for.
    QTest::newRow("0x98, no letter of the code page") << QByteArray("1\x98") << QByteArray("-");
    QTest::newRow("longer than a file name") << QByteArray(251, '7') << QByteArray("-");
    // The longest suffix looked for, ".jpeg", takes five bytes, and 250 + 5 = 255 is the usual
    // limit for a file name. The row above, with 251, would reach 256.
    QTest::newRow("as long as a file name allows") << QByteArray(250, '7') << QByteArray(250, '7');
}

void TestCovers::fileNameFromStockId() {
    QFETCH(QByteArray, stockId);
    QFETCH(QByteArray, stem);
    // The length is passed along with the pointer, so an identifier holding a NUL arrives whole.
    const auto got = coverFileStem(std::string_view(stockId.constData(), size_t(stockId.size())));
    QCOMPARE(got ? QByteArray::fromStdString(*got) : QByteArray("-"), stem);
}

using Entries = QList<QPair<QByteArray, int>>; // name, Entry

void TestCovers::pictureFileLookup_data() {
    QTest::addColumn<QByteArray>("stockId");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QByteArray>("found"); // the file whose bytes come back; empty for none
    QTest::addColumn<int>("format");

    const int file = int(Entry::File);
    const int jpeg = int(CoverFormat::Jpeg);
    const int png = int(CoverFormat::Png);
    QTest::newRow(".jpg") << QByteArray("7") << Entries{{"7.jpg", file}} << QByteArray("7.jpg") << jpeg;
    QTest::newRow(".jpeg") << QByteArray("7") << Entries{{"7.jpeg", file}} << QByteArray("7.jpeg") << jpeg;
    QTest::newRow(".png") << QByteArray("7") << Entries{{"7.png", file}} << QByteArray("7.png") << png;
    QTest::newRow(".JPG in capitals") << QByteArray("7") << Entries{{"7.JPG", file}} << QByteArray("7.JPG") << jpeg;
    // The .png is made first, so the result shows that the order of preference decides and not the
    // order of creation.
    QTest::newRow(".jpg before .png") << QByteArray("7") << Entries{{"7.png", file}, {"7.jpg", file}}
                                      << QByteArray("7.jpg") << jpeg;
    // A name that is there but is not a regular file does not end the search; the next suffix
    // still gets its turn.
    QTest::newRow("a folder named .jpg, then .png")
        << QByteArray("7") << Entries{{"7.jpg", int(Entry::Folder)}, {"7.png", file}} << QByteArray("7.png") << png;
    QTest::newRow("Cyrillic identifier") << cp1251(u("Ж7")) << Entries{{u("Ж7.jpg").toUtf8(), file}}
                                         << u("Ж7.jpg").toUtf8() << jpeg;
    // The stem must match as a whole. Neither a longer name that begins with the identifier, 70
    // for 7, nor one of equal number, 07 for 7, is taken.
    QTest::newRow("another disc's picture") << QByteArray("7") << Entries{{"70.jpg", file}} << QByteArray() << 0;
    QTest::newRow("identifier text exactly") << QByteArray("7") << Entries{{"07.jpg", file}} << QByteArray() << 0;
    QTest::newRow("a folder") << QByteArray("7") << Entries{{"7.jpg", int(Entry::Folder)}} << QByteArray() << 0;
    QTest::newRow("a FIFO without a writer")
        << QByteArray("7") << Entries{{"7.jpg", int(Entry::Fifo)}} << QByteArray() << 0;
    QTest::newRow("a dangling link") << QByteArray("7") << Entries{{"7.png", int(Entry::DanglingLink)}} << QByteArray()
                                     << 0;
    QTest::newRow("unreadable") << QByteArray("7") << Entries{{"7.jpg", int(Entry::Unreadable)}} << QByteArray() << 0;
    QTest::newRow("larger than the limit") << QByteArray("8") << Entries{{"8.jpg", file}} << QByteArray() << 0;
    // The file made here is exactly ".." with ".jpg" added, so it would be found if the identifier
    // were not refused beforehand.
    QTest::newRow("no name for the identifier") << QByteArray("..") << Entries{{"...jpg", file}} << QByteArray() << 0;
}

// The first of the names that opens as a regular file is read whole, with its format; nothing else
// is a picture, and nothing waits.
void TestCovers::pictureFileLookup() {
    QFETCH(QByteArray, stockId);
    QFETCH(Entries, entries);
    QFETCH(QByteArray, found);
    QFETCH(int, format);

    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path() + "/").toStdString();
    // Each file holds its own name; "8" is one byte over the limit below.
    constexpr std::uint64_t limit = 64;
    for (const auto& [name, kind] : entries) {
        // Since a file holds its own name, comparing the bytes read tells which of several files
        // was chosen. The oversized one is 65 bytes against a limit of 64.
        const QByteArray bytes = name.startsWith('8') ? QByteArray(limit + 1, 'x') : name;
        makeEntry(folder + name.toStdString(), Entry(kind), bytes);
    }
    const auto cover = readCover(folder, std::string_view(stockId.constData(), size_t(stockId.size())), limit);
    QCOMPARE(cover ? QByteArray::fromStdString(cover->bytes) : QByteArray(), found);
    // The format is compared when a picture came back; the rows that expect none carry 0 there as
    // a filler.
    if (cover)
        QCOMPARE(int(cover->format), format);
}

void TestCovers::decodeForTheBox_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("shown"); // empty: no picture
    QTest::addColumn<QColor>("colour");

    const int jpeg = int(CoverFormat::Jpeg);
    const int png = int(CoverFormat::Png);
    const QSize box(120, 170);
    const QByteArray wideJpeg = jpegOf({1200, 800});
    const QByteArray tallPng = pngOf({300, 600});
    // The smaller of the two ratios decides: 120 / 1200 is 0.1 and 170 / 800 is about 0.21, so
    // 1200 × 800 comes out as 120 × 80.
    QTest::newRow("JPEG fitted by its width") << wideJpeg << jpeg << box << QSize(120, 80) << kRed;
    QTest::newRow("JPEG at twice the density") << wideJpeg << jpeg << QSize(240, 340) << QSize(240, 160) << kRed;
    // Here the height binds: 170 / 1200 gives a width of 113.3, rounded to 113.
    QTest::newRow("progressive JPEG fitted by its height")
        << jpegOf({800, 1200}, kBlue, true) << jpeg << box << QSize(113, 170) << kBlue;
    QTest::newRow("grey JPEG") << encoded(filled({400, 400}, Qt::gray, QImage::Format_Grayscale8), "jpeg") << jpeg
                               << box << QSize(120, 120) << QColor(Qt::gray);
    // The box would allow twice this size, but the ratio is capped at one and the picture keeps
    // its 60 × 80.
    QTest::newRow("small JPEG is not enlarged") << jpegOf({60, 80}) << jpeg << box << QSize(60, 80) << kRed;
    QTest::newRow("PNG fitted by its height") << tallPng << png << box << QSize(85, 170) << kBlue;
    // The image has an alpha channel but is filled with an opaque colour, so the blue must come
    // through unchanged.
    QTest::newRow("PNG with transparency")
        << pngOf({200, 200}, kBlue, QImage::Format_ARGB32) << png << box << QSize(120, 120) << kBlue;
    QTest::newRow("small PNG is not enlarged") << pngOf({50, 40}) << png << box << QSize(50, 40) << kBlue;
    QTest::newRow("no bytes") << QByteArray() << jpeg << box << QSize() << QColor();
    QTest::newRow("not a picture") << QByteArray("<html>a shop page</html>") << jpeg << box << QSize() << QColor();
    // The format comes from the file's name and the bytes must agree with it; a sound picture of
    // the other kind is still refused.
    QTest::newRow("PNG named .jpg") << tallPng << jpeg << box << QSize() << QColor();
    QTest::newRow("JPEG named .png") << wideJpeg << png << box << QSize() << QColor();
    QTest::newRow("JPEG cut short") << wideJpeg.left(wideJpeg.size() / 2) << jpeg << box << QSize() << QColor();
    // The closing chunk of a PNG takes 12 bytes, so cutting 20 also removes the last 8 of the
    // chunk before it. A decoder that minds nothing but the missing end would not be enough to
    // tell.
    QTest::newRow("PNG cut short") << tallPng.left(tallPng.size() - 20) << png << box << QSize() << QColor();
    // That is 4,225,000,000 pixels, though both sides still fit the header's 16-bit fields. The
    // refusal has to come from the claimed size, before memory is set aside for it.
    QTest::newRow("JPEG claiming billions of pixels")
        << jpegClaiming(wideJpeg, 65000, 65000) << jpeg << box << QSize() << QColor();
    // The product is 10,000,000,000, more than 32 bits can hold, so the check must not multiply in
    // 32 bits.
    QTest::newRow("PNG claiming billions of pixels")
        << pngClaiming(tallPng, 100000, 100000) << png << box << QSize() << QColor();
    // 8000 × 8000 is within the pixel limit, but a progressive file keeps every coefficient: 370 MB.
    QTest::newRow("progressive JPEG beyond libjpeg's working memory")
        << jpegClaiming(jpegOf({16, 16}, kRed, true), 8000, 8000) << jpeg << box << QSize() << QColor();
    // 4097 × 4096 is 16,781,312 pixels, a single column of 4096 more than a square of 4096.
    QTest::newRow("PNG claiming just over the limit")
        << pngClaiming(tallPng, 4097, 4096) << png << box << QSize() << QColor();
    QTest::newRow("no box") << wideJpeg << jpeg << QSize() << QSize() << QColor();
}

// A picture comes out fitted into its box, its aspect kept and never enlarged, in its colours; any
// file that is not a whole picture of its named format, or claims too many pixels, gives none.
void TestCovers::decodeForTheBox() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QSize, box);
    QFETCH(QSize, shown);
    QFETCH(QColor, colour);

    const QImage picture = decodeCover(bytes, CoverFormat(format), box);
    QCOMPARE(picture.isNull(), shown.isEmpty());
    // A default QSize is -1 × -1 while a null image reports 0 × 0, so the expected size is put in
    // the image's terms first.
    QCOMPARE(picture.size(), shown.isEmpty() ? QSize(0, 0) : shown);
    if (!shown.isEmpty())
        QVERIFY(closeTo(picture.pixel(shown.width() / 2, shown.height() / 2), colour));
}

// A disc's picture stands at the right edge of the quick-info area, decoded for the screen's
// pixels; the title and the short description end before it, and take their width back after.
void TestCovers::summaryPictureBesideTheText() {
    Shop shop(catalogueOf(kDiscs), withCovers({{"1.jpg", jpegOf({600, 800})}}));
    showWindow(shop);
    auto* cover = shop.find<CoverWidget>("CoverPic");
    auto* description = shop.find<CaptionLabel>("ShDescLabel");
    auto* title = shop.find<CaptionLabel>("RFullNLabel");
    // Measured after the window is shown and before a disc is chosen, so it is the label's
    // laid-out width without a picture.
    const int fullWidth = description->width();

    chooseLine(shop, 0);
    // Reading and decoding happen off the user-interface thread, so the picture arrives some time
    // after the click and has to be waited for.
    QTRY_VERIFY(cover->isVisible());
    const QRect box = metrics::kSummaryCoverBox;
    const QSize device = deviceBox(shop.window(), box);
    // Decoding to device pixels and marking the picture with the screen's ratio together keep it
    // sharp: it has the box's size on screen, yet is not scaled again when painted.
    const QSize expected = QSize(600, 800).scaled(device, Qt::KeepAspectRatio);
    QCOMPARE(cover->picture().size(), expected);
    QCOMPARE(cover->picture().devicePixelRatio(), shop.window().devicePixelRatioF());
    QCOMPARE(cover->geometry().right(), box.right());
    QCOMPARE(cover->y(), box.top());
    QVERIFY(cover->height() <= box.height());
    // The text gives up the width of the picture actually shown plus the gap, not that of the
    // whole box, so a narrow picture costs the text less.
    QCOMPARE(description->width(), fullWidth - cover->width() - metrics::kCoverGap);
    QCOMPARE(title->width(), description->width());
    QVERIFY(closeTo(centreOf(cover), kRed));

    chooseLine(shop, 1);
    // Checked without waiting: the old picture must go with the choice itself, not when the
    // look-up for the second disc comes back empty.
    QVERIFY(cover->isHidden());
    QCOMPARE(description->width(), fullWidth);
    QCOMPARE(title->width(), fullWidth);
}

// On the details page the picture stands at the left of the description, whose heading and text
// begin after it; a disc without one has the page as before.
void TestCovers::detailsPictureLeftOfTheDescription() {
    Shop shop(catalogueOf(kDiscs), withCovers({{"1.png", pngOf({600, 800})}}));
    showWindow(shop);
    auto* cover = shop.find<CoverWidget>("DetailsCoverPic");
    auto* text = shop.find<QTextEdit>("LoDescRE");
    auto* heading = shop.find<CaptionLabel>("Label3");
    // The places without a picture, kept both to work out the expected shift and to check that the
    // page returns to them exactly.
    const QRect textPlace = text->geometry();
    const QPoint headingPlace = heading->pos();

    chooseLine(shop, 0);
    QTest::keyClick(shop.find<QWidget>("LB1"), Qt::Key_Return);
    QTRY_VERIFY(cover->isVisible());
    const QRect box = metrics::kDetailsCoverBox;
    QCOMPARE(cover->picture().size(), QSize(600, 800).scaled(deviceBox(shop.window(), box), Qt::KeepAspectRatio));
    QCOMPARE(cover->pos(), box.topLeft());
    const int textLeft = box.left() + cover->width() + metrics::kCoverGap;
    QCOMPARE(text->x(), textLeft);
    // The right edge stays where it was, so the text box becomes narrower instead of sliding off
    // to the right. The heading moves by the same distance as the text's left edge.
    QCOMPARE(text->geometry().right(), textPlace.right());
    QCOMPARE(heading->pos(), headingPlace + QPoint(textLeft - textPlace.left(), 0));
    QVERIFY(closeTo(centreOf(cover), kBlue));
    QCOMPARE(cover->accessibleName(), u("Обложка: Альфа (Alpha)"));

    // Escape leads back to the search page, where the next disc can be clicked; Return then opens
    // its details.
    QTest::keyClick(shop.find<QWidget>("LB1"), Qt::Key_Escape);
    chooseLine(shop, 1);
    QTest::keyClick(shop.find<QWidget>("LB1"), Qt::Key_Return);
    QVERIFY(cover->isHidden());
    QCOMPARE(text->geometry(), textPlace);
    QCOMPARE(heading->pos(), headingPlace);
}

// The search page with the first disc chosen, then its details page, one window at a time so that
// each is the active one when it is shot.
void shootBothPages(Shop& shop, bool waitForLookup, std::array<QImage, 2>& shots) {
    showWindow(shop);
    // An inactive window may draw its focus and selection differently, which would spoil a
    // comparison pixel for pixel. A failure here returns from this helper alone, so the caller has
    // to ask whether the test has failed.
    QVERIFY(QTest::qWaitForWindowActive(&shop.window()));
    // Set up before the click, so the delivery that answers it cannot be missed. A delivery is
    // expected even when no picture was found, which is how the end of a fruitless look-up can be
    // seen.
    QSignalSpy delivered(loaderOf(shop), &CoverLoader::delivered);
    chooseLine(shop, 0);
    if (waitForLookup)
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 1, 10000);
    QCoreApplication::processEvents();
    shots[0] = shop.window().grab().toImage();
    QTest::keyClick(shop.find<QWidget>("LB1"), Qt::Key_Return);
    // The spy goes on counting from the first page, so 2 means one more delivery, the one for the
    // details page.
    if (waitForLookup)
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 2, 10000);
    QCoreApplication::processEvents();
    shots[1] = shop.window().grab().toImage();
    // Hidden so that the window of the next shop can become the active one.
    shop.window().hide();
}

void TestCovers::withoutPictureTheWindowIsUnchanged_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("bytes");

    const int file = int(Entry::File);
    const QByteArray jpeg = jpegOf({300, 400});
    const QByteArray png = pngOf({300, 400});
    // Without a folder the list stays unset and no delivery is waited for; the next row makes the
    // folder but puts nothing in it.
    QTest::newRow("no covers folder") << false << QByteArray() << file << QByteArray();
    QTest::newRow("empty covers folder") << true << QByteArray() << file << QByteArray();
    QTest::newRow("another disc's picture") << true << QByteArray("2.jpg") << file << jpeg;
    QTest::newRow("not a picture") << true << QByteArray("1.jpg") << file << QByteArray("not a picture");
    QTest::newRow("empty file") << true << QByteArray("1.jpg") << file << QByteArray();
    QTest::newRow("PNG named .jpg") << true << QByteArray("1.jpg") << file << png;
    QTest::newRow("JPEG cut short") << true << QByteArray("1.jpg") << file << jpeg.left(jpeg.size() / 2);
    QTest::newRow("PNG cut short") << true << QByteArray("1.png") << file << png.left(png.size() - 20);
    QTest::newRow("JPEG claiming billions of pixels")
        << true << QByteArray("1.jpg") << file << jpegClaiming(jpeg, 65000, 65000);
    QTest::newRow("PNG claiming billions of pixels")
        << true << QByteArray("1.png") << file << pngClaiming(png, 100000, 100000);
    QTest::newRow("a folder") << true << QByteArray("1.jpg") << int(Entry::Folder) << QByteArray();
    QTest::newRow("a FIFO") << true << QByteArray("1.jpg") << int(Entry::Fifo) << QByteArray();
    QTest::newRow("a dangling link") << true << QByteArray("1.jpg") << int(Entry::DanglingLink) << QByteArray();
    QTest::newRow("unreadable") << true << QByteArray("1.jpg") << int(Entry::Unreadable) << QByteArray();
}

// A disc without a picture to show leaves both pages pixel for pixel as a shop without a covers
// folder shows them, once the look-up is over; nothing waits on a FIFO or a damaged file.
void TestCovers::withoutPictureTheWindowIsUnchanged() {
    QFETCH(bool, folder);
    QFETCH(QByteArray, name);
    QFETCH(int, entry);
    QFETCH(QByteArray, bytes);

    // The reference shots are taken in a block of their own, so that shop is gone before the one
    // under test opens its window.
    std::array<QImage, 2> before;
    {
        Shop plain(catalogueOf(kDiscs));
        shootBothPages(plain, false, before);
    }
    BesideProgram files;
    if (folder)
        files.covers.emplace();
    Shop shop(catalogueOf(kDiscs), files);
    // The entry is made after the shop is built, because the list of covers holds plain files and
    // cannot describe a FIFO, a link or a folder. This is early enough, as pictures are read when
    // a disc is chosen.
    if (!name.isEmpty())
        makeEntry(shop.pathBytes("covers/") + name.toStdString(), Entry(entry), bytes);
    std::array<QImage, 2> after;
    shootBothPages(shop, folder, after);
    // Without this a helper that gave up early would leave empty images, and the comparisons below
    // would add a misleading second failure.
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(after[0] == before[0], "the search page differs");
    QVERIFY2(after[1] == before[1], "the details page differs");
    QVERIFY(shop.find<CoverWidget>("CoverPic")->isHidden());
    QVERIFY(shop.find<CoverWidget>("DetailsCoverPic")->isHidden());
}

// Chosen one after the other before the first picture is read, the second disc's picture is the
// one shown, and the first's is never handed to the window.
void TestCovers::latestChoiceIsShown() {
    // The first picture has 9,000,000 pixels and the second 120,000, so the first is slow to
    // decode and would arrive late if it were not dropped.
    Shop shop(catalogueOf(kDiscs),
              withCovers({{"1.jpg", jpegOf({3000, 3000}, kRed)}, {"2.jpg", jpegOf({300, 400}, kBlue)}}));
    showWindow(shop);
    auto* cover = shop.find<CoverWidget>("CoverPic");
    QList<QImage> handed;
    // The loader serves both pages through one signal; only what is meant for the summary is
    // counted.
    connect(loaderOf(shop), &CoverLoader::delivered, this, [&](CoverLoader::Place place, const QImage& picture) {
        if (place == CoverLoader::Summary)
            handed.push_back(picture);
    });

    chooseLine(shop, 0);
    chooseLine(shop, 1);
    QTRY_VERIFY(cover->isVisible());
    // Long enough for the first disc's picture to have been read, had it not been dropped.
    QTest::qWait(300);
    // One delivery in all, so the first disc's look-up did not even hand over an empty picture.
    QCOMPARE(handed.size(), 1);
    QVERIFY(closeTo(handed[0].pixel(handed[0].width() / 2, handed[0].height() / 2), kBlue));
    QVERIFY(closeTo(centreOf(cover), kBlue));
    QCOMPARE(cover->accessibleName(), u("Обложка: Бета"));
}

// A picture shown lately comes from the cache: choosing its disc again shows it before the event
// loop runs again.
void TestCovers::pictureSeenBeforeShowsAtOnce() {
    Shop shop(catalogueOf(kDiscs), withCovers({{"1.jpg", jpegOf({300, 400}, kRed)}, {"2.png", pngOf({300, 400})}}));
    showWindow(shop);
    auto* cover = shop.find<CoverWidget>("CoverPic");
    chooseLine(shop, 0);
    QTRY_VERIFY(cover->isVisible());
    // The picture of the first disc might still be visible when the wait begins, so it is the blue
    // centre that proves the second one has come.
    chooseLine(shop, 1);
    QTRY_VERIFY(cover->isVisible());
    QVERIFY(closeTo(centreOf(cover), kBlue));

    chooseLine(shop, 0);
    // A plain check and not a waiting one: it would fail if the picture had to come back through
    // the event loop, as a freshly read one does.
    QVERIFY(cover->isVisible());
    QVERIFY(closeTo(centreOf(cover), kRed));
}

// A search blanks the summary, and its picture with it.
void TestCovers::searchBlanksTheSummaryPicture() {
    Shop shop(catalogueOf(kDiscs), withCovers({{"1.jpg", jpegOf({300, 400})}}));
    showWindow(shop);
    auto* cover = shop.find<CoverWidget>("CoverPic");
    auto* description = shop.find<CaptionLabel>("ShDescLabel");
    const int fullWidth = description->width();
    chooseLine(shop, 0);
    QTRY_VERIFY(cover->isVisible());

    // The letter occurs in all three Russian titles. The picture must be gone and the text back to
    // full width at once, hence no waiting below.
    typeText(shop.find<QLineEdit>("RNEdit"), u("а"));
    QVERIFY(cover->isHidden());
    QCOMPARE(description->width(), fullWidth);
}

// Starting reads no picture, even with one for every disc: pictures are read only to be shown.
void TestCovers::startReadsNoPicture() {
    Shop shop(
        catalogueOf(kDiscs),
        withCovers({{"1.jpg", jpegOf({300, 400})}, {"2.jpg", jpegOf({300, 400})}, {"3.jpg", jpegOf({300, 400})}}));
    // Connected before the window is shown, so a delivery set off by showing it is counted.
    QSignalSpy delivered(loaderOf(shop), &CoverLoader::delivered);
    showWindow(shop);
    // Keeps the event loop running for a while, so that a picture read in the background would
    // have time to be delivered.
    QTest::qWait(200);
    QCOMPARE(delivered.count(), 0);
    QVERIFY(shop.find<CoverWidget>("CoverPic")->isHidden());
}

// Supplies a main function with a QApplication, which the widgets need. The generated moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCovers)
#include "tst_covers.moc"
