#pragma once

// The three commands of tamvelor-cat over the catalogue core, apart from argument parsing so
// that tests can run them in-process.

#include "catalogue/catalogue.h"
#include "search/vocabulary.h"
#include "tools/cat/input.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tamvelor::cat {

enum ExitCode : int {
    kExitOk = 0,
    kExitFindings = 1, // check found something, or search found nothing
    kExitError = 2,    // a file cannot be read or written, or the arguments are wrong
};
inline constexpr int kExitNothingFound = kExitFindings;

// The catalogue of a command's input, its bytes read once and kept once. Throws InputError for
// a missing file, a folder or a failed read.
Catalogue loadInputCatalogue(const InputSource& source, Catalogue::Order order = Catalogue::Order::Title);
Catalogue loadInputCatalogue(const std::string& path);

// The genre items in use: built-in without a file. A file without a single item would leave the
// list without its all-genres item, so the built-in list stays then, as in the window.
ItemList genreList(const std::optional<std::string>& file, std::ostream& err);
ItemList publisherList(const std::optional<std::string>& file);

// A count typed on the command line: digits only.
std::optional<std::size_t> parseCount(const std::string& text);

struct CheckOptions {
    std::string catalogue;
    std::optional<std::string> genresFile;
    std::optional<std::string> vendorsFile;
    bool json = false;
    std::optional<std::size_t> maxFindings;
    bool covers = false; // also the discs without a picture in covers/
};
int runCheck(const CheckOptions& options, const InputSource& source, std::ostream& out, std::ostream& err);

int runDump(const InputSource& source, std::ostream& out);

// Text arguments are UTF-8 as the shell passes them.
struct SearchOptions {
    std::string catalogue;
    std::string text;
    std::string publisher; // the caller's default is the publisher box's first text
    std::vector<std::string> genres;
    std::optional<std::string> genresFile;
    bool preset = false;
    bool json = false;
};
int runSearch(const SearchOptions& options, const InputSource& source, std::ostream& out, std::ostream& err);

} // namespace tamvelor::cat
