#include "startup/paths.h"
#include "startup/startup.h"
#include "ui/main_window.h"

#include <QApplication>

#include <cstring>
#include <iostream>

namespace {

// `tamvelor --help` and `tamvelor --version` answer without a window, so without a display
// too; any other first argument names the catalogue, as always.
constexpr const char* kHelp =
    "Запуск: tamvelor [КАТАЛОГ]\n"
    "Каталог дисков магазина: поиск по названию, издателю и жанру в окне.\n"
    "\n"
    "Программа читает каталог bdcd.txt, лежащий рядом с ней; если его там нет, она читает файл\n"
    "КАТАЛОГ, названный первым аргументом. Другие аргументы не читаются.\n"
    "\n"
    "Параметры:\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "Примеры:\n"
    "  tamvelor\n"
    "  tamvelor /media/cdrom/bdcd.txt\n"
    "\n"
    "Проверка, выгрузка и поиск по каталогу из командной строки: tamvelor-cat --help\n";

// The answer's exit status: 2 when it could not be written.
int answer(const char* text) {
    std::cout << text << std::flush;
    if (std::cout)
        return 0;
    std::cerr << "tamvelor: не удалось записать вывод\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0)
        return answer(kHelp);
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0)
        return answer("tamvelor " TAMVELOR_VERSION "\n");
    // Takes the toolkit's own options out of argv.
    QApplication app(argc, argv);
    const tamvelor::Invocation invocation = tamvelor::programInvocation(argc, argv);
    auto window = tamvelor::startProgram(invocation.programFile, invocation.arguments);
    if (!window)
        return 0;
    window->show();
    QApplication::exec();
    return 0;
}
