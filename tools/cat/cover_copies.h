#pragma once

// import's column "Обложка" (cover): each row's picture is copied to covers/<StockId>.<ext>
// beside the catalogue written, and only when the whole import succeeds.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor::cat {

class CoverCopies {
public:
    // `sourceFolder`: where a relative path starts (the table's folder, ending in a separator, or
    // empty for the working folder); `coversFolder`: covers/ beside OUT, none when the catalogue
    // goes to the standard output (nothing is copied then).
    CoverCopies(std::string sourceFolder, std::optional<std::string> coversFolder, std::ostream& err);
    // Removes the temporary copies that were not put in place.
    ~CoverCopies();
    CoverCopies(const CoverCopies&) = delete;
    CoverCopies& operator=(const CoverCopies&) = delete;

    // A row's picture: `place` names its cell for messages ("SOURCE:ROW:COLUMN"), `row` is the
    // table's row, `path` the cell's text (UTF-8), `stockId` the record's (Windows-1251). What
    // keeps it from being copied is told to `err`.
    void add(const std::string& place, std::uint64_t row, std::string_view path, std::string_view stockId);

    // The pictures that are to be copied.
    std::size_t count() const { return m_pictures.size(); }
    // Copies them to temporary files in the covers folder, made when missing; throws InputError
    // when one cannot be read or written, leaving nothing behind.
    void prepare();
    // Puts the copies in place (over pictures of the same name).
    void commit();

private:
    struct Picture {
        std::string source;      // the path the file is read from
        std::string stem;        // <StockId>, UTF-8
        std::string name;        // <StockId>.<ext>
        std::uint64_t row;       // the first row that named it
        std::string temporary{}; // the copy, until it is put in place
    };

    std::string m_sourceFolder;
    std::optional<std::string> m_coversFolder;
    std::ostream& m_err;
    std::vector<Picture> m_pictures;
    bool m_madeFolder = false;
};

} // namespace tamvelor::cat
