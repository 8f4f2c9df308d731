#include "cover_decoder.h"

#include "jpeg_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace tamvelor {
namespace {

// Qt's own limit on what a reader may allocate, in megabytes: the largest PNG allowed, in 32 bits
// a pixel, and a little more.
constexpr int kPngAllocationMegabytes = static_cast<int>(kMaxCoverPngPixels * 4 / (1024 * 1024)) + 1;

bool startsWith(const QByteArray& bytes, const char* signature, qsizetype length) {
    return bytes.size() >= length && std::equal(signature, signature + length, bytes.constData());
}

// libjpeg reads the header before anything is allocated for the picture and refuses a claim of
// billions of pixels (decodeJpeg).
QImage decodeJpegCover(const QByteArray& bytes, QSize box) {
    if (!startsWith(bytes, "\xFF\xD8\xFF", 3))
        return {};
    return decodeJpeg(bytes, box);
}

// The size is read from the header and judged before a pixel is decoded.
QImage decodePngCover(const QByteArray& bytes, QSize box) {
    if (!startsWith(bytes, "\x89PNG\r\n\x1A\n", 8))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kPngAllocationMegabytes);
    const QSize size = reader.size();
    if (size.isEmpty() || static_cast<qint64>(size.width()) * size.height() > kMaxCoverPngPixels)
        return {};
    reader.setScaledSize(fittedSize(size, box));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

QImage decodeCover(const QByteArray& bytes, CoverFormat format, QSize box) {
    if (box.isEmpty())
        return {};
    QImage image = format == CoverFormat::Jpeg ? decodeJpegCover(bytes, box) : decodePngCover(bytes, box);
    if (image.isNull())
        return {};
    const QSize shown = fittedSize(image.size(), box);
    if (image.size() != shown)
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace tamvelor
