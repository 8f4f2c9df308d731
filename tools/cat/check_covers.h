#pragma once

// check's findings about the discs' pictures in the folder covers/ beside the catalogue.

#include "tools/cat/check.h"
#include "tools/cat/input.h"

namespace tamvelor::cat {

// Reads the catalogue file of `source` once more for its StockIds and adds to `report` the
// pictures no disc names or the window never shows, and with `everyDisc` the discs without a
// picture. Findings about a disc's line go among the lines' findings; those about a picture
// file come last. Nothing without a covers folder, unless `everyDisc` (then one finding says
// there is none).
void checkCovers(const InputSource& source, bool everyDisc, CheckReport& report);

} // namespace tamvelor::cat
