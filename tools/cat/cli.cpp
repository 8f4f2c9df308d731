/*
 * Turns a command line into one run of check, dump, search, import or export, and its outcome into
 * an exit status. The parser fills option structs local to runCli; unknown arguments are let
 * through parsing and rejected afterwards, with a Russian message and a guess at the word meant.
 * Import and export then go one way, handling their own output file, and the other three share a
 * second way with a common output stream. On both, a normal end goes through finishOutput, so a
 * failed write can't pass for success.
 */
#include "tools/cat/cli.h"

#include "catalogue/cp1251.h"
#include "search/disc_filter.h"
#include "tools/cat/commands.h"
#include "tools/cat/export.h"
#include "tools/cat/import.h"
#include "tools/cat/suggest.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

namespace tamvelor::cat {
namespace {

constexpr const char* kProgram = "tamvelor-cat";

// Shared by the program's version flag and each command's, so that both print the same line.
std::string versionText() {
    return std::string(kProgram) + " " + TAMVELOR_VERSION;
}

// The parser speaks English; the people who prepare the catalogue read Russian.
void speakRussian(CLI::App& app) {
    // Must run before any command is added: a subcommand takes its formatter and option defaults
    // from the parent at the moment it is created.
    auto formatter = app.get_formatter();
    formatter->label("Usage", "Запуск");
    formatter->label("OPTIONS", "ПАРАМЕТРЫ");
    formatter->label("SUBCOMMAND", "КОМАНДА");
    formatter->label("Positionals", "Аргументы");
    formatter->label("REQUIRED", ""); // the one positional, the catalogue, is always required
    // Cyrillic takes two bytes a letter and the parser pads by bytes: value names stay Latin.
    formatter->column_width(34);
    app.option_defaults()->group("Параметры");
    app.set_help_flag("-h,--help", "показать эту справку и выйти");
}

// Help and version: both on every command, the parent's help flag being inherited. Unknown
// arguments are let through and told by runCli, in the order they were typed.
CLI::App* addCommand(CLI::App& app, const char* name, const char* description, const char* examples) {
    CLI::App* command = app.add_subcommand(name, description);
    command->group("Команды");
    // Inherited before the option group was set; set again so that it stands with the others.
    command->set_help_flag("-h,--help", "показать эту справку и выйти");
    command->set_version_flag("-V,--version", versionText(), "показать версию и выйти");
    // Keeps the parser from throwing on an unknown argument; it stays in remaining(), where
    // extrasText finds it.
    command->allow_extras();
    command->footer(std::string("Примеры:\n") + examples);
    return command;
}

// Every spelling of the command's options, "--text" and "-t" alike.
std::vector<std::string> optionSpellings(const CLI::App& command) {
    // The parser stores names without dashes, so they are put back to match what the user types:
    // "-t,--text" gives "--text" and "-t". A positional has neither kind of name and adds nothing.
    std::vector<std::string> spellings;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames())
            spellings.push_back("--" + name);
        for (const std::string& name : option->get_snames())
            spellings.push_back("-" + name);
    }
    return spellings;
}

// Gives an empty string when there is no near word, so callers can append the result without a
// test.
std::string maybe(const std::optional<std::string>& nearest) {
    return nearest ? "; может быть, «" + *nearest + "»?" : "";
}

// What stays of the command line once the parser took what it knows, in the order typed: an
// option it does not know, with the value typed after it, or a word too many.
std::optional<std::string> extrasText(const CLI::App& command) {
    // Empty when the parser knew every argument, which callers take as leave to go on.
    const std::vector<std::string> extras = command.remaining();
    if (extras.empty())
        return std::nullopt;
    // The first unknown option is told even when a stray word was typed before it; words are named
    // only if no option is found.
    for (std::size_t i = 0; i < extras.size(); ++i) {
        const std::string& extra = extras[i];
        // A lone "-" is the name of standard input, not an option, so it counts as a word.
        if (extra.size() < 2 || extra[0] != '-')
            continue;
        // "--txt=дракон" splits into "--txt" and "дракон". Without '=', find gives npos and substr
        // returns the whole text.
        const std::string name = extra.substr(0, extra.find('='));
        std::string text = "неизвестный параметр «" + name + "»";
        // A shorter name means there was an '=', and the value starts one past it. Otherwise the
        // next extra is shown as the value, unless it begins with a dash and so looks like another
        // option.
        if (name.size() < extra.size())
            text += " со значением «" + extra.substr(name.size() + 1) + "»";
        else if (i + 1 < extras.size() && !extras[i + 1].starts_with("-"))
            text += " со значением «" + extras[i + 1] + "»";
        return text + maybe(nearestWord(name, optionSpellings(command)));
    }
    return "лишний аргумент «" + extras.front() + "»";
}

// Candidates for the nearest-word hint. A new command has to be added here, in the texts of
// parseErrorText and in the list inside `chosen`, without which runCli would treat it as no
// command at all.
const std::vector<std::string> kCommands = {"check", "dump", "search", "import", "export"};

// `first` is the first argument, the command's place.
std::string parseErrorText(const CLI::ParseError& error, std::string_view first) {
    // The exception's type gives the kind of error, but the details are told apart by how the
    // parser's English text begins. A change of that wording sends the error to one of the general
    // messages.
    const std::string what = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        if (what.starts_with("A subcommand")) {
            if (first.empty())
                return "не указана команда: check, dump, search, import или export";
            // An option stands where the command should be, as in "--hepl", so the guess is made
            // among the program's own options and not among the commands.
            if (first.starts_with("-"))
                return "неизвестный параметр «" + std::string(first) + "»" +
                       maybe(nearestWord(std::string(first), {"--help", "--version", "-h", "-V"})) +
                       ", и не указана команда: check, dump, search, import или export";
            const auto nearest = nearestWord(std::string(first), kCommands);
            return "неизвестная команда «" + std::string(first) + "»" +
                   (nearest ? maybe(nearest) : std::string(": есть check, dump, search, import и export"));
        }
        // The text begins with the positional's name, as given to add_option in runCli.
        if (what.starts_with("SOURCE"))
            return "не указан файл таблицы (или «-», чтобы читать её со стандартного ввода)";
        if (what.starts_with("CATALOGUE"))
            return "не указан файл каталога (или «-», чтобы читать его со стандартного ввода)";
        return "не хватает обязательного аргумента: " + what;
    }
    // The text begins with the option and a colon, so cutting at the first ':' leaves only the
    // name, such as "--text".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && what.starts_with("-"))
        return "у параметра " + what.substr(0, what.find(':')) + " нет значения";
    // Drops the parser's English lead-in up to the first ": " and keeps the arguments listed after
    // it.
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) // two commands, say
        return "лишние аргументы: " + what.substr(what.find(": ") + 2);
    return "ошибка в аргументах: " + what;
}

// A failed write is an error like any other: nothing may report success after it.
int finishOutput(std::ostream& out, std::ostream& err, const std::string& outputName, int status) {
    // Cleared so that a value found after the flush can't be left over from an earlier call. If it
    // is still 0, the message gives no reason.
    errno = 0;
    out.flush();
    if (out)
        return status;
    // Saved at once, before building the strings below can change it.
    const int reason = errno;
    std::string why;
    if (reason == ENOSPC)
        why = ": нет места на диске";
    else if (reason == EPIPE)
        why = ": канал закрыт с другого конца";
    else if (reason != 0)
        why = std::string(": ") + std::strerror(reason);
    err << kProgram << ": не удалось записать " << (outputName.empty() ? "вывод" : outputName) << why << '\n';
    return kExitError;
}

// Examples for the commands' footers. Those of check and search also appear in the program's own
// help, so they should read well there too.
constexpr const char* kCheckExamples = "  tamvelor-cat check bdcd.txt\n"
                                       "  tamvelor-cat check --json --max-findings 100 bdcd.txt | jq -r .message\n"
                                       "  iconv -f utf-8 -t cp1251 new.txt | tamvelor-cat check -\n"
                                       "  tamvelor-cat check --covers bdcd.txt\n";
constexpr const char* kDumpExamples = "  tamvelor-cat dump bdcd.txt -o records.jsonl\n"
                                      "  tamvelor-cat dump bdcd.txt | jq -r '.fields[2]'\n";
constexpr const char* kSearchExamples =
    "  tamvelor-cat search bdcd.txt -t дракон\n"
    "  tamvelor-cat search bdcd.txt -p 'Бука ' -g Стратегия -g RPG\n"
    "  tamvelor-cat search bdcd.txt --preset --json | jq -r 'select(.type == \"result\")"
    ".line'\n";
constexpr const char* kImportExamples =
    "  tamvelor-cat import stock.csv -o bdcd.txt\n"
    "  tamvelor-cat import stock.xlsx --sheet Диски -o bdcd.txt\n"
    "  tamvelor-cat import stock.csv --replace -o bdcd.txt && tamvelor-cat check bdcd.txt\n";
constexpr const char* kExportExamples = "  tamvelor-cat export bdcd.txt -o stock.csv\n"
                                        "  tamvelor-cat export bdcd.txt --format xlsx -o stock.xlsx\n";

} // namespace

// Nothing is opened until the whole command line has been accepted. The parser writes into the
// locals below by reference, so they must outlive the parse.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream& in) {
    CLI::App app("Проверка, выгрузка, поиск, импорт и экспорт каталога дисков (bdcd.txt).", kProgram);
    speakRussian(app);
    // Options start with a dash on every system: on Windows the parser would otherwise take a
    // path written with slashes ("/catalogues/bdcd.txt") for an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("-V,--version", versionText(), "показать версию и выйти");
    // Exactly one command per run; without one the parser throws a RequiredError, which
    // parseErrorText explains.
    app.require_subcommand(1);
    app.allow_extras();
    app.footer(std::string("Примеры:\n") + kCheckExamples + kSearchExamples +
               "\nСправка по команде: tamvelor-cat КОМАНДА --help");

    // Shared by check, dump and search, as only one command runs. Import and export keep output
    // names of their own, because they write the file themselves.
    std::string outputFile;
    const auto addOutput = [&outputFile](CLI::App* command) {
        command->add_option("-o,--output", outputFile, "записать вывод в файл FILE, а не на стандартный вывод")
            ->type_name("FILE");
    };

    CheckOptions check;
    // Taken as text, so a bad number reaches parseCount below and gets a Russian message instead
    // of the parser's conversion error.
    std::string maxFindings;
    CLI::App* checkCommand =
        addCommand(app, "check", "проверить каталог строка за строкой; код выхода 0 без замечаний, 1 с замечаниями",
                   kCheckExamples);
    // parseErrorText recognises a missing file by the word CATALOGUE; under another name the error
    // would fall through to the general text.
    checkCommand->add_option("CATALOGUE", check.catalogue, "файл каталога; «-» — стандартный ввод")
        ->required()
        ->type_name("");
    checkCommand->add_option("--genres", check.genresFile, "список жанров вместо встроенного (как genre.txt)")
        ->type_name("FILE");
    checkCommand->add_option("--vendors", check.vendorsFile, "список издателей вместо встроенного (как vendor.txt)")
        ->type_name("FILE");
    checkCommand->add_flag("-j,--json", check.json, "вывести замечания как JSON Lines, последней строкой итог");
    checkCommand->add_option("--max-findings", maxFindings, "показать не больше N замечаний")->type_name("N");
    checkCommand->add_flag("--covers", check.covers, "назвать и диски без картинки в папке covers/ рядом с каталогом");
    addOutput(checkCommand);

    std::string dumpCatalogue;
    CLI::App* dumpCommand = addCommand(
        app, "dump", "выгрузить записи в порядке названий как JSON Lines, по объекту на запись", kDumpExamples);
    dumpCommand->add_option("CATALOGUE", dumpCatalogue, "файл каталога; «-» — стандартный ввод")
        ->required()
        ->type_name("");
    addOutput(dumpCommand);

    SearchOptions search;
    // Set before the option is declared, since capture_default_str copies the value of that moment
    // into the help. It is converted because the command line and the help are in UTF-8.
    search.publisher = cp1251ToUtf8(choosePublisherText());
    CLI::App* searchCommand =
        addCommand(app, "search",
                   "найти диски так же, как их находит окно программы; код выхода 0, если найден хоть один, 1, "
                   "если ни одного",
                   kSearchExamples);
    searchCommand->add_option("CATALOGUE", search.catalogue, "файл каталога; «-» — стандартный ввод")
        ->required()
        ->type_name("");
    searchCommand
        ->add_option("-t,--text", search.text,
                     "текст поиска (в русском и английском названии, описании и у разработчика)")
        ->type_name("TEXT");
    searchCommand->add_option("-p,--publisher", search.publisher, "текст издателя, пробелы в конце значимы")
        ->type_name("TEXT")
        ->capture_default_str();
    searchCommand
        ->add_option("-g,--genre", search.genres,
                     "отметить пункт списка жанров с этим текстом; можно повторять (без него отмечен пункт 0)")
        ->type_name("NAME")
        ->allow_extra_args(false); // one name per --genre, so that the catalogue may follow it
    searchCommand->add_option("--genres", search.genresFile, "список жанров вместо встроенного (как genre.txt)")
        ->type_name("FILE");
    searchCommand->add_flag("--preset", search.preset, "поиск при запуске программы: издатели с VORIVE в названии");
    searchCommand->add_flag("-j,--json", search.json, "вывести результаты как JSON Lines, последней строкой итог");
    addOutput(searchCommand);

    ImportOptions import;
    // These are copied into `import` only when not empty, so an option left out, or given as an
    // empty string, keeps the field's default.
    std::string importOutput;
    std::string importEncoding;
    std::string importDelimiter;
    std::string importSheet;
    std::string importEol = "crlf";
    CLI::App* importCommand =
        addCommand(app, "import",
                   "перевести таблицу (CSV, TSV, XLSX, ODS) в каталог: строка таблицы — запись; код выхода 1, если в "
                   "ячейках есть знаки, которых нет в Windows-1251",
                   kImportExamples);
    importCommand->add_option("SOURCE", import.source, "таблица: CSV, TSV, XLSX или ODS; «-» — стандартный ввод")
        ->required()
        ->type_name("");
    importCommand
        ->add_option("-o,--output", importOutput,
                     "записать каталог в файл FILE (целиком или никак), а не на стандартный вывод")
        ->type_name("FILE");
    importCommand
        ->add_option("--encoding", importEncoding, "кодировка CSV: utf-8, utf-16, utf-16be или cp1251 (иначе сама)")
        ->type_name("ENC");
    importCommand->add_option("--delimiter", importDelimiter, "разделитель CSV: «;», «,» или tab (иначе сам)")
        ->type_name("D");
    importCommand->add_option("--sheet", importSheet, "лист XLSX или ODS по имени (иначе первый)")->type_name("NAME");
    importCommand->add_flag("--replace", import.replace,
                            "заменить знаки, которых нет в Windows-1251, ближайшими (é → e, ½ → 1/2, иначе ?)");
    importCommand->add_option("--eol", importEol, "конец строки каталога: crlf или lf")->type_name("EOL");

    ExportOptions exportOptions;
    std::string exportOutput;
    CLI::App* exportCommand =
        addCommand(app, "export", "выгрузить каталог в таблицу (CSV для Excel и LibreOffice или XLSX) в порядке файла",
                   kExportExamples);
    exportCommand->add_option("CATALOGUE", exportOptions.catalogue, "файл каталога; «-» — стандартный ввод")
        ->required()
        ->type_name("");
    exportCommand
        ->add_option("-o,--output", exportOutput,
                     "записать таблицу в файл FILE (целиком или никак), а не на "
                     "стандартный вывод")
        ->type_name("FILE");
    exportCommand->add_option("--format", exportOptions.format, "csv (UTF-8, «;») или xlsx")->type_name("FORMAT");

    // For mistakes in the arguments: writes to `err` only, points to the help and gives the error
    // status for the caller to return.
    const auto fail = [&](const std::string& text) {
        err << kProgram << ": " << text << "\nСправка: " << kProgram << " --help, " << kProgram << " КОМАНДА --help\n";
        return kExitError;
    };
    // The command the arguments name, when they name one.
    const auto chosen = [&]() -> CLI::App* {
        // A command converts to true once the parser has met it. That holds after a failed parse
        // as well, which is why the catch block below can ask too.
        for (CLI::App* command : {checkCommand, dumpCommand, searchCommand, importCommand, exportCommand})
            if (*command)
                return command;
        return nullptr;
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The parser reports help and version requests as exceptions too, with exit code 0.
        if (error.get_exit_code() == 0) {
            // --help and --version
            const int status = app.exit(error, out, err);
            // Help that could not be written, to a full disk for instance, also ends with the
            // error status.
            return finishOutput(out, err, "", status);
        }
        // A mistyped option explains a missing catalogue better than the other way round.
        if (CLI::App* command = chosen())
            if (auto extras = extrasText(*command))
                return fail(*extras);
        return fail(parseErrorText(error, argc > 1 ? argv[1] : ""));
    }
    CLI::App* command = chosen();
    // Builds the same error the parser throws for a missing command, so both cases give one
    // message.
    if (!command)
        return fail(parseErrorText(CLI::RequiredError("A subcommand"), argc > 1 ? argv[1] : ""));
    // allow_extras made the parse succeed despite unknown arguments, so they have to be refused
    // here, before any file is touched.
    if (auto extras = extrasText(*command))
        return fail(*extras);
    // What the program itself did not know, as opposed to the command.
    if (auto extras = extrasText(app))
        return fail(*extras);
    if (!maxFindings.empty()) {
        // No value means the text is not a count. Without the option this block is skipped and
        // check.maxFindings keeps its default.
        const auto count = parseCount(maxFindings);
        if (!count)
            return fail("у параметра --max-findings значение «" + maxFindings + "» — не число от 0 и больше");
        check.maxFindings = *count;
    }

    if (command == importCommand || command == exportCommand) {
        // Both write OUT through a temporary file of their own, whole or not at all.
        const bool importing = command == importCommand;
        if (importing) {
            if (!importOutput.empty())
                import.output = importOutput;
            if (!importEncoding.empty())
                import.encoding = importEncoding;
            if (!importDelimiter.empty())
                import.delimiter = importDelimiter;
            if (!importSheet.empty())
                import.sheet = importSheet;
            // Checked here because the parser accepts any text for --eol; a wrong value ends the
            // run before the table is read.
            if (importEol != "crlf" && importEol != "lf")
                return fail("у параметра --eol значение «" + importEol + "»: есть crlf и lf");
            import.lfOnly = importEol == "lf";
        } else if (!exportOutput.empty()) {
            exportOptions.output = exportOutput;
        }
        // The two commands differ only in which positional names the input; from here on they
        // share the error handling.
        const std::string& path = importing ? import.source : exportOptions.catalogue;
        InputSource source{path, in};
        try {
            const int status =
                importing ? runImport(import, source, out, err) : runExport(exportOptions, source, out, err);
            // Without -o the result goes to `out`, so that stream is flushed and tested even
            // though the commands handle a named file themselves.
            return finishOutput(out, err, "", status);
        } catch (const InputError& error) {
            err << kProgram << ": " << error.what() << '\n';
            return kExitError;
        } catch (const std::bad_alloc&) {
            err << kProgram << ": не хватает памяти, чтобы прочитать " << source.displayName() << '\n';
            return kExitError;
        }
    }

    // Declared outside the block that opens it, because `output` may point to it until the
    // function returns.
    std::ofstream outputStream;
    std::ostream* output = &out;
    if (!outputFile.empty()) {
        // "-o -" means the same as no -o: `output` stays on `out`.
        if (outputFile != "-") {
            // Binary mode keeps every '\n' a single byte on Windows.
            outputStream.open(outputFile, std::ios::binary | std::ios::trunc);
            if (!outputStream)
                return fail("не удаётся открыть файл " + outputFile + " для записи");
            output = &outputStream;
        }
    }

    // Import and export have returned by now, so the last case can only be search.
    const std::string& catalogue = command == checkCommand  ? check.catalogue
                                   : command == dumpCommand ? dumpCatalogue
                                                            : search.catalogue;
    // An empty name makes finishOutput speak of "вывод" in general. The test is on the stream, so
    // "-o -" counts as standard output here as well.
    const std::string outputName = output == &out ? "" : outputFile;
    InputSource source{catalogue, in};
    try {
        int status = kExitOk;
        if (command == checkCommand)
            status = runCheck(check, source, *output, err);
        else if (command == dumpCommand)
            status = runDump(source, *output);
        else
            status = runSearch(search, source, *output, err);
        // The command's own status, such as search's 1 for no disc found, survives only if the
        // output was written in full.
        return finishOutput(*output, err, outputName, status);
    } catch (const InputError& error) {
        // Flushes what was already written and tells of a failed write before the input error. Its
        // result is dropped, since the status is kExitError either way.
        finishOutput(*output, err, outputName, kExitError);
        err << kProgram << ": " << error.what() << '\n';
        return kExitError;
    } catch (const std::bad_alloc&) {
        // The same order as above: the output first, then the reason the run stopped.
        finishOutput(*output, err, outputName, kExitError);
        err << kProgram << ": не хватает памяти, чтобы загрузить "
            << (catalogue == "-" ? "стандартный ввод" : catalogue) << '\n';
        return kExitError;
    }
}

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // Stands in for standard input: whatever reads it meets the end at once.
    std::istringstream nothing;
    return runCli(argc, argv, out, err, nothing);
}

} // namespace tamvelor::cat
