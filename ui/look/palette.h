#pragma once

// The window's colours, RGB, shared with the picture maker (tools/make_art.cpp), which draws the
// banner in them.

#include <QRgb>

namespace tamvelor::palette {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kMauve = 0xFFCC99AD;  // mauve boxes, the genre list and the result list
constexpr QRgb kPage = 0xFFE7CAAE;   // page backgrounds
constexpr QRgb kLight = 0xFFFFEFDE;  // light boxes and the two text boxes
constexpr QRgb kColumn = 0xFFA57488; // the left column, the genre box, headings and captions

} // namespace tamvelor::palette
