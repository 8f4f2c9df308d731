#pragma once

// The three commands of tamvelor-cat over the catalogue core, apart from argument parsing so
// that tests can run them in-process.

#include "catalogue/catalogue.h"
#include "search/vocabulary.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamvelor::cat {

enum ExitCode : int {
    kExitOk = 0,
    kExitFindings = 1, // check found something
    kExitError = 2,    // a file cannot be read, or the arguments are wrong
};

// A file named on the command line that cannot be used; the message is Russian, UTF-8.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The catalogue of a file named on the command line, its bytes read once and kept once. Throws
// InputError for a missing file, a folder or a failed read.
Catalogue loadInputCatalogue(const std::string& path);

// The genre items in use: built-in without a file. A file without a single item would leave the
// list without its all-genres item, so the built-in list stays then, as in the window.
ItemList genreList(const std::optional<std::string>& file, std::ostream& err);
ItemList publisherList(const std::optional<std::string>& file);

struct CheckOptions {
    std::string catalogue;
    std::optional<std::string> genresFile;
    std::optional<std::string> vendorsFile;
};
int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

int runDump(const std::string& catalogue, std::ostream& out);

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
int runSearch(const SearchOptions& options, std::ostream& out, std::ostream& err);

} // namespace tamvelor::cat
