#pragma once

// The banner's JPEG decoder, apart from the window so that it can be fuzzed on its own.

#include <QByteArray>
#include <QImage>

namespace tamvelor {

// Decodes a JPEG with libjpeg. Anything libjpeg rejects or warns about (a damaged or cut-off
// file, an unsupported colour space) gives a null image; it never ends the process.
QImage decodeJpeg(const QByteArray& bytes);

} // namespace tamvelor
