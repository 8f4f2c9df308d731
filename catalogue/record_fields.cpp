/*
 * Turns a title position into its record, then cuts that line once into the whole array.
 */
#include "record_fields.h"

namespace tamvelor {

RecordFields recordFieldsAt(const Catalogue& catalogue, std::uint32_t position) {
    RecordFields fields;
    splitFirstFields(catalogue.line(catalogue.recordAt(position)), fields.data(), static_cast<int>(fields.size()));
    return fields;
}

} // namespace tamvelor
