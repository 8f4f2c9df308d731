#pragma once

// The window's pictures: the banner, the program icon and the two button glyphs.

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace tamvelor {

// Decodes a JPEG with libjpeg. Anything libjpeg rejects or warns about (a damaged or cut-off
// file, an unsupported colour space) gives a null image; it never ends the process.
QImage decodeJpeg(const QByteArray& bytes);

// The banner as stored among the resources (800 × 65 JPEG bytes), and decoded.
QByteArray bannerJpeg();
QPixmap bannerPixmap();

// A compact disc with a musical note, at 16 and 32 px.
QIcon programIcon();

// 15 × 15 glyphs of the minimise and close buttons: the symbol's pixels opaque white, every other
// pixel fully transparent.
QImage minimizeGlyph();
QImage closeGlyph();

} // namespace tamvelor
