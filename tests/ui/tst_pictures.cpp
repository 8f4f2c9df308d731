#include "ui/pictures.h"
#include "ui/widgets/glyph_button.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

using namespace tamvelor;

namespace {

bool closeTo(QRgb actual, QRgb expected, int tolerance) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

QString describe(QRgb colour) {
    return QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0'));
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void bannerDecodesAtFullSize();
    void bannerCornerUnderButtonsIsCalm();
    void decodeKeepsColours_data();
    void decodeKeepsColours();
    void damagedJpegGivesNullImage_data();
    void damagedJpegGivesNullImage();
    void glyphPixels_data();
    void glyphPixels();
    void iconHasBothSizes();
    void denseBannerIsDrawnAtTwiceTheSize();
    void glyphsAreCrispAtTheScreenScale();
    void windowsIconHoldsBothSizesTwice();
};

// The banner in the resources is found and decodes through libjpeg at 800 × 65.
void TestPictures::bannerDecodesAtFullSize() {
    const QImage banner = decodeJpeg(bannerJpeg());
    QVERIFY(!banner.isNull());
    QCOMPARE(banner.size(), QSize(800, 65));
    QCOMPARE(bannerPixmap().size(), QSize(800, 65));
}

// The frameless buttons at x 760..792, y 4..20 show the banner through: each row of that corner
// must be one plain colour, so that nothing of the picture fights the glyphs.
void TestPictures::bannerCornerUnderButtonsIsCalm() {
    const QImage banner = decodeJpeg(bannerJpeg());
    QVERIFY(!banner.isNull());
    for (int y = 0; y < 24; ++y) {
        const QRgb first = banner.pixel(755, y);
        for (int x = 756; x < 800; ++x) {
            if (!closeTo(banner.pixel(x, y), first, 8))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, the row starts with %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(describe(banner.pixel(x, y)), describe(first))));
        }
    }
}

// Colour channels come out in their places (a red block stays red) for colour and grey JPEGs.
void TestPictures::decodeKeepsColours_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QList<QRgb>>("blocks");

    QTest::newRow("colour") << QImage::Format_RGB32
                            << QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(204, 153, 173)};
    QTest::newRow("grey") << QImage::Format_Grayscale8
                          << QList<QRgb>{qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(180, 180, 180), qRgb(255, 255, 255)};
}

void TestPictures::decodeKeepsColours() {
    QFETCH(QImage::Format, format);
    QFETCH(QList<QRgb>, blocks);
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        QSKIP("Qt has no JPEG writer here to make the sample");

    // Blocks of 16 × 16 px, two JPEG blocks each way, so that every block centre is a flat colour.
    QImage source(16 * static_cast<int>(blocks.size()), 16, QImage::Format_RGB32);
    QPainter painter(&source);
    for (int i = 0; i < blocks.size(); ++i)
        painter.fillRect(16 * i, 0, 16, 16, QColor(blocks[i]));
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    QVERIFY2(writer.write(source.convertToFormat(format)), qPrintable(writer.errorString()));

    const QImage decoded = decodeJpeg(bytes);
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.size(), source.size());
    for (int i = 0; i < blocks.size(); ++i) {
        const QRgb centre = decoded.pixel(16 * i + 8, 8);
        QVERIFY2(
            closeTo(centre, blocks[i], 6),
            qPrintable(QStringLiteral("block %1: %2 instead of %3").arg(i).arg(describe(centre), describe(blocks[i]))));
    }
}

// Damaged or foreign bytes give a null image instead of a half-grey picture or the end of the process.
void TestPictures::damagedJpegGivesNullImage_data() {
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray banner = bannerJpeg();
    QVERIFY(banner.size() > 1000);
    QByteArray zeroedScan = banner;
    zeroedScan.replace(banner.size() / 2, 400, QByteArray(400, '\xFF'));

    QFile png(QStringLiteral(":/resources/icon16.png"));
    QVERIFY(png.open(QIODevice::ReadOnly));

    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("start marker only") << QByteArray("\xFF\xD8", 2);
    QTest::newRow("plain text") << QByteArray("not a picture at all");
    QTest::newRow("a PNG") << png.readAll();
    QTest::newRow("cut in the header") << banner.left(120);
    QTest::newRow("cut in the scan data") << banner.left(banner.size() / 2);
    QTest::newRow("last bytes missing") << banner.left(banner.size() - 2);
    QTest::newRow("scan data overwritten") << zeroedScan;
}

void TestPictures::damagedJpegGivesNullImage() {
    QFETCH(QByteArray, bytes);
    QVERIFY(decodeJpeg(bytes).isNull());
}

// The two button glyphs, pixel for pixel: '#' opaque white, '.' fully transparent.
void TestPictures::glyphPixels_data() {
    QTest::addColumn<QImage>("glyph");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("minimise: bar in rows 10 and 11")
        << minimizeGlyph()
        << QStringList{
               "...............", "...............", "...............", "...............", "...............",
               "...............", "...............", "...............", "...............", "...............",
               "...#########...", "...#########...", "...............", "...............", "...............",
           };
    QTest::newRow("close: strokes crossing in rows 6 and 7")
        << closeGlyph()
        << QStringList{
               "...............", "...............", "...............", "...##.....##...", "....##...##....",
               ".....##.##.....", "......###......", "......###......", ".....##.##.....", "....##...##....",
               "...##.....##...", "...............", "...............", "...............", "...............",
           };
}

void TestPictures::glyphPixels() {
    QFETCH(QImage, glyph);
    QFETCH(QStringList, expected);

    QCOMPARE(glyph.size(), QSize(15, 15));
    QVERIFY(glyph.hasAlphaChannel());
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 15; ++column) {
            const QRgb want = expected[row][column] == QLatin1Char('#') ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 0);
            const QRgb got = glyph.pixel(column, row);
            if (got != want)
                QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3 instead of %4")
                                     .arg(row)
                                     .arg(column)
                                     .arg(describe(got), describe(want))));
        }
}

// The window icon offers 16 and 32 px pictures, each round with see-through corners.
void TestPictures::iconHasBothSizes() {
    const QIcon icon = programIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 32, 64}) {
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QStringLiteral("no %1 px picture").arg(side)));
        const QImage picture = icon.pixmap(QSize(side, side), 1.0).toImage();
        QCOMPARE(picture.size(), QSize(side, side));
        QVERIFY2(qAlpha(picture.pixel(side - 1, side - 1)) == 0,
                 qPrintable(QStringLiteral("%1 px: the corner is not transparent").arg(side)));
        QVERIFY2(qAlpha(picture.pixel(side * 3 / 4, side / 2)) == 255,
                 qPrintable(QStringLiteral("%1 px: the disc is not opaque").arg(side)));
    }
}

// The committed Windows icon is a valid file with each size in two colour depths.
void TestPictures::windowsIconHoldsBothSizesTwice() {
    if (!QImageReader::supportedImageFormats().contains("ico"))
        QSKIP("Qt has no ICO reader here");
    QImageReader reader(QStringLiteral(TAMVELOR_EXAMPLES "/../resources/tamvelor.ico"), "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QList<int> sides;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        sides.append(image.width());
    }
    std::sort(sides.begin(), sides.end());
    QCOMPARE(sides, (QList<int>{16, 16, 32, 32}));
}

// The banner for dense screens is drawn afresh at 1600 × 130 and stands for 800 × 65.
void TestPictures::denseBannerIsDrawnAtTwiceTheSize() {
    const QPixmap dense = denseBannerPixmap();
    QCOMPARE(dense.size(), QSize(1600, 130));
    QCOMPARE(dense.deviceIndependentSize(), QSizeF(800, 65));
    // The same picture: a point of the band has the colour of the plain banner's point.
    const QImage plain = bannerPixmap().toImage();
    QVERIFY(closeTo(dense.toImage().pixel(2 * 400, 2 * 60), plain.pixel(400, 60), 24));
}

// At the screen's scale (the test runs at 100 % and at 150 %) the minimise glyph's bar covers
// whole screen pixels, white or not at all, never a blend at its edges; its size is the glyph's
// 9 × 2 pixels rounded once to the screen.
void TestPictures::glyphsAreCrispAtTheScreenScale() {
    GlyphButton button(nullptr);
    button.resize(16, 16);
    button.setGlyph(minimizeGlyph(), minimizeGlyphOutline());
    const QImage shot = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shot.devicePixelRatio();
    const QRgb background = shot.pixel(0, 0);
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            QVERIFY2(pixel == background || pixel == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("blended pixel %1 at %2,%3").arg(describe(pixel)).arg(x).arg(y)));
            white += pixel == qRgb(255, 255, 255) ? 1 : 0;
        }
    const auto at = [scale](int glyphPixel) {
        return qRound((1 + glyphPixel) * scale);
    };
    QCOMPARE(white, (at(12) - at(3)) * (at(12) - at(10)));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
