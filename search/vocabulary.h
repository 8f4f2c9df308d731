#pragma once

// The genre and publisher vocabularies: built-in item lists, and the plain-text files
// genre.txt and vendor.txt that replace them.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamvelor {

using ItemList = std::vector<std::string>; // Windows-1251 bytes, one entry per item

// The 25 built-in genres; item 0, "ВСЕ ЖАНРЫ", switches the genre criterion off.
const ItemList& builtinGenres();
// The 30 built-in publishers, most of them ending in a blank that is part of the item.
const ItemList& builtinPublishers();

// One item per line: CR LF, lone LF or lone CR end a line (LF CR is two line ends),
// a NUL ends the text, nothing is trimmed, a final line end adds no item.
ItemList parseVocabulary(std::string_view bytes);

// A vocabulary file that exists but cannot be read; the message is "Cannot open file <path>".
class VocabularyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The items of the file at `path`; no value when no file is there (a folder does not count).
// Throws VocabularyError when the file exists but cannot be read.
std::optional<ItemList> loadVocabularyFile(const std::string& path);

// genre.txt's items, or no value when the built-in genres stay: no file, or a file without a
// single item, which would leave the list without its all-genres item (docs/decisions.md: "A
// `genre.txt` without items keeps the built-in genres").
std::optional<ItemList> loadGenreFile(const std::string& path);

// The genre items upper-cased, one key per item.
std::vector<std::string> makeGenreKeys(const ItemList& genres);

} // namespace tamvelor
