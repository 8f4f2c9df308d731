// The header names: every name of every field, as written, in capitals, with blanks around and in
// Windows-1251, names that field and no other (a name two fields shared would give the first).

#include "test_support.h"

#include "catalogue/cp1251.h"
#include "tools/cat/field_names.h"

#include <gtest/gtest.h>

namespace tamvelor::cat {
namespace {

TEST(CatFieldNames, EachNameNamesItsOwnField) {
    for (int field = 0; field <= kCoverColumn; ++field) {
        const FieldNames& names = fieldNames(field);
        for (const char* name : {names.code, names.readme, names.russian}) {
            const std::string cp1251 = test::cp(name);
            const std::string capitals = cp1251ToUtf8(upperCased(cp1251));
            struct Form {
                std::string cell;
                bool isCp1251;
            };
            for (const Form& form : {Form{name, false}, Form{capitals, false}, Form{" \t" + capitals + " ", false},
                                     Form{cp1251, true}, Form{upperCased(cp1251) + "\xA0", true}}) {
                SCOPED_TRACE(form.cell);
                EXPECT_EQ(fieldNamedBy(form.cell, form.isCp1251), field);
            }
        }
    }
}

TEST(CatFieldNames, OtherCellsNameNoField) {
    for (const char* cell : {"", "  ", "Название игры", "Код;Название", "stock", "\xFF\xFE"})
        EXPECT_EQ(fieldNamedBy(cell, false), std::nullopt) << cell;
}

} // namespace
} // namespace tamvelor::cat
