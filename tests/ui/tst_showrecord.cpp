// One record on screen: the summary and the details page, the blank presentation, and which
// record each run of the filter leaves shown.

#include "support/shop.h"

#include "catalogue/fields.h"
#include "ui/edge_text.h"
#include "ui/main_window.h"
#include "ui/widgets/caption_label.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

using namespace tamvelor;
using namespace tamvelor::test;

namespace {

const Disc kFull = {.id = "1043",
                    .rus = "Пример",
                    .eng = "Example",
                    .genre = "Квест",
                    .shortDesc = "Коротко",
                    .longDesc = "Длинное описание",
                    .sysReq = "Windows 98",
                    .discs = "2",
                    .price = "250",
                    .vendor = "Vorive",
                    .creator = "Studio"};

// The thirteen controls that a record fills, by name, with their texts.
QStringList presentation(Shop& shop) {
    QStringList texts;
    for (const char* name : {"RFullNLabel", "ShDescLabel", "PriceLbl2", "IDLbl2", "RNLabel", "GenreLbl", "NOCDLbl",
                             "PriceLbl", "VendLbl", "CreatLbl", "IDLbl"})
        texts.push_back(QString(name) + "=" + shop.find<CaptionLabel>(name)->text());
    for (const char* name : {"LoDescRE", "SysReqRE"})
        texts.push_back(QString(name) + "=" + shop.find<QTextEdit>(name)->toPlainText());
    return texts;
}

} // namespace

class TestShowRecord : public QObject {
    Q_OBJECT
private slots:
    void wholeRecordThenBlank();
    void titlesPricesAndIds_data();
    void titlesPricesAndIds();
    void everyTextIsPlain();
    void recordShownAfterEachRun_data();
    void recordShownAfterEachRun();
    void longValuesStopAtThePanelEdge_data();
    void longValuesStopAtThePanelEdge();
    void hugeFieldsAreCutForDisplay();
};

// Every control gets its field; a negative position then blanks nine controls and leaves the
// identifier, genre and disc count of the record before.
void TestShowRecord::wholeRecordThenBlank() {
    Shop shop(catalogueOf({kFull, {.id = "9", .rus = "Другое"}}));
    shop.window().showRecord(1);
    const QStringList shown = {"RFullNLabel=" + u("Пример"),
                               "ShDescLabel=" + u("Коротко"),
                               "PriceLbl2=" + u("Цена: 250 руб."),
                               "IDLbl2=" + u("ID на складе: 1043"),
                               "RNLabel=" + u("Пример (Example)"),
                               "GenreLbl=" + u("Квест"),
                               "NOCDLbl=2",
                               "PriceLbl=" + u("250 руб."),
                               "VendLbl=Vorive",
                               "CreatLbl=Studio",
                               "IDLbl=1043",
                               "LoDescRE=" + u("Длинное описание"),
                               "SysReqRE=Windows 98"};
    QCOMPARE(presentation(shop), shown);
    shop.window().showRecord(1);
    QCOMPARE(presentation(shop), shown);

    shop.window().showRecord(-1);
    const QStringList blank = {"RFullNLabel= ", "ShDescLabel= ",
                               "PriceLbl2= ",   "IDLbl2=" + u("ID на складе: 1043"),
                               "RNLabel= ",     "GenreLbl=" + u("Квест"),
                               "NOCDLbl=2",     "PriceLbl= ",
                               "VendLbl= ",     "CreatLbl= ",
                               "IDLbl=1043",    "LoDescRE= ",
                               "SysReqRE= "};
    QCOMPARE(presentation(shop), blank);
}

void TestShowRecord::titlesPricesAndIds_data() {
    QTest::addColumn<QString>("rus");
    QTest::addColumn<QString>("eng");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("expected"); // RNLabel, RFullNLabel, PriceLbl, PriceLbl2, IDLbl, IDLbl2

    const auto row = [](const char* name, const QString& rus, const QString& eng, const QString& price,
                        const QString& id, const QStringList& expected) {
        QTest::newRow(name) << rus << eng << price << id << expected;
    };
    row("English title in brackets", u("Пример"), "Example", "250", "1043",
        {u("Пример (Example)"), u("Пример"), u("250 руб."), u("Цена: 250 руб."), "1043", u("ID на складе: 1043")});
    row("empty English title: the Russian title alone", u("Пример"), "", "250", "1043",
        {u("Пример"), u("Пример"), u("250 руб."), u("Цена: 250 руб."), "1043", u("ID на складе: 1043")});
    row("a blank English title is not empty", u("Пример"), " ", "250", "1043",
        {u("Пример ( )"), u("Пример"), u("250 руб."), u("Цена: 250 руб."), "1043", u("ID на складе: 1043")});
    row("empty Russian title", "", "Example", "250", "1043",
        {" (Example)", "", u("250 руб."), u("Цена: 250 руб."), "1043", u("ID на складе: 1043")});
    row("empty price and stock id", u("Пример"), "", "", "",
        {u("Пример"), u("Пример"), u(" руб."), u("Цена:  руб."), "", u("ID на складе: ")});
    row("fields shown exactly as stored", u(" Пример "), "Ex  ample", " 1 000 ", "00x",
        {u(" Пример  (Ex  ample)"), u(" Пример "), u(" 1 000  руб."), u("Цена:  1 000  руб."), "00x",
         u("ID на складе: 00x")});
    row("ampersand and markup are text", "Tom & Jerry <b>1</b>", "<img src=\"/etc/passwd\">", "&5", "&1",
        {"Tom & Jerry <b>1</b> (<img src=\"/etc/passwd\">)", "Tom & Jerry <b>1</b>", u("&5 руб."), u("Цена: &5 руб."),
         "&1", u("ID на складе: &1")});
}

// The title with its English title in brackets, the price with its unit and the identifier with
// its caption, joined with nothing between them and nothing trimmed.
void TestShowRecord::titlesPricesAndIds() {
    QFETCH(QString, rus);
    QFETCH(QString, eng);
    QFETCH(QString, price);
    QFETCH(QString, id);
    QFETCH(QStringList, expected);

    Disc disc = kFull;
    disc.rus = rus;
    disc.eng = eng;
    disc.price = price;
    disc.id = id;
    Shop shop(catalogueOf({disc}));
    shop.window().showRecord(0);
    const QStringList shown = {
        shop.find<CaptionLabel>("RNLabel")->text(),  shop.find<CaptionLabel>("RFullNLabel")->text(),
        shop.find<CaptionLabel>("PriceLbl")->text(), shop.find<CaptionLabel>("PriceLbl2")->text(),
        shop.find<CaptionLabel>("IDLbl")->text(),    shop.find<CaptionLabel>("IDLbl2")->text()};
    QCOMPARE(shown, expected);
}

// Catalogue text is never read as markup or mnemonics: every label is plain text, and the text
// boxes hold exactly the field, tags included.
void TestShowRecord::everyTextIsPlain() {
    Disc disc = kFull;
    disc.longDesc = "<b>bold</b> & <img src=\"/etc/passwd\">";
    disc.sysReq = "<i>x</i>";
    Shop shop(catalogueOf({disc}));
    shop.window().showRecord(0);
    for (CaptionLabel* label : shop.window().findChildren<CaptionLabel*>())
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    QCOMPARE(shop.find<QTextEdit>("LoDescRE")->toPlainText(), disc.longDesc);
    QCOMPARE(shop.find<QTextEdit>("SysReqRE")->toPlainText(), disc.sysReq);
    QVERIFY(!shop.find<QTextEdit>("LoDescRE")->acceptRichText());
}

void TestShowRecord::recordShownAfterEachRun_data() {
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QStringList>("steps"); // a letter typed into the search edit, or a key's name
    // After loading and after each step: the title and the identifier on the details page, and
    // the title of the summary, which every run blanks.
    QTest::addColumn<QStringList>("shown");

    const QByteArray three = catalogueOf({{.id = "abc", .rus = u("Альфа"), .vendor = "Other"},
                                          {.id = "7", .rus = u("Бета"), .shortDesc = "b", .vendor = "Other"},
                                          {.id = "8", .rus = u("Гамма"), .vendor = "Other"}});
    // The record follows the first result only when the number of results changes, and a run
    // that lists every disc shows what led the results before it.
    QTest::newRow("three discs") << three
                                 << QStringList{"z",     "Backspace", u("е"), "Backspace", u("а"),      u("л"),
                                                "Enter", "z",         "z",    "Backspace", "Backspace", "Clear"}
                                 << QStringList{
                                        u("Альфа / abc /  "),     // no Vorive disc: the start-up run shows the first
                                        u("  / abc /  "),         // none found: what led before, and that was none
                                        u("  / abc /  "),         // all three again: still none led
                                        u("Бета / 7 /  "),        // one found
                                        u("Бета / 7 /  "),        // all three: the one that led the narrower results
                                        u("Бета / 7 /  "),        // all three again: the count stays, nothing is shown
                                        u("Альфа / abc /  "),     // one found
                                        u("Альфа / abc / Альфа"), // the details page opens on it, the summary too
                                        u("Альфа / abc /  "),     // none found: what led before, Альфа
                                        u("  / abc /  "),         // none again: nothing led
                                        u("  / abc /  "),         // Backspace, none still
                                        u("Альфа / abc /  "),     // one found
                                        u("Альфа / abc /  ")};    // all three: Альфа led the narrower results
    QTest::newRow("none found, then every disc at once")
        << three << QStringList{"z", "Clear"} << QStringList{u("Альфа / abc /  "), u("  / abc /  "), u("  / abc /  ")};
    // With one disc the number of results never changes the record shown: the layout's texts stay.
    QTest::newRow("one disc") << catalogueOf({{.id = "5", .rus = u("Альфа"), .vendor = "Vorive"}})
                              << QStringList{"z", "Backspace"}
                              << QStringList{u(" / Capt /  "), u(" / Capt /  "), u(" / Capt /  ")};
    QTest::newRow("no disc") << QByteArray() << QStringList{"z", "Backspace"}
                             << QStringList{u("  / Capt /  "), u("  / Capt /  "), u("  / Capt /  ")};
}

// A run of the filter leaves one record on the details page, the one the results led with when
// their number changed; the identifier, genre and disc count of a blanked record stay.
void TestShowRecord::recordShownAfterEachRun() {
    QFETCH(QByteArray, catalogue);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);

    Shop shop(catalogue);
    shop.window().show();
    auto* edit = shop.find<QLineEdit>("RNEdit");
    const auto state = [&] {
        return shop.find<CaptionLabel>("RNLabel")->text() + " / " + shop.find<CaptionLabel>("IDLbl")->text() + " / " +
               shop.find<CaptionLabel>("RFullNLabel")->text();
    };
    QStringList seen = {state()};
    for (const QString& step : steps) {
        if (step == "Backspace")
            QTest::keyClick(edit, Qt::Key_Backspace);
        else if (step == "Enter")
            QTest::keyClick(edit, Qt::Key_Return);
        else if (step == "Clear")
            edit->clear();
        else
            typeText(edit, step);
        seen.push_back(state());
    }
    QCOMPARE(seen, shown);
}

void TestShowRecord::longValuesStopAtThePanelEdge_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("windowWidth");

    QTest::newRow("publisher") << "VendLbl" << 800;
    QTest::newRow("developer") << "CreatLbl" << 800;
    QTest::newRow("developer in a narrowed window") << "CreatLbl" << 640;
    QTest::newRow("stock identifier on the search page") << "IDLbl2" << 800;
}

// A one-line value too long for the room left on its page ends in "…" at the page's edge and
// shows the whole value as its tooltip; the label's text stays whole. A value that fits shows
// whole, without a tooltip.
void TestShowRecord::longValuesStopAtThePanelEdge() {
    QFETCH(QString, label);
    QFETCH(int, windowWidth);

    Disc disc = kFull;
    const QString longValue = QString(u("Очень длинное название ")).repeated(12);
    disc.vendor = disc.creator = disc.id = longValue;
    Shop shop(catalogueOf({disc, kFull}));
    shop.window().resize(windowWidth, 600);
    shop.window().show();
    auto* shown = shop.find<CaptionLabel>(label.toLatin1().constData());

    shop.window().showRecord(0);
    QVERIFY(shown->text().endsWith(longValue));
    QCOMPARE(shown->x() + shown->width(), shown->parentWidget()->width());
    QVERIFY(shown->shownText().endsWith(QString::fromUtf8("…")));
    QVERIFY(shown->fontMetrics().horizontalAdvance(shown->shownText()) <= shown->width());
    QCOMPARE(shown->toolTip(), shown->text());

    shop.window().showRecord(1);
    QCOMPARE(shown->shownText(), shown->text());
    QCOMPARE(shown->width(), shown->fontMetrics().horizontalAdvance(shown->text()));
    QCOMPARE(shown->toolTip(), QString());
}

// Fields of megabytes, a title without a blank, a description of 10,000-letter words and
// requirements of short words, are listed, chosen and shown on the details page cut after the
// display limit with "…", each word after the word limit, so no control lays out megabytes or
// a word longer than any line; the catalogue keeps every byte, and the filter finds a word past
// the cut.
void TestShowRecord::hugeFieldsAreCutForDisplay() {
    constexpr int kMegabytes = 10 << 20;
    const QString word = QString(10000, 'w') + ' ';
    Disc disc = kFull;
    disc.rus = QString(kMegabytes, 'T');
    disc.longDesc = word.repeated(kMegabytes / word.size()) + "needle";
    disc.sysReq = QStringLiteral("ab ").repeated(kMegabytes / 3);
    Shop shop(catalogueOf({disc}));
    MainWindow& window = shop.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString cut = QString(int(kWordDisplayLimit), 'T') + QChar(0x2026);
    auto* results = shop.find<QAbstractItemView>("LB1");
    QCOMPARE(lineTexts(results), QStringList({cut}));
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualRect(results->model()->index(0, 0)).center());
    QTest::keyClick(results, Qt::Key_Return);
    QVERIFY(shop.find<QWidget>("Panel1")->isVisible());
    QCOMPARE(shop.find<CaptionLabel>("RFullNLabel")->text(), cut);
    QCOMPARE(shop.find<CaptionLabel>("RNLabel")->text(), cut + " (Example)");
    // The first 16 KiB hold a whole word and the start of the next one.
    const QString cutWord = QString(int(kWordDisplayLimit), 'w') + QChar(0x2026);
    QCOMPARE(shop.find<QTextEdit>("LoDescRE")->toPlainText(), cutWord + ' ' + cutWord);
    QCOMPARE(shop.find<QTextEdit>("SysReqRE")->toPlainText(),
             QStringLiteral("ab ").repeated(int(kDisplayLimit) / 3) + QStringLiteral("a") + QChar(0x2026));

    QCOMPARE(window.catalogue().field(0, LongDesc).size(), std::size_t(disc.longDesc.size()));
    QTest::keyClick(results, Qt::Key_Escape);
    typeText(shop.find<QLineEdit>("RNEdit"), "needle");
    QCOMPARE(lineTexts(results), QStringList({cut}));
}

QTEST_MAIN(TestShowRecord)
#include "tst_showrecord.moc"
