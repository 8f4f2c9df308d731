#include "catalogue/catalogue.h"
#include "startup/desktop_setup.h"
#include "startup/paths.h"
#include "startup/splash.h"
#include "startup/startup.h"
#include "ui/platform.h"
#include "ui/umain.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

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
    void splashLayout();
    void labelsFitTheirText_data();
    void labelsFitTheirText();
    void splashProgressEndsPastTheLastLineFeed();
    void unreadableCatalogueReportsAndOpensEmpty();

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

void TestStartup::splashLayout() {
    TSplashForm splash;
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
    TSplashForm splash;
    AppPaths paths;
    paths.appDir = TAMVELOR_EXAMPLES "/";
    paths.catalogPath = paths.appDir + "bdcd.txt";
    paths.rulesPath = paths.appDir + "rules.html";
    TForm1 main(paths, nullptr);
    main.ShowRecord(0);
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
    TSplashForm splash;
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
    TForm1 window(paths, nullptr);
    QVERIFY(!m_boxes.empty());
    QCOMPARE(m_boxes[0].kind, BoxRequest::Kind::Error);
    QCOMPARE(m_boxes[0].title, QString("Tamvelor"));
    QCOMPARE(m_boxes[0].text, "Cannot open file " + program.filePath("plain/bdcd.txt") + ".");
    QCOMPARE(window.catalogue().recordCount(), 0u);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
