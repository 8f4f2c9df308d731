#include "ui/pictures.h"

#include <QFile>

// Resources live in a static library, whose automatic initialiser the linker drops when nothing
// refers to it; the macro must be used outside any namespace.
static void registerPictureResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

namespace tamvelor {

namespace {

template <typename IsSymbol> QImage glyph(IsSymbol isSymbol) {
    constexpr int GlyphSize = 15;
    QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int row = 0; row < GlyphSize; ++row)
        for (int column = 0; column < GlyphSize; ++column)
            if (isSymbol(row, column))
                image.setPixel(column, row, qRgba(255, 255, 255, 255));
    return image;
}

} // namespace

QByteArray bannerJpeg() {
    registerPictureResources();
    QFile file(QStringLiteral(":/resources/banner.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QPixmap bannerPixmap() {
    return QPixmap::fromImage(decodeJpeg(bannerJpeg()));
}

QPixmap denseBannerPixmap() {
    registerPictureResources();
    QFile file(QStringLiteral(":/resources/banner@2x.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QPixmap dense = QPixmap::fromImage(decodeJpeg(file.readAll()));
    dense.setDevicePixelRatio(2);
    return dense;
}

QIcon programIcon() {
    registerPictureResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/resources/icon16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/resources/icon32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/resources/icon64.png"), QSize(64, 64));
    return icon;
}

QImage minimizeGlyph() {
    return glyph([](int row, int column) { return (row == 10 || row == 11) && column >= 3 && column <= 11; });
}

// Two strokes 2 px thick: the falling one covers columns row and row + 1, the rising one its
// mirror image, columns 13 - row and 14 - row; they meet in columns 6 to 8 of rows 6 and 7.
QImage closeGlyph() {
    return glyph([](int row, int column) {
        if (row < 3 || row > 10)
            return false;
        return column == row || column == row + 1 || column == 13 - row || column == 14 - row;
    });
}

QPainterPath minimizeGlyphOutline() {
    QPainterPath outline;
    outline.addRect(3, 10, 9, 2);
    return outline;
}

// Each stroke runs through the centres of the pixel pairs of closeGlyph(), two pixels wide.
QPainterPath closeGlyphOutline() {
    QPainterPath outline;
    outline.addPolygon(QPolygonF({{2.5, 3}, {4.5, 3}, {12.5, 11}, {10.5, 11}}));
    outline.closeSubpath();
    outline.addPolygon(QPolygonF({{10.5, 3}, {12.5, 3}, {4.5, 11}, {2.5, 11}}));
    outline.closeSubpath();
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

} // namespace tamvelor
