// Any bytes as a disc's picture, through the one function the window decodes pictures with: the
// first byte picks the JPEG or the PNG path, the next two the box it is shown in (up to the details
// page's box at 200 %). A null image, or one that fits the box, whole; never an exit, a crash, an
// overrun, or an allocation beyond the caps (run with -malloc_limit_mb, fuzz/README.md).

#include "fuzz_check.h"
#include "ui/jpeg/cover_decoder.h"

#include <QtGlobal>

#include <cstdint>

namespace {

// Qt's PNG reader says what libpng rejects as a warning; a damaged input is the point here.
const bool quietWarnings = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const auto format = (data[0] & 1) ? tamvelor::CoverFormat::Png : tamvelor::CoverFormat::Jpeg;
    const QSize box(1 + data[1] % 400, 1 + data[2] % 560);
    const QImage image = tamvelor::decodeCover(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3)), format,
        box);
    if (!image.isNull()) {
        CHECK(image.width() > 0 && image.height() > 0);
        CHECK(image.width() <= box.width() && image.height() <= box.height());
        // Each row is as long as the width claims.
        volatile int sum = 0;
        const int lastByte = image.width() * image.depth() / 8 - 1;
        for (int y = 0; y < image.height(); ++y)
            sum = sum + image.constScanLine(y)[lastByte];
    }
    return 0;
}
