#pragma once

// The banner's JPEG decoder, apart from the window so that it can be fuzzed on its own.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tamvelor {

// Decodes a JPEG with libjpeg. Anything libjpeg rejects or warns about (a damaged or cut-off
// file, an unsupported colour space) gives a null image; it never ends the process.
//
// With a box, for a picture shown fitted into it: libjpeg decodes at the smallest of its scales
// (1/8 to 8/8) that still gives at least the fitted size, so that a photograph of many megapixels
// costs a fraction of its full decode, in time and in memory.
QImage decodeJpeg(const QByteArray& bytes, QSize box = {});

// The size a picture of `source` pixels is shown at in `box`: fitted into it with its aspect kept,
// never larger than itself, and at least one pixel each way. Empty when either is empty.
QSize fittedSize(QSize source, QSize box);

} // namespace tamvelor
