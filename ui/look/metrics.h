#pragma once

// The main window's measures, in pixels at 96 dots per inch: the layout tables, the constructor
// and the creation sequence all take them from here.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tamvelor::metrics {

constexpr QSize kClientSize(800, 600);
constexpr QSize kMinimumSize(640, 480);
// The banner across the top of the window; the picture maker draws it at this size.
constexpr QSize kBannerSize(800, 65);
// The details page lies exactly over the search page, below the banner.
constexpr QPoint kDetailsPagePlace(2, 66);
// The window's font: 8 pt at 96 dots per inch.
constexpr int kWindowFontPixels = 11;

// A disc's picture is fitted into a box: in the quick-info area at its right edge, from the
// title's top to just above the price line, where the title and the short description end; on
// the details page at the left of the description box, from its heading's top to its bottom.
// The texts beside a picture give up its width and a gap; without a picture they keep their places.
constexpr QRect kSummaryCoverBox(657, 14, 120, 170);
constexpr QRect kDetailsCoverBox(12, 104, 198, 277);
constexpr int kCoverGap = 8;

} // namespace tamvelor::metrics
