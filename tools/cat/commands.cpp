#include "tools/cat/commands.h"

#include "catalogue/catalogue.h"
#include "catalogue/cp1251.h"
#include "catalogue/fields.h"
#include "catalogue/input_file.h"
#include "catalogue/stock_id.h"
#include "search/disc_filter.h"
#include "tools/cat/check.h"
#include "tools/cat/terminal_text.h"

#include <nlohmann/json.hpp>

namespace tamvelor::cat {
namespace {

// Missing files and folders get words of their own; a plain "cannot open" would leave the
// user guessing which of the two it was.
void requireRegularFile(const std::string& path) {
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing)
        throw InputError("нет такого файла: " + path);
    if (kind == PathKind::Folder)
        throw InputError(path + " — это папка, а не файл");
}

// A vocabulary file named on the command line must be there: the window keeps its built-in list
// when it finds none, but a name typed by hand that leads nowhere is a mistake to report.
std::optional<ItemList> loadNamedVocabulary(const std::string& path,
                                            std::optional<ItemList> (*load)(const std::string&)) {
    requireRegularFile(path);
    try {
        return load(path);
    } catch (const VocabularyError&) {
        throw InputError("не удаётся открыть файл " + path);
    }
}

// The catalogue holds Windows-1251 bytes; a character the code page lacks can stand in no
// record, so such a text finds nothing rather than a look-alike byte.
std::optional<std::string> catalogueText(std::string_view option, const std::string& utf8, std::ostream& err) {
    if (!isValidUtf8(utf8))
        throw InputError("значение " + std::string(option) + " записано не в UTF-8");
    auto bytes = utf8ToCp1251(utf8);
    if (!bytes)
        err << "tamvelor-cat: в значении " << option << " «" << utf8
            << "» есть знак, которого нет в Windows-1251: такой текст не находит ни одного диска\n";
    return bytes;
}

// With no name given only the all-genres item is ticked, as at start-up; each name ticks the
// items whose text it is, the all-genres item only when named itself.
std::vector<bool> tickedGenres(const ItemList& genres, const std::vector<std::string>& names, std::ostream& err) {
    std::vector<bool> ticked(genres.size(), false);
    if (names.empty()) {
        if (!ticked.empty())
            ticked[0] = true;
        return ticked;
    }
    for (const std::string& name : names) {
        const auto bytes = catalogueText("--genre", name, err);
        bool any = false;
        for (std::size_t k = 0; bytes && k < genres.size(); ++k) {
            if (genres[k] == *bytes) {
                ticked[k] = true;
                any = true;
            }
        }
        if (bytes && !any)
            err << "tamvelor-cat: в списке жанров нет пункта «" << name << "»\n";
    }
    return ticked;
}

} // namespace

Catalogue loadInputCatalogue(const std::string& path) {
    requireRegularFile(path);
    try {
        return Catalogue::load(path);
    } catch (const CatalogueError&) {
        throw InputError("не удаётся прочитать файл " + path);
    }
}

ItemList genreList(const std::optional<std::string>& file, std::ostream& err) {
    if (!file)
        return builtinGenres();
    if (auto items = loadNamedVocabulary(*file, loadGenreFile))
        return std::move(*items);
    err << "tamvelor-cat: в файле жанров " << *file << " нет ни одного пункта, действует встроенный список\n";
    return builtinGenres();
}

ItemList publisherList(const std::optional<std::string>& file) {
    if (!file)
        return builtinPublishers();
    if (auto items = loadNamedVocabulary(*file, loadVocabularyFile))
        return std::move(*items);
    // Gone between the look and the read.
    throw InputError("не удаётся открыть файл " + *file);
}

int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    const Catalogue catalogue = loadInputCatalogue(options.catalogue);
    const ItemList genres = genreList(options.genresFile, err);
    const ItemList publishers = publisherList(options.vendorsFile);
    const CheckReport report = checkCatalogue(catalogue, genres, publishers);
    for (const Finding& finding : report.findings)
        out << options.catalogue << ':' << finding.line << ": " << finding.message << '\n';
    out << "Записей: " << report.recordCount << ". ";
    if (report.findings.empty())
        out << "Замечаний нет.\n";
    else
        out << "Замечаний: " << report.findings.size() << ".\n";
    out.flush();
    return report.findings.empty() ? kExitOk : kExitFindings;
}

int runDump(const std::string& catalogue, std::ostream& out) {
    const Catalogue records = loadInputCatalogue(catalogue);
    IdIndex index;
    index.build(records);
    for (std::uint32_t p = 0; p < records.recordCount(); ++p) {
        nlohmann::ordered_json line;
        line["position"] = p;
        line["record"] = records.recordAt(p);
        line["id"] = index.idAt(p);
        auto fields = nlohmann::ordered_json::array();
        // The program's own table gives every byte a character (0x98 one of its own), so the
        // JSON writer never meets malformed UTF-8.
        for (std::string_view field : records.fields(records.recordAt(p)))
            fields.push_back(cp1251ToUtf8(field));
        line["fields"] = std::move(fields);
        out << line.dump() << '\n';
    }
    out.flush();
    return kExitOk;
}

int runSearch(const SearchOptions& options, std::ostream& out, std::ostream& err) {
    // One search, so no search buffers and no title order of all records: each record is read
    // once against the rule, and only the records found are put in title order.
    requireRegularFile(options.catalogue);
    Catalogue catalogue;
    try {
        catalogue = Catalogue::load(options.catalogue, nullptr, Catalogue::Order::FileOnly);
    } catch (const CatalogueError&) {
        throw InputError("не удаётся прочитать файл " + options.catalogue);
    }
    const ItemList genres = genreList(options.genresFile, err);

    FilterQuery query;
    query.text = catalogueText("--text", options.text, err);
    query.publisher = catalogueText("--publisher", options.publisher, err);
    query.genreTicked = tickedGenres(genres, options.genres, err);
    query.startupPreset = options.preset;

    const FilterRule rule(query, makeGenreKeys(genres));
    const std::vector<std::uint32_t> results = findRecordsOnce(catalogue, rule);
    const std::vector<std::uint32_t> positions = options.json ? titlePositions(catalogue, results) : results;
    for (std::size_t k = 0; k < results.size(); ++k) {
        const std::uint32_t r = results[k];
        if (options.json) {
            nlohmann::ordered_json result;
            // JSON escapes control characters itself.
            result["line"] = cp1251ToUtf8(resultLineOfRecord(catalogue, r));
            result["stock_id"] = cp1251ToUtf8(catalogue.field(r, StockId));
            result["position"] = positions[k];
            out << result.dump() << '\n';
        } else {
            out << terminalText(resultLineOfRecord(catalogue, r)) << '\n';
        }
    }
    if (options.json) {
        nlohmann::ordered_json count;
        count["count"] = results.size();
        out << count.dump() << '\n';
    } else {
        out << "Найдено дисков: " << results.size() << '\n';
    }
    out.flush();
    return kExitOk;
}

} // namespace tamvelor::cat
