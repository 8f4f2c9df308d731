#include "ui/pictures.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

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

// Larger claims in a JPEG header than this are taken as damage, not as a picture to allocate.
constexpr qint64 MaxJpegPixels = 64LL * 1024 * 1024;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] void abandonJpeg(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

// libjpeg only warns about data that ends early or is corrupt and then paints the rest grey; a
// damaged banner is better not shown at all.
void judgeJpegMessage(j_common_ptr info, int level) {
    if (level < 0)
        abandonJpeg(info);
}

// All libjpeg calls happen here, between setjmp and any longjmp out of the library. No object
// with a destructor lives in this frame, so the jump skips no clean-up; the image is allocated
// through `out` in a completed statement.
bool readJpeg(const QByteArray& bytes, QImage* out) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = abandonJpeg;
    errors.manager.emit_message = judgeJpegMessage;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    const qint64 width = info.output_width;
    const qint64 height = info.output_height;
    if (info.output_components != 3 || width * height > MaxJpegPixels)
        abandonJpeg(reinterpret_cast<j_common_ptr>(&info));
    *out = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
    if (out->isNull())
        abandonJpeg(reinterpret_cast<j_common_ptr>(&info));

    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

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

QImage decodeJpeg(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QImage image;
    if (!readJpeg(bytes, &image))
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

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
