#pragma once

// A disc's picture decoded for the box it is shown in: the one function the window and the fuzz
// target share.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tamvelor {

// A picture's format, as its file's extension names it.
enum class CoverFormat { Jpeg, Png };

// The most pixels a PNG may claim: it is decoded whole before it is scaled. A JPEG is decoded
// scaled down within libjpeg, which takes up to the banner decoder's limit (jpeg_decoder.cpp).
constexpr qint64 kMaxCoverPngPixels = 16LL * 1024 * 1024;

// The picture in `bytes`, of the format its name gives, fitted into `box` (device pixels) with its
// aspect kept and never enlarged: JPEG through libjpeg's scaled decoding and a smooth scale
// down, PNG through Qt. A null image when the bytes are not a whole picture of that format (a
// PNG named .jpg included), claim more pixels than the limit, or the box is empty.
QImage decodeCover(const QByteArray& bytes, CoverFormat format, QSize box);

} // namespace tamvelor
