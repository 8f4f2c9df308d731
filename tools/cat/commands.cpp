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

#include <algorithm>
#include <charconv>
#include <sstream>

namespace tamvelor::cat {
namespace {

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

Catalogue loadInputCatalogue(const InputSource& source, Catalogue::Order order) {
    InputReader reader(source);
    try {
        if (reader.isRegularFile())
            return Catalogue::load(source.path, nullptr, order);
    } catch (const CatalogueError&) {
        throw InputError("не удаётся прочитать файл " + source.path);
    }
    // A stream: read to its end, then split as a file would be.
    std::string bytes;
    constexpr std::size_t kPiece = 1 << 20;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kPiece);
        const std::size_t got = reader.read(bytes.data() + had, kPiece);
        bytes.resize(had + got);
        if (got == 0)
            break;
    }
    return Catalogue::fromBytes(std::move(bytes));
}

Catalogue loadInputCatalogue(const std::string& path) {
    std::istringstream nothing;
    return loadInputCatalogue(InputSource{path, nothing});
}

std::optional<std::size_t> parseCount(const std::string& text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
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

int runCheck(const CheckOptions& options, const InputSource& source, std::ostream& out, std::ostream& err) {
    const Catalogue catalogue = loadInputCatalogue(source);
    const ItemList genres = genreList(options.genresFile, err);
    const ItemList publishers = publisherList(options.vendorsFile);
    const CheckReport report = checkCatalogue(catalogue, genres, publishers);
    const std::size_t shown = std::min(report.findings.size(), options.maxFindings.value_or(report.findings.size()));
    std::string summary = "Записей: " + std::to_string(report.recordCount) + ". ";
    if (report.findings.empty())
        summary += "Замечаний нет.";
    else if (shown < report.findings.size())
        summary +=
            "Замечаний: " + std::to_string(report.findings.size()) + ", показаны первые " + std::to_string(shown) + ".";
    else
        summary += "Замечаний: " + std::to_string(report.findings.size()) + ".";
    for (std::size_t k = 0; k < shown && out; ++k) {
        const Finding& finding = report.findings[k];
        if (options.json) {
            nlohmann::ordered_json line;
            line["type"] = "finding";
            line["line"] = finding.line;
            if (finding.field != kNoField)
                line["field"] = fieldName(finding.field);
            line["kind"] = kindName(finding.kind);
            line["message"] = finding.message;
            out << line.dump() << '\n';
        } else {
            out << options.catalogue << ':' << finding.line << ": " << finding.message << '\n';
        }
    }
    if (options.json) {
        nlohmann::ordered_json line;
        line["type"] = "summary";
        line["records"] = report.recordCount;
        line["findings"] = report.findings.size();
        line["shown"] = shown;
        line["message"] = summary;
        out << line.dump() << '\n';
    } else {
        out << summary << '\n';
    }
    return report.findings.empty() ? kExitOk : kExitFindings;
}

int runDump(const InputSource& source, std::ostream& out) {
    const Catalogue records = loadInputCatalogue(source);
    IdIndex index;
    index.build(records);
    // A failed write ends the output: the rest could not be written either.
    for (std::uint32_t p = 0; p < records.recordCount() && out; ++p) {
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
    return kExitOk;
}

int runSearch(const SearchOptions& options, const InputSource& source, std::ostream& out, std::ostream& err) {
    // One search, so no search buffers and no title order of all records: each record is read
    // once against the rule, and only the records found are put in title order.
    const Catalogue catalogue = loadInputCatalogue(source, Catalogue::Order::FileOnly);
    const ItemList genres = genreList(options.genresFile, err);

    FilterQuery query;
    query.text = catalogueText("--text", options.text, err);
    query.publisher = catalogueText("--publisher", options.publisher, err);
    query.genreTicked = tickedGenres(genres, options.genres, err);
    query.startupPreset = options.preset;

    const FilterRule rule(query, makeGenreKeys(genres));
    const std::vector<std::uint32_t> results = findRecordsOnce(catalogue, rule);
    const std::vector<std::uint32_t> positions = options.json ? titlePositions(catalogue, results) : results;
    for (std::size_t k = 0; k < results.size() && out; ++k) {
        const std::uint32_t r = results[k];
        if (options.json) {
            nlohmann::ordered_json result;
            result["type"] = "result";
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
        nlohmann::ordered_json summary;
        summary["type"] = "summary";
        summary["count"] = results.size();
        out << summary.dump() << '\n';
    } else {
        out << "Найдено дисков: " << results.size() << '\n';
    }
    return results.empty() ? kExitNothingFound : kExitOk;
}

} // namespace tamvelor::cat
