#pragma once

// A whole record's fields at once, for showing a record: one split of its line gives all of
// them, where asking field by field would cross a long line once per field.

#include "catalogue/catalogue.h"
#include "catalogue/fields.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tamvelor {

// Fields 0 to 12 by index; each is a view into the catalogue's bytes.
using RecordFields = std::array<std::string_view, Field12 + 1>;

// The fields of the record at `position` (below the record count), read as fieldAt reads each of
// them: a field the record lacks is empty text.
RecordFields recordFieldsAt(const Catalogue& catalogue, std::uint32_t position);

} // namespace tamvelor
