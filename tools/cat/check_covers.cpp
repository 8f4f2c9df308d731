/*
 * Compares the files in the covers/ folder with the StockIds of the catalogue, in both directions.
 * The folder is listed into a map first; then the catalogue is read line by line, which gathers
 * the file stems the discs ask for and, on request, a finding for each disc without a picture.
 * Those findings are merged into the report by line. The map is walked last, to tell of hidden and
 * unused pictures, because that needs the stems of the whole catalogue.
 */
#include "tools/cat/check_covers.h"

#include "catalogue/cover_names.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "tools/cat/file_system.h"
#include "tools/cat/lines.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_set>

namespace tamvelor::cat {
namespace {

namespace fs = std::filesystem;

std::string nameOf(const fs::path& path) {
    return textOf(path.filename());
}

// Changes only A to Z, so the bytes of a Cyrillic letter in UTF-8 pass through untouched.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The key form of a file name. Both sides of a lookup in `files` or `stems` must go through it, or
// names that compare as equal would miss each other.
std::string asCompared(const std::string& name) {
    return fileNameAsCompared(name);
}

} // namespace

// Expects the findings already in `report` to be in line order, since the merge below relies on
// it.
void checkCovers(const InputSource& source, bool everyDisc, CheckReport& report) {
    const std::string folder = coversFolderOf(source.path);
    std::error_code error;
    if (!fs::is_directory(pathOf(folder), error)) {
        if (everyDisc)
            report.findings.push_back({0, FindingKind::MissingCover,
                                       "рядом с каталогом нет папки covers/: ни у одного диска нет картинки", kNoField,
                                       folder});
        return;
    }
    // The files there: as compared, and as named.
    std::map<std::string, std::string> files;
    // A failed step ends the listing instead of throwing. When two names compare as equal, emplace
    // keeps the first.
    for (fs::directory_iterator entry(pathOf(folder), error), end; !error && entry != end; entry.increment(error)) {
        // A separate code: an entry whose kind can't be told is passed over, while a value in
        // `error` would end the loop.
        std::error_code kindError;
        if (entry->is_regular_file(kindError))
            files.emplace(asCompared(nameOf(entry->path())), nameOf(entry->path()));
    }
    const auto hasFile = [&](const std::string& name) {
        return files.count(asCompared(name)) != 0;
    };

    std::unordered_set<std::string> stems;
    std::vector<Finding> discs;
    InputReader reader(source);
    forEachLine(reader, [&](std::uint64_t record, std::string_view line) {
        if (line.empty() || line == "\r")
            return; // an empty line, told of as such, is no disc
        const std::string_view stockId = fieldOf(line, StockId);
        // Without a value the StockId can't be a file name: the disc adds no stem and, with
        // `everyDisc`, gets a message of its own.
        const auto stem = coverFileStem(stockId);
        if (stem)
            stems.insert(asCompared(*stem));
        if (!everyDisc)
            return;
        const std::size_t number = static_cast<std::size_t>(record) + 1;
        if (!stem) {
            discs.push_back({number, FindingKind::MissingCover,
                             stockId.empty() ? "код пуст: у диска не может быть картинки"
                                             : "код «" + cp1251ToUtf8(stockId) +
                                                   "» не может быть именем файла: у диска не может быть картинки",
                             StockId});
            return;
        }
        if (std::none_of(std::begin(kCoverExtensions), std::end(kCoverExtensions),
                         [&](std::string_view extension) { return hasFile(*stem + std::string(extension)); }))
            discs.push_back({number, FindingKind::MissingCover,
                             "у диска нет картинки: в " + folder + " нет файла " + *stem + ".jpg, .jpeg или .png",
                             StockId});
    });
    if (!discs.empty()) {
        std::vector<Finding> merged;
        merged.reserve(report.findings.size() + discs.size());
        // On equal lines the merge puts the report's earlier findings before the new ones.
        std::merge(std::make_move_iterator(report.findings.begin()), std::make_move_iterator(report.findings.end()),
                   std::make_move_iterator(discs.begin()), std::make_move_iterator(discs.end()),
                   std::back_inserter(merged), [](const Finding& a, const Finding& b) { return a.line < b.line; });
        report.findings = std::move(merged);
    }

    for (const auto& [compared, name] : files) {
        const std::size_t dot = name.rfind('.');
        // "notes" has no extension and ".jpg" has no stem, so neither can be a disc's picture.
        if (dot == std::string::npos || dot == 0)
            continue;
        const std::string stem = name.substr(0, dot);
        const std::string extension = name.substr(dot);
        const std::string lower = lowerAscii(extension);
        if (lower != ".jpg" && lower != ".jpeg" && lower != ".png")
            continue; // no picture: a note, a thumbnail cache
        const std::string path = folder + name;
        // "12.Jpg" got past the lower-case test above, but is seen only if ".Jpg" is accepted as
        // spelled or as compared.
        if (!isCoverExtension(asCompared(extension)) && !isCoverExtension(extension)) {
            report.findings.push_back({0, FindingKind::HiddenCover,
                                       "программа не видит эту картинку: она ищет расширения .jpg, .jpeg и .png "
                                       "строчными или прописными буквами, а здесь " +
                                           extension,
                                       kNoField, path});
            continue;
        }
        if (!stems.count(asCompared(stem))) {
            report.findings.push_back({0, FindingKind::UnusedCover,
                                       "ни у одного диска нет кода «" + stem + "»: картинку никто не увидит", kNoField,
                                       path});
            continue;
        }
        // The window takes the first extension it finds.
        for (std::string_view first : kCoverExtensions) {
            // With 12.jpg and 12.png both present, the extension that stands earlier in
            // kCoverExtensions wins; when the walk reaches the other file, the keys differ and it
            // is reported as hidden.
            const std::string shown = stem + std::string(first);
            if (!hasFile(shown))
                continue;
            if (asCompared(shown) != compared)
                report.findings.push_back({0, FindingKind::HiddenCover,
                                           "программа не покажет эту картинку: у диска с кодом «" + stem +
                                               "» она показывает " + folder + files.at(asCompared(shown)),
                                           kNoField, path});
            break;
        }
    }
}

} // namespace tamvelor::cat
