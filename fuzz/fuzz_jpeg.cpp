// Any bytes as the banner's JPEG: the decoder gives a null image or a whole one of the size the
// header claims, and never ends the process.

#include "fuzz_check.h"
#include "ui/jpeg/jpeg_decoder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage image = tamvelor::decodeJpeg(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!image.isNull()) {
        CHECK(image.width() > 0 && image.height() > 0);
        CHECK(image.format() == QImage::Format_RGB32);
        // Each row is as long as the width claims.
        volatile int sum = 0;
        for (int y = 0; y < image.height(); ++y)
            sum = sum + image.constScanLine(y)[image.width() * 4 - 1];
    }
    return 0;
}
