#include "jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tamvelor {
namespace {

// Larger claims in a JPEG header than this are taken as damage, not as a picture to allocate.
constexpr qint64 MaxJpegPixels = 64LL * 1024 * 1024;
// libjpeg's own working memory: a progressive file keeps every coefficient of the whole picture,
// whatever the scale it is decoded at. A file that needs more is refused, not allocated.
constexpr long MaxJpegWorkingBytes = 160L * 1024 * 1024;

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
bool readJpeg(const QByteArray& bytes, QSize box, QImage* out) {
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
    info.mem->max_memory_to_use = MaxJpegWorkingBytes;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Judged before decompressing: a progressive file is read whole at the start, and a header of
    // a few hundred bytes can claim billions of pixels.
    if (static_cast<qint64>(info.image_width) * info.image_height > MaxJpegPixels)
        abandonJpeg(reinterpret_cast<j_common_ptr>(&info));
    info.out_color_space = JCS_RGB;
    if (!box.isEmpty()) {
        const QSize shown =
            fittedSize(QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height)), box);
        info.scale_denom = 8;
        for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
            jpeg_calc_output_dimensions(&info);
            if (static_cast<int>(info.output_width) >= shown.width() &&
                static_cast<int>(info.output_height) >= shown.height())
                break;
        }
    }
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

} // namespace

QImage decodeJpeg(const QByteArray& bytes, QSize box) {
    if (bytes.isEmpty())
        return {};
    QImage image;
    if (!readJpeg(bytes, box, &image))
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

QSize fittedSize(QSize source, QSize box) {
    if (source.isEmpty() || box.isEmpty())
        return {};
    if (source.width() <= box.width() && source.height() <= box.height())
        return source;
    // In 64 bits: a side of 65,500 times a box side overflows an int.
    const qint64 byWidth = static_cast<qint64>(source.height()) * box.width();
    const qint64 byHeight = static_cast<qint64>(source.width()) * box.height();
    if (byWidth <= byHeight) {
        const qint64 height = byWidth / source.width();
        return {box.width(), static_cast<int>(std::max<qint64>(height, 1))};
    }
    const qint64 width = byHeight / source.height();
    return {static_cast<int>(std::max<qint64>(width, 1)), box.height()};
}

} // namespace tamvelor
