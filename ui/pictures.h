#pragma once

// The window's pictures: the banner, the program icon and the two button glyphs.

#include "ui/jpeg/jpeg_decoder.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>

namespace tamvelor {

// The banner as stored among the resources (800 × 65 JPEG bytes), and decoded.
QByteArray bannerJpeg();
QPixmap bannerPixmap();
// The banner drawn at twice the density (1600 × 130 pixels), for screens scaled above 100 %: a
// pixmap of device pixel ratio 2, 800 × 65 in the window's units.
QPixmap denseBannerPixmap();

// A compact disc with a musical note, at 16, 32 and 64 px.
QIcon programIcon();

// 15 × 15 glyphs of the minimise and close buttons: the symbol's pixels opaque white, every other
// pixel fully transparent.
QImage minimizeGlyph();
QImage closeGlyph();

// The same symbols as shapes in glyph pixels (0 to 15), for screens scaled by a fraction, where
// whole glyph pixels cannot land on whole screen pixels.
QPainterPath minimizeGlyphOutline();
QPainterPath closeGlyphOutline();

} // namespace tamvelor
