#include "tools/cat/cli.h"

#include "catalogue/cp1251.h"
#include "search/disc_filter.h"
#include "tools/cat/commands.h"

#include <CLI/CLI.hpp>

#include <new>

namespace tamvelor::cat {
namespace {

constexpr const char* kProgram = "tamvelor-cat";

std::string versionText() {
    return std::string(kProgram) + " " + TAMVELOR_VERSION;
}

// The parser speaks English; the people who prepare the catalogue read Russian.
void speakRussian(CLI::App& app) {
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

// Help and version: both on every command, the parent's help flag being inherited.
CLI::App* addCommand(CLI::App& app, const char* name, const char* description) {
    CLI::App* command = app.add_subcommand(name, description);
    command->group("Команды");
    // Inherited before the option group was set; set again so that it stands with the others.
    command->set_help_flag("-h,--help", "показать эту справку и выйти");
    command->set_version_flag("--version", versionText(), "показать версию и выйти");
    return command;
}

std::string afterColon(const std::string& text) {
    const auto colon = text.find(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// `first` is the first argument, the command's place.
std::string parseErrorText(const CLI::ParseError& error, std::string_view first) {
    const std::string what = error.what();
    // Matched by type: an error raised inside a command carries the command's name as its own.
    if (dynamic_cast<const CLI::ExtrasError*>(&error))
        return "неизвестный аргумент: " + afterColon(what);
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        if (what.starts_with("A subcommand"))
            return first.empty() ? "не указана команда: check, dump или search"
                   : first.starts_with("-")
                       ? "неизвестный аргумент " + std::string(first) + ", и не указана команда: check, dump или search"
                       : "неизвестная команда " + std::string(first) + ": есть check, dump и search";
        if (what.starts_with("CATALOGUE"))
            return "не указан файл каталога";
        return "не хватает обязательного аргумента: " + what;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && what.starts_with("-"))
        return "у параметра " + what.substr(0, what.find(':')) + " нет значения";
    return "ошибка в аргументах: " + what;
}

} // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app("Проверка, выгрузка и поиск по каталогу дисков (bdcd.txt).", kProgram);
    speakRussian(app);
    // Options start with a dash on every system: on Windows the parser would otherwise take a
    // path written with slashes ("/catalogues/bdcd.txt") for an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", versionText(), "показать версию и выйти");
    app.require_subcommand(1);

    CheckOptions check;
    CLI::App* checkCommand =
        addCommand(app, "check", "проверить каталог строка за строкой; код выхода 0 без замечаний, 1 с замечаниями");
    checkCommand->add_option("CATALOGUE", check.catalogue, "файл каталога")->required()->type_name("");
    checkCommand->add_option("--genres", check.genresFile, "список жанров вместо встроенного (как genre.txt)")
        ->type_name("FILE");
    checkCommand->add_option("--vendors", check.vendorsFile, "список издателей вместо встроенного (как vendor.txt)")
        ->type_name("FILE");

    std::string dumpCatalogue;
    CLI::App* dumpCommand =
        addCommand(app, "dump", "выгрузить записи в порядке названий как JSON Lines, по объекту на запись");
    dumpCommand->add_option("CATALOGUE", dumpCatalogue, "файл каталога")->required()->type_name("");

    SearchOptions search;
    search.publisher = cp1251ToUtf8(choosePublisherText());
    CLI::App* searchCommand = addCommand(app, "search", "найти диски так же, как их находит окно программы");
    searchCommand->add_option("CATALOGUE", search.catalogue, "файл каталога")->required()->type_name("");
    searchCommand
        ->add_option("--text", search.text, "текст поиска (в русском и английском названии, описании и у разработчика)")
        ->type_name("TEXT");
    searchCommand->add_option("--publisher", search.publisher, "текст издателя, пробелы в конце значимы")
        ->type_name("TEXT")
        ->capture_default_str();
    searchCommand
        ->add_option("--genre", search.genres,
                     "отметить пункт списка жанров с этим текстом; можно повторять (без него отмечен пункт 0)")
        ->type_name("NAME")
        ->allow_extra_args(false); // one name per --genre, so that the catalogue may follow it
    searchCommand->add_option("--genres", search.genresFile, "список жанров вместо встроенного (как genre.txt)")
        ->type_name("FILE");
    searchCommand->add_flag("--preset", search.preset, "поиск при запуске программы: издатели с VORIVE в названии");
    searchCommand->add_flag("--json", search.json, "вывести результаты как JSON Lines");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error, out, err); // --help and --version
        err << kProgram << ": " << parseErrorText(error, argc > 1 ? argv[1] : "") << "\nСправка: " << kProgram
            << " --help, " << kProgram << " КОМАНДА --help\n";
        return kExitError;
    }

    const std::string& catalogue = *checkCommand ? check.catalogue : *dumpCommand ? dumpCatalogue : search.catalogue;
    try {
        if (*checkCommand)
            return runCheck(check, out, err);
        if (*dumpCommand)
            return runDump(dumpCatalogue, out);
        return runSearch(search, out, err);
    } catch (const InputError& error) {
        out.flush();
        err << kProgram << ": " << error.what() << '\n';
        return kExitError;
    } catch (const std::bad_alloc&) {
        out.flush();
        err << kProgram << ": не хватает памяти, чтобы загрузить " << catalogue << '\n';
        return kExitError;
    }
}

} // namespace tamvelor::cat
