#include "catalogue/catalogue.h"
#include "startup/desktop_setup.h"
#include "startup/paths.h"
#include "startup/splash.h"
#include "startup/startup.h"
#include "ui/main_window.h"
#include "ui/platform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

using namespace tamvelor;

namespace {

const QByteArray kRecord = "1&&42&&Title&&&&&&&&&&&&&&&&&&&&&&\n";

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void writeBytes(const std::string& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

QByteArray hex(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toHex();
}

// Runs the probe at `probe` with `argument` (none when empty) and gives its three lines.
QList<QByteArray> runProbe(const std::string& probe, const std::string& argument) {
    // Quoted for the shell, which passes the bytes through as they are.
    std::string command = "'" + probe + "'";
    if (!argument.empty())
        command += " '" + argument + "'";
    QByteArray out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, static_cast<qsizetype>(got));
        ::pclose(pipe);
    }
    return out.split('\n');
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_boxes.clear();
        Platform::observeBoxes([this](const BoxRequest& box) { m_boxes.push_back(box); });
    }
    void cleanup() { Platform::observeBoxes(nullptr); }

    void catalogueLocation_data();
    void catalogueLocation();
    void missingCatalogueShowsTheMessageBoxAndEnds();
    void catalogueFromTheArgumentOpensTheWindow();
    void qtOwnTextsAreRussian();
    void splashLayout();
    void labelsFitTheirText_data();
    void labelsFitTheirText();
    void splashProgressEndsPastTheLastLineFeed();
    void unreadableCatalogueReportsAndOpensEmpty();
    void outOfMemoryReportsAndOpensEmpty();
    void progressServesOnlyTheWindowsCreation();
    void badCatalogueFiles_data();
    void badCatalogueFiles();
    void bytePaths_data();
    void bytePaths();
    void boxesShowMarkupAsWritten_data();
    void boxesShowMarkupAsWritten();

private:
    std::vector<BoxRequest> m_boxes;
};

void TestStartup::catalogueLocation_data() {
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<QString>("argument"); // "file", "missing", "folder" or "" for none
    QTest::addColumn<QString>("expected"); // "beside", "argument", or "" for none

    QTest::newRow("beside the program wins over the argument") << true << "file"
                                                               << "beside";
    QTest::newRow("argument used when none is beside") << false << "file"
                                                       << "argument";
    QTest::newRow("no catalogue and no argument") << false << ""
                                                  << "";
    QTest::newRow("argument names a missing file") << false << "missing"
                                                   << "";
    QTest::newRow("argument names a folder") << false << "folder"
                                             << "";
}

// bdcd.txt beside the program is used first; only a file counts, never a folder.
void TestStartup::catalogueLocation() {
    QFETCH(bool, besideProgram);
    QFETCH(QString, argument);
    QFETCH(QString, expected);

    QTemporaryDir program, elsewhere;
    if (besideProgram)
        writeFile(program.filePath("bdcd.txt"), kRecord);
    QDir(elsewhere.path()).mkdir("folder");
    writeFile(elsewhere.filePath("file"), kRecord);

    std::vector<std::string> arguments;
    if (!argument.isEmpty())
        arguments = {local(elsewhere.filePath(argument)), local(elsewhere.filePath("file"))};
    const AppPaths paths = locateFiles(local(program.filePath("tamvelor")), arguments);

    QCOMPARE(QString::fromStdString(paths.appDir), program.path() + "/");
    QCOMPARE(QString::fromStdString(paths.rulesPath), program.filePath("rules.html"));
    const bool found = isFile(paths.catalogPath);
    QCOMPARE(found, !expected.isEmpty());
    if (expected == "beside")
        QCOMPARE(QString::fromStdString(paths.catalogPath), program.filePath("bdcd.txt"));
    if (expected == "argument")
        QCOMPARE(QString::fromStdString(paths.catalogPath), elsewhere.filePath(argument));
}

// With no catalogue the program says so in its own words and ends before any window exists.
void TestStartup::missingCatalogueShowsTheMessageBoxAndEnds() {
    QTemporaryDir program;
    const QString nameBefore = QApplication::applicationName();
    auto window = startProgram(local(program.filePath("tamvelor")), {});
    QVERIFY(!window);
    QCOMPARE(m_boxes.size(), std::size_t{1});
    QCOMPARE(m_boxes[0].kind, BoxRequest::Kind::Message);
    QCOMPARE(m_boxes[0].title, QString::fromUtf8("Критическая ошибка"));
    QCOMPARE(m_boxes[0].text, QString::fromUtf8("Файл базы данных не найден"));
    QCOMPARE(QApplication::applicationName(), nameBefore);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The catalogue named by the argument loads; the splash is gone once the window stands.
void TestStartup::catalogueFromTheArgumentOpensTheWindow() {
    QTemporaryDir program, elsewhere;
    writeFile(elsewhere.filePath("shop.txt"), kRecord + kRecord);
    auto window = startProgram(local(program.filePath("tamvelor")), {local(elsewhere.filePath("shop.txt")), "x"});
    QVERIFY(window);
    QVERIFY(m_boxes.empty());
    QCOMPARE(window->catalogue().recordCount(), 2u);
    QCOMPARE(QApplication::applicationName(), QString("Tamvelor"));
    QCOMPARE(window->objectName(), QString("Form1"));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!window->isVisible());
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(widget->objectName() != "SplashForm", "the splash outlived the start-up");
}

// Qt's own texts, the search field's context menu among them, are in Russian like the program's.
void TestStartup::qtOwnTextsAreRussian() {
    loadQtTranslations();
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(texts, QStringList({QString::fromUtf8("&Отменить действие"), QString::fromUtf8("&Повторить действие"),
                                 QString::fromUtf8("&Вырезать"), QString::fromUtf8("&Копировать"),
                                 QString::fromUtf8("В&ставить"), QString::fromUtf8("Удалить"),
                                 QString::fromUtf8("Выделить всё")}));
}

void TestStartup::splashLayout() {
    SplashWindow splash;
    QCOMPARE(splash.objectName(), QString("SplashForm"));
    QCOMPARE(splash.size(), QSize(242, 138));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    auto* title = splash.findChild<QLabel*>("Label1");
    auto* loading = splash.findChild<QLabel*>("Label2");
    auto* bar = splash.findChild<QProgressBar*>("pb1");
    QVERIFY(title && loading && bar && splash.findChild<QWidget*>("Bevel1"));
    QCOMPARE(title->geometry(), QRect(16, 24, 210, 58));
    QVERIFY(title->wordWrap());
    QCOMPARE(title->text(), QString::fromUtf8(" Каталог дисков tamvelor.test"));
    QCOMPARE(loading->text(), QString::fromUtf8("Загружается..."));
    QCOMPARE(loading->geometry(), QRect(8, 116, 78, 13));
    QCOMPARE(bar->geometry(), QRect(88, 117, 149, 13));
    const QRect desktop = splash.screen()->geometry();
    QCOMPARE(splash.pos(), desktop.topLeft() + firstWindowPosition(desktop.size(), QSize(242, 138)));
}

void TestStartup::labelsFitTheirText_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("families"); // the family asked for and its metric-compatible stand-ins

    const QStringList tahoma = {"Tahoma"};
    const QStringList arial = {"Arial", "Liberation Sans"};
    QTest::newRow("splash title with the address") << "splash"
                                                   << "Label1" << tahoma;
    QTest::newRow("splash loading caption") << "splash"
                                            << "Label2" << tahoma;
    QTest::newRow("quick-info title") << "main"
                                      << "RFullNLabel" << arial;
    QTest::newRow("quick-info description") << "main"
                                            << "ShDescLabel" << arial;
    QTest::newRow("details title") << "main"
                                   << "RNLabel" << arial;
}

// Every label of a size fixed by the layout holds its whole text in the font the system
// actually chose: a word-wrapped label has no word wider than itself and no line below its
// bottom, a one-line label no text past its right edge.
void TestStartup::labelsFitTheirText() {
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QStringList, families);

    registerMissingFonts();
    SplashWindow splash;
    AppPaths paths;
    paths.appDir = TAMVELOR_EXAMPLES "/";
    paths.catalogPath = paths.appDir + "bdcd.txt";
    paths.rulesPath = paths.appDir + "rules.html";
    MainWindow main(paths, nullptr);
    main.showRecord(0);
    QWidget* root = window == "splash" ? static_cast<QWidget*>(&splash) : &main;
    auto* shown = root->findChild<QLabel*>(label);
    QVERIFY(shown);
    QVERIFY2(!shown->text().trimmed().isEmpty(), "the label has no text to measure");

    const QFontInfo chosen(shown->font());
    QVERIFY2(families.contains(chosen.family()), qPrintable("the system chose " + chosen.family()));
    const QFontMetrics metrics(shown->font());
    if (shown->wordWrap()) {
        for (const QString& word : shown->text().split(' ', Qt::SkipEmptyParts))
            QVERIFY2(metrics.horizontalAdvance(word) <= shown->width(), qPrintable(word + " is too wide"));
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, shown->width(), 10000), Qt::TextWordWrap, shown->text());
        QVERIFY2(wrapped.height() <= shown->height(), qPrintable(QString::number(wrapped.height()) + " px high"));
    } else {
        QVERIFY2(metrics.horizontalAdvance(shown->text()) <= shown->width(),
                 qPrintable(QString::number(metrics.horizontalAdvance(shown->text())) + " px wide"));
        QVERIFY2(metrics.height() <= shown->height(), qPrintable(QString::number(metrics.height()) + " px high"));
    }
}

// The bar's range is the file size and it stops at the offset just past the last LF.
void TestStartup::splashProgressEndsPastTheLastLineFeed() {
    SplashWindow splash;
    const std::string bytes = std::string(kRecord.constData()) + "tail without a line feed";
    Catalogue::fromBytes(bytes, &splash);
    auto* bar = splash.findChild<QProgressBar*>("pb1");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), int(bytes.size()));
    QCOMPARE(bar->value(), int(kRecord.size()));
}

// A catalogue that exists but cannot be read gives the error box, then an empty catalogue.
void TestStartup::unreadableCatalogueReportsAndOpensEmpty() {
    QTemporaryDir program;
    writeFile(program.filePath("plain"), "x");
    AppPaths paths;
    paths.appDir = local(program.path() + "/");
    paths.catalogPath = local(program.filePath("plain/bdcd.txt")); // no root right reads through a file
    paths.rulesPath = paths.appDir + "rules.html";
    QApplication::setApplicationName("Tamvelor");
    MainWindow window(paths, nullptr);
    QVERIFY(!m_boxes.empty());
    QCOMPARE(m_boxes[0].kind, BoxRequest::Kind::Error);
    QCOMPARE(m_boxes[0].title, QString("Tamvelor"));
    QCOMPARE(m_boxes[0].text, "Cannot open file " + program.filePath("plain/bdcd.txt") + ".");
    QCOMPARE(window.catalogue().recordCount(), 0u);
}

// Memory that runs out while the catalogue loads gives a box in the program's own words, and the
// window opens as with an empty catalogue.
void TestStartup::outOfMemoryReportsAndOpensEmpty() {
    struct NoMemory : LoadProgress {
        void setMaximum(std::uint64_t) override { throw std::bad_alloc(); }
        void setPosition(std::uint64_t) override {}
    } noMemory;
    QTemporaryDir program;
    writeFile(program.filePath("bdcd.txt"), kRecord);
    AppPaths paths;
    paths.appDir = local(program.path() + "/");
    paths.catalogPath = local(program.filePath("bdcd.txt"));
    paths.rulesPath = paths.appDir + "rules.html";
    QApplication::setApplicationName("Tamvelor");
    MainWindow window(paths, &noMemory);
    QCOMPARE(m_boxes.size(), std::size_t{1});
    QCOMPARE(m_boxes[0].kind, BoxRequest::Kind::Error);
    QCOMPARE(m_boxes[0].text, "Not enough memory to load " + program.filePath("bdcd.txt") + ".");
    QCOMPARE(window.catalogue().recordCount(), 0u);
}

namespace {

// Whether a window could load again, which would reach a progress it was given at creation.
template <typename Window>
concept Reloads = requires(Window& window, LoadProgress* progress) {
    window.loadCatalogue(progress);
}
|| requires(Window& window) {
    window.loadCatalogue();
}
|| requires(Window& window) {
    window.runCreationSequence();
};

} // namespace

// Start-up destroys the splash as soon as the window stands, so the window may use the progress
// it was given only while it is created: nothing a user or a caller does later reaches it.
void TestStartup::progressServesOnlyTheWindowsCreation() {
    static_assert(!Reloads<MainWindow>, "loading again is for the window's creation alone");
    struct Progress : LoadProgress {
        bool gone = false;
        int calls = 0;
        int lateCalls = 0;
        void count() { ++(gone ? lateCalls : calls); }
        void setMaximum(std::uint64_t) override { count(); }
        void setPosition(std::uint64_t) override { count(); }
        void processEvents() override { count(); }
    } progress;
    QTemporaryDir program;
    writeFile(program.filePath("bdcd.txt"), kRecord + kRecord);
    AppPaths paths;
    paths.appDir = local(program.path() + "/");
    paths.catalogPath = local(program.filePath("bdcd.txt"));
    paths.rulesPath = paths.appDir + "rules.html";
    MainWindow window(paths, &progress);
    QVERIFY(progress.calls > 0);
    progress.gone = true;

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* edit = window.findChild<QWidget*>("RNEdit");
    auto* results = window.findChild<QAbstractItemView*>("LB1");
    QVERIFY(edit && results);
    QTest::keyClicks(edit, "T");
    QCOMPARE(results->model()->rowCount(), 2);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualRect(results->model()->index(1, 0)).center());
    QTest::keyClick(results, Qt::Key_Return);
    QVERIFY(window.detailsShown());
    QTest::keyClick(results, Qt::Key_F3);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(results, Qt::Key_Escape);
    window.applyFilter();
    window.showRecord(0);
    window.showRecord(-1);
    QCOMPARE(window.catalogue().recordCount(), 2u);
    QCOMPARE(progress.lateCalls, 0);
}

void TestStartup::badCatalogueFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("records"); // -1: no window, the missing-catalogue box instead

    QTest::newRow("empty file") << "empty" << 0;
    QTest::newRow("LF only") << "lf" << 1;
    QTest::newRow("CR only: no line ends") << "cr" << 0;
    QTest::newRow("UTF-16 with byte-order mark") << "utf16" << 1;
    QTest::newRow("folder") << "folder" << -1;
    QTest::newRow("dangling link") << "dangling" << -1;
    QTest::newRow("named pipe, never waited for") << "pipe" << -1;
    QTest::newRow("device that never ends") << "zero" << -1;
}

// A catalogue argument that names anything but a readable file ends in the missing-catalogue box
// without a hang; any file opens the window with what it holds.
void TestStartup::badCatalogueFiles() {
    QFETCH(QString, kind);
    QFETCH(int, records);
    QTemporaryDir program, elsewhere;
    std::string path = local(elsewhere.filePath("bdcd.txt"));
    if (kind == "empty")
        writeBytes(path, "");
    else if (kind == "lf")
        writeBytes(path, "\n");
    else if (kind == "cr")
        writeBytes(path, "\r");
    else if (kind == "utf16")
        writeBytes(path, QByteArray("\xFF\xFE"
                                    "1\0&\0&\0\n\0",
                                    10));
    else if (kind == "folder")
        std::filesystem::create_directory(path);
    else if (kind == "dangling")
        std::filesystem::create_symlink(local(elsewhere.filePath("gone")), path);
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    else if (kind == "zero")
        path = "/dev/zero";

    auto window = startProgram(local(program.filePath("tamvelor")), {path});
    if (records < 0) {
        QVERIFY(!window);
        QCOMPARE(m_boxes.size(), std::size_t{1});
        QCOMPARE(m_boxes[0].text, QString::fromUtf8("Файл базы данных не найден"));
        return;
    }
    QVERIFY(window);
    QVERIFY(m_boxes.empty());
    QCOMPARE(window->catalogue().recordCount(), std::uint32_t(records));
}

void TestStartup::bytePaths_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Windows-1251") << QByteArray("\xEA\xE0\xF2\xE0\xEB\xEE\xE3"); // каталог
    QTest::newRow("UTF-8") << QByteArray("каталог");
    QTest::newRow("valid in neither") << QByteArray("\xFF\xFE\x80 \xC0\xAF");
}

// The program's folder and the catalogue argument are the bytes the system names them by, not a
// decoded text: whatever their encoding, the program finds its files, and the window loads them.
void TestStartup::bytePaths() {
    QFETCH(QByteArray, name);
    QTemporaryDir base;
    const std::string folder = local(base.path()) + "/" + name.toStdString();
    std::filesystem::create_directory(folder);

    // The program's folder, from the system: bdcd.txt beside the program is found there.
    const std::string probe = folder + "/paths_probe";
    std::filesystem::copy_file(TAMVELOR_PATHS_PROBE, probe);
    writeBytes(folder + "/bdcd.txt", kRecord);
    auto lines = runProbe(probe, "");
    QCOMPARE(lines.value(0), hex(folder + "/"));
    QCOMPARE(lines.value(1), hex(folder + "/bdcd.txt"));
    QCOMPARE(lines.value(2), QByteArray("file"));

    // The argument, from argv: a catalogue in that folder named by a program elsewhere.
    const std::string catalogue = folder + "/" + name.toStdString() + ".txt";
    writeBytes(catalogue, kRecord + kRecord);
    lines = runProbe(TAMVELOR_PATHS_PROBE, catalogue);
    QCOMPARE(lines.value(1), hex(catalogue));
    QCOMPARE(lines.value(2), QByteArray("file"));

    QTemporaryDir program;
    auto window = startProgram(local(program.filePath("tamvelor")), {catalogue});
    QVERIFY(window);
    QVERIFY(m_boxes.empty());
    QCOMPARE(window->catalogue().recordCount(), 2u);
}

void TestStartup::boxesShowMarkupAsWritten_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("bold") << "<b>bold</b>";
    QTest::newRow("picture of a file") << "<img src=file:\uFF0Fetc\uFF0Fpasswd>";
    QTest::newRow("entity") << "&amp; &lt;";
}

// A path holding markup reaches the error box as written, and the box shows it as plain text:
// nothing turns bold, and no picture it names is read.
void TestStartup::boxesShowMarkupAsWritten() {
    QFETCH(QString, folder);
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(folder));
    AppPaths paths;
    paths.appDir = local(program.path() + "/");
    // A folder of that name: it exists and cannot be read as a file.
    paths.catalogPath = local(program.filePath(folder));
    paths.rulesPath = paths.appDir + "rules.html";
    QApplication::setApplicationName("Tamvelor");
    MainWindow window(paths, nullptr);
    QCOMPARE(m_boxes.size(), std::size_t{1});
    QCOMPARE(m_boxes[0].text, "Cannot open file " + program.filePath(folder) + ".");

    const auto box = Platform::makeBox(m_boxes[0]);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), m_boxes[0].text);
    const auto message = Platform::makeBox({BoxRequest::Kind::Message, "<i>t</i>", folder});
    QCOMPARE(message->textFormat(), Qt::PlainText);
    QCOMPARE(message->text(), folder);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
