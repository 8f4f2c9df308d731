// Navigation as a person does it: choosing results, opening and closing the details page with
// the mouse and the keys, where the focus goes, dragging the window, minimise, close and the
// rules link.

#include "support/shop.h"

#include "ui/main_window.h"
#include "ui/widgets/caption_label.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace tamvelor;
using namespace tamvelor::test;

namespace {

const std::vector<Disc> kDiscs = {
    {.id = "1", .rus = "Альфа", .vendor = "Vorive"},
    {.id = "2", .rus = "Бета", .vendor = "Vorive"},
    {.id = "3", .rus = "Гамма", .vendor = "Vorive"},
    {.id = "4", .rus = "Дельта", .vendor = "Vorive"},
};

// A key pressed on the keyboard: it goes to whatever holds the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused, "nothing holds the focus");
    QTest::keyClick(focused, key, modifiers);
}

QPoint lineCentre(QAbstractItemView* list, int line) {
    return list->visualRect(list->model()->index(line, 0)).center();
}

// Records which keys reach a widget, own or passed up from a child.
struct KeyLog : QObject {
    QList<int> keys;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

class Session {
public:
    explicit Session(const std::vector<Disc>& discs = kDiscs)
        : shop(catalogueOf(discs)) {
        window().show();
        if (!QTest::qWaitForWindowActive(&window()))
            throw std::runtime_error("the window did not become active");
    }
    MainWindow& window() { return shop.window(); }
    QAbstractItemView* results() { return shop.find<QAbstractItemView>("LB1"); }
    QLineEdit* search() { return shop.find<QLineEdit>("RNEdit"); }
    QWidget* details() { return shop.find<QWidget>("Panel1"); }
    QString title() { return shop.find<CaptionLabel>("RNLabel")->text(); }
    int selectedLine() {
        const QModelIndexList selected = results()->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.first().row();
    }
    void emptyTheResults() {
        typeText(search(), "zzz");
        QCOMPARE(results()->model()->rowCount(), 0);
    }

    Shop shop;
};

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void pageStates_data();
    void pageStates();
    void keys_data();
    void keys();
    void enterInThePublisherBoxChangesNothing();
    void escapeInTheDescriptionGivesTheFocusBack();
    void theOpenPageTakesTheFocusFromTheList();
    void listKeys_data();
    void listKeys();
    void ctrlClickKeepsTheSelection();
    void focusMarksTheLineTheFirstKeyGoesTo();
    void f3UnderTheOpenPageAndTypingReruns();
    void eachLineShowsItsOwnRecord();
    void linesLookAsTheStyleDrawsThem_data();
    void linesLookAsTheStyleDrawsThem();
    void drag_data();
    void drag();
    void pressedElementKeepsThePointer();
    void dragFollowsFractionalTravel();
    void rulesPage_data();
    void rulesPage();
    void viewerComesToTheFront();
    void minimise();
    void closeEndsTheProgram();
};

void TestNavigation::pageStates_data() {
    QTest::addColumn<QString>("from"); // "search" or "details"
    QTest::addColumn<bool>("items");   // whether the result list has lines
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("toDetails");
    QTest::addColumn<QString>("shown"); // the title on the details page afterwards
    QTest::addColumn<int>("selected");  // the selected line afterwards, -1 for none

    // Before each event the page shows Дельта, which no event below selects: a page that still
    // shows it was left as it was. From the details page Бета is the selected result.
    const QString unchanged = u("Дельта");
    const auto row = [](const char* name, const char* from, bool items, const char* event, bool toDetails,
                        const QString& shown, int selected) {
        QTest::newRow(name) << QString(from) << items << QString(event) << toDetails << shown << selected;
    };
    row("double click on a line shows it and opens", "search", true, "double click line 1", true, u("Бета"), 1);
    row("double click below the lines opens the first", "search", true, "double click below", true, u("Альфа"), 0);
    row("double click on an empty list opens as it was", "search", false, "double click below", true, unchanged, -1);
    row("Enter opens with the first result", "search", true, "Enter", true, u("Альфа"), 0);
    row("Enter with no results does nothing", "search", false, "Enter", false, unchanged, -1);
    row("Esc on the search page does nothing", "search", true, "Esc", false, unchanged, -1);
    row("the title closes and shows the selection", "details", true, "click title", false, u("Бета"), 1);
    row("the back link closes", "details", true, "click back link", false, u("Бета"), 1);
    row("double click on a bare strip closes", "details", true, "double click strip", false, u("Бета"), 1);
    row("Enter closes", "details", true, "Enter", false, u("Бета"), 1);
    row("Esc closes and shows nothing", "details", true, "Esc", false, unchanged, 1);
    row("the title closes an empty list's page", "details", false, "click title", false, unchanged, -1);
    row("a strip closes an empty list's page", "details", false, "double click strip", false, unchanged, -1);
    row("Enter with no results leaves the page open", "details", false, "Enter", true, unchanged, -1);
    row("Esc closes an empty list's page", "details", false, "Esc", false, unchanged, -1);
}

// The two pages and their transitions: which event opens or closes the details page, and which
// record the page then shows.
void TestNavigation::pageStates() {
    QFETCH(QString, from);
    QFETCH(bool, items);
    QFETCH(QString, event);
    QFETCH(bool, toDetails);
    QFETCH(QString, shown);
    QFETCH(int, selected);

    Session session;
    if (from == "details") {
        // Choose Бета, open the page with Enter in the list; or open it from the search edit
        // and type until nothing is found. The keys then go to the description box.
        if (items) {
            QTest::mouseClick(session.results()->viewport(), Qt::LeftButton, {}, lineCentre(session.results(), 1));
            press(Qt::Key_Return);
        } else {
            press(Qt::Key_Return);
            session.emptyTheResults();
        }
        QVERIFY(session.details()->isVisible());
        session.shop.find<QWidget>("LoDescRE")->setFocus();
    } else if (!items) {
        session.emptyTheResults();
    }
    session.window().showRecord(3);

    if (event == "double click line 1")
        QTest::mouseDClick(session.results()->viewport(), Qt::LeftButton, {}, lineCentre(session.results(), 1));
    else if (event == "double click below")
        QTest::mouseDClick(session.results()->viewport(), Qt::LeftButton, {}, QPoint(20, 250));
    else if (event == "Enter")
        press(Qt::Key_Return);
    else if (event == "Esc")
        press(Qt::Key_Escape);
    else if (event == "click title")
        QTest::mouseClick(session.shop.find<QWidget>("RNLabel"), Qt::LeftButton);
    else if (event == "click back link")
        QTest::mouseClick(session.shop.find<QWidget>("Label13"), Qt::LeftButton, {}, QPoint(5, 5));
    else if (event == "double click strip")
        QTest::mouseDClick(session.details(), Qt::LeftButton, {}, QPoint(2, 200));

    QCOMPARE(session.window().detailsShown(), toDetails);
    QCOMPARE(session.details()->isVisible(), toDetails);
    QCOMPARE(session.title(), shown);
    QCOMPARE(session.selectedLine(), selected);
}

void TestNavigation::keys_data() {
    QTest::addColumn<QString>("page");    // the page shown when the key is pressed
    QTest::addColumn<QString>("control"); // the control holding the focus
    QTest::addColumn<bool>("items");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pageAfter");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<bool>("passedOn"); // the key went on past the control: not consumed

    const auto row = [](const char* name, const char* page, const char* control, bool items, Qt::Key key,
                        Qt::KeyboardModifiers modifiers, const char* pageAfter, const char* focusAfter, bool passedOn) {
        QTest::newRow(name) << QString(page) << QString(control) << items << int(key) << int(modifiers)
                            << QString(pageAfter) << QString(focusAfter) << passedOn;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The page that opens takes the focus on its title; the page that closes gives it back to the
    // control that had it before (the search edit here).
    row("Enter in the search edit", "search", "RNEdit", true, Qt::Key_Return, none, "details", "RNLabel", false);
    row("keypad Enter in the list", "search", "LB1", true, Qt::Key_Enter, Qt::KeypadModifier, "details", "RNLabel",
        false);
    row("Shift+Enter acts as Enter", "search", "ChLB1", true, Qt::Key_Return, Qt::ShiftModifier, "details", "RNLabel",
        false);
    row("Enter without results is consumed", "search", "RNEdit", false, Qt::Key_Return, none, "search", "RNEdit",
        false);
    row("Enter in the description closes", "details", "LoDescRE", true, Qt::Key_Return, none, "search", "RNEdit",
        false);
    row("Esc in the list", "details", "LB1", true, Qt::Key_Escape, none, "search", "LB1", false);
    row("Ctrl+Esc acts as Esc", "details", "RNEdit", true, Qt::Key_Escape, Qt::ControlModifier, "search", "RNEdit",
        false);
    row("Esc in the requirements", "details", "SysReqRE", true, Qt::Key_Escape, none, "search", "RNEdit", false);
    row("Esc on the back link", "details", "Label13", true, Qt::Key_Escape, none, "search", "RNEdit", false);
    row("F3 moves the focus and is not consumed", "search", "LB1", true, Qt::Key_F3, none, "search", "RNEdit", true);
    row("F3 from the open page", "details", "LoDescRE", true, Qt::Key_F3, none, "details", "RNEdit", true);
    row("the publisher box has no key handler: Enter", "search", "VendCB", true, Qt::Key_Return, none, "search",
        "VendCB", false);
    row("the publisher box has no key handler: Esc", "details", "VendCB", true, Qt::Key_Escape, none, "details",
        "VendCB", true);
    row("the publisher box has no key handler: F3", "search", "VendCB", true, Qt::Key_F3, none, "search", "VendCB",
        true);
}

// Enter toggles the page when there are results, Esc closes it, F3 goes to the search edit;
// modifiers are not looked at; Enter and Esc are consumed, F3 is not.
void TestNavigation::keys() {
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(bool, items);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, pageAfter);
    QFETCH(QString, focusAfter);
    QFETCH(bool, passedOn);

    Session session;
    if (!items)
        session.emptyTheResults();
    if (page == "details") {
        session.window().toggleDetailsPage();
        QVERIFY(session.details()->isVisible());
    }
    QWidget* focused = session.shop.find<QWidget>(control.toLatin1().constData());
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);

    KeyLog passed;
    focused->parentWidget()->installEventFilter(&passed);
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    focused->parentWidget()->removeEventFilter(&passed);

    QCOMPARE(session.details()->isVisible(), pageAfter == "details");
    QCOMPARE(session.window().detailsShown(), pageAfter == "details");
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(passed.keys.contains(key), passedOn);
}

// Enter in the publisher box, or leaving it, neither chooses the item its text names nor reruns the filter:
// the chosen result stays selected and shown.
void TestNavigation::enterInThePublisherBoxChangesNothing() {
    Session session;
    auto* publisher = session.shop.find<QComboBox>("VendCB");
    publisher->setFocus();
    publisher->lineEdit()->clear();
    typeText(publisher, "Vorive");
    QTest::mouseClick(session.results()->viewport(), Qt::LeftButton, {}, lineCentre(session.results(), 1));
    publisher->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(publisher->currentIndex(), -1);
    QCOMPARE(session.selectedLine(), 1);
    QCOMPARE(session.shop.find<CaptionLabel>("RFullNLabel")->text(), u("Бета"));
    // Nor does leaving the box.
    press(Qt::Key_Tab);
    QVERIFY(!publisher->hasFocus());
    QCOMPARE(publisher->currentIndex(), -1);
    QCOMPARE(publisher->currentText(), QString("Vorive"));
    QCOMPARE(session.selectedLine(), 1);
    QCOMPARE(session.shop.find<CaptionLabel>("RFullNLabel")->text(), u("Бета"));
}

// Hiding the page that holds the focus gives it back to the control that had it before the page
// opened, whose keys then work.
void TestNavigation::escapeInTheDescriptionGivesTheFocusBack() {
    Session session;
    press(Qt::Key_Return);
    QVERIFY(session.details()->isVisible());
    QTest::mouseClick(session.shop.find<QTextEdit>("LoDescRE")->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(QApplication::focusWidget(), session.shop.find<QWidget>("LoDescRE"));

    press(Qt::Key_Escape);
    QVERIFY(!session.details()->isVisible());
    QCOMPARE(QApplication::focusWidget(), session.search());
    press(Qt::Key_Return);
    QVERIFY(session.details()->isVisible());
    QCOMPARE(session.title(), u("Альфа"));
    press(Qt::Key_Escape);
    QVERIFY(!session.details()->isVisible());
    press(Qt::Key_F3);
    QCOMPARE(QApplication::focusWidget(), session.search());
}

// The open page takes the focus from the list it covers: the arrow keys no longer change the disc
// behind the page, and after Esc they move in the list again.
void TestNavigation::theOpenPageTakesTheFocusFromTheList() {
    Session session;
    // Tabbing into the list selects nothing; the first arrow key selects the first line.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), session.results());
    QCOMPARE(session.selectedLine(), -1);
    press(Qt::Key_Down);
    QCOMPARE(session.shop.find<CaptionLabel>("RFullNLabel")->text(), u("Альфа"));
    press(Qt::Key_Return);
    QVERIFY(session.details()->isVisible());
    QCOMPARE(QApplication::focusWidget(), session.shop.find<QWidget>("RNLabel"));
    press(Qt::Key_Down);
    QCOMPARE(session.title(), u("Альфа"));
    QCOMPARE(session.selectedLine(), 0);
    press(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), session.results());
    press(Qt::Key_Down);
    QCOMPARE(session.selectedLine(), 1);
    QCOMPARE(session.shop.find<CaptionLabel>("RFullNLabel")->text(), u("Бета"));
}

namespace {

// Fifty discs of one publisher, listed in the order of their numbers.
std::vector<Disc> fiftyDiscs() {
    std::vector<Disc> discs;
    for (int k = 0; k < 50; ++k)
        discs.push_back(
            {.id = QString::number(k), .rus = QString("Disc %1").arg(k, 2, 10, QChar('0')), .vendor = "Vorive"});
    return discs;
}

} // namespace

void TestNavigation::listKeys_data() {
    QTest::addColumn<int>("from"); // the selected line before the key, -1 for none
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");

    // The list shows 19 whole lines of 14 px: a page moves by 18.
    const auto row = [](const char* name, int from, Qt::Key key, int to) {
        QTest::newRow(name) << from << int(key) << to;
    };
    row("Down with none selected selects the first", -1, Qt::Key_Down, 0);
    row("Up with none selected selects the first", -1, Qt::Key_Up, 0);
    row("Home with none selected", -1, Qt::Key_Home, 0);
    row("End with none selected", -1, Qt::Key_End, 49);
    row("PgDn with none selected ends a page down", -1, Qt::Key_PageDown, 18);
    row("PgUp with none selected", -1, Qt::Key_PageUp, 0);
    row("Down", 5, Qt::Key_Down, 6);
    row("Up", 5, Qt::Key_Up, 4);
    row("Up on the first line stays", 0, Qt::Key_Up, 0);
    row("Down on the last line stays", 49, Qt::Key_Down, 49);
    row("Home", 30, Qt::Key_Home, 0);
    row("End", 5, Qt::Key_End, 49);
    row("PgDn", 5, Qt::Key_PageDown, 23);
    row("PgDn stops at the last line", 40, Qt::Key_PageDown, 49);
    row("PgUp", 30, Qt::Key_PageUp, 12);
    row("PgUp stops at the first line", 5, Qt::Key_PageUp, 0);
}

// Each key moves the current line, selects it and shows its disc, as a list box does.
void TestNavigation::listKeys() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);

    Session session(fiftyDiscs());
    QAbstractItemView* list = session.results();
    list->setFocus();
    if (from >= 0) {
        list->setCurrentIndex(list->model()->index(from, 0));
        list->scrollTo(list->currentIndex());
    }
    press(Qt::Key(key));
    QCOMPARE(session.selectedLine(), to);
    QCOMPARE(list->currentIndex().row(), to);
    QCOMPARE(session.shop.find<CaptionLabel>("RFullNLabel")->text(), QString("Disc %1").arg(to, 2, 10, QChar('0')));
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
}

// Ctrl+click on the selected line keeps it selected: the quick view and Enter stay with it.
void TestNavigation::ctrlClickKeepsTheSelection() {
    Session session;
    QAbstractItemView* list = session.results();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, lineCentre(list, 1));
    QCOMPARE(session.selectedLine(), 1);
    press(Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(session.selectedLine(), 1);
    QCOMPARE(session.shop.find<CaptionLabel>("RFullNLabel")->text(), u("Бета"));
    press(Qt::Key_Return);
    QCOMPARE(session.title(), u("Бета"));
}

// With the focus, a frame in the window text's colour marks the line the first key goes to: the
// first line while none is selected, the selected one afterwards; without the focus, none.
void TestNavigation::focusMarksTheLineTheFirstKeyGoesTo() {
    Session session;
    QAbstractItemView* list = session.results();
    const QRgb mark = qRgb(0, 0, 0);
    const auto markedPixels = [&](int line) {
        const QImage shown = list->viewport()->grab().toImage();
        const int top = list->visualRect(list->model()->index(line, 0)).top();
        int count = 0;
        for (int x = 0; x < 100; ++x)
            count += shown.pixel(x, top) == mark ? 1 : 0;
        return count;
    };
    QCOMPARE(markedPixels(0), 0);
    list->setFocus();
    QVERIFY(markedPixels(0) > 20);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(markedPixels(0), 0);
    QVERIFY(markedPixels(1) > 20);
    session.search()->setFocus();
    QCOMPARE(markedPixels(1), 0);
}

// F3 with the page open moves the focus under it; typing there reruns the filter, and the page
// changes to the run's first result while staying open.
void TestNavigation::f3UnderTheOpenPageAndTypingReruns() {
    Session session;
    session.results()->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(session.title(), u("Альфа"));
    press(Qt::Key_F3);
    QCOMPARE(QApplication::focusWidget(), session.search());
    typeText(session.search(), u("гам"));
    QCOMPARE(lineTexts(session.results()), QStringList{u("Гамма")});
    QVERIFY(session.details()->isVisible());
    QCOMPARE(session.title(), u("Гамма"));
}

// Identifiers 12 and 012 share a numeric value, yet each line, the Enter key and a run of the
// filter show the line's own record.
void TestNavigation::eachLineShowsItsOwnRecord() {
    Session session({{.id = "12", .rus = u("Альфа"), .vendor = "Vorive"},
                     {.id = "012", .rus = u("Бета"), .vendor = "Vorive"},
                     {.id = "x", .rus = u("Гамма"), .vendor = "Vorive"},
                     {.id = "y", .rus = u("Дельта"), .vendor = "Vorive"}});
    const auto click = [&](int line) {
        QTest::mouseClick(session.results()->viewport(), Qt::LeftButton, {}, lineCentre(session.results(), line));
        return session.shop.find<CaptionLabel>("IDLbl2")->text();
    };
    QCOMPARE(click(1), u("ID на складе: 012"));
    QCOMPARE(click(0), u("ID на складе: 12"));
    QCOMPARE(click(3), u("ID на складе: y"));
    QCOMPARE(click(2), u("ID на складе: x"));
    press(Qt::Key_Return);
    QCOMPARE(session.title(), u("Гамма"));
    press(Qt::Key_Escape);
    typeText(session.search(), u("бет"));
    QCOMPARE(session.shop.find<CaptionLabel>("IDLbl")->text(), QString("012"));
}

// The list keeps a picture of each line it drew. After each thing a person does, the list must
// look exactly as the style draws its lines afresh: a picture kept past a change of its line's
// text, selection or focus would show here.
void TestNavigation::linesLookAsTheStyleDrawsThem_data() {
    QTest::addColumn<int>("actions"); // how many of the actions below are taken, in order
    QTest::newRow("as opened") << 0;
    QTest::newRow("a line clicked") << 1;
    QTest::newRow("the focus in the search field") << 2;
    QTest::newRow("a search that changes the lines") << 3;
    QTest::newRow("the first line clicked again") << 4;
}

void TestNavigation::linesLookAsTheStyleDrawsThem() {
    QFETCH(int, actions);
    Session session;
    QAbstractItemView* list = session.results();
    const std::function<void()> steps[] = {
        [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, 1)); },
        [&] { QTest::mouseClick(session.search(), Qt::LeftButton); },
        [&] { typeText(session.search(), u("ль")); },
        [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, 0)); },
    };
    for (int k = 0; k < actions; ++k)
        steps[k]();
    QVERIFY(list->model()->rowCount() > 1);

    // Twice each: the second paint is the one made from kept pictures.
    list->viewport()->grab();
    const QImage shown = list->viewport()->grab().toImage();
    QAbstractItemDelegate* own = list->itemDelegate();
    QStyledItemDelegate plain;
    list->setItemDelegate(&plain);
    const QImage drawnAfresh = list->viewport()->grab().toImage();
    list->setItemDelegate(own);
    QCOMPARE(shown, drawnAfresh);
}

void TestNavigation::drag_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QPoint>("at"); // in the element's coordinates
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("moves");

    const auto row = [](const char* name, const char* element, QPoint at, Qt::MouseButton button, bool maximised,
                        bool armed, bool moves) {
        QTest::newRow(name) << QString(element) << at << int(button) << maximised << armed << moves;
    };
    row("left press on the banner", "Image1", {300, 40}, Qt::LeftButton, false, true, true);
    row("right press arms but moves nothing", "Image1", {300, 40}, Qt::RightButton, false, true, false);
    row("the short description drags", "ShDescLabel", {7, 9}, Qt::LeftButton, false, true, true);
    row("a bare strip of the details page", "Panel1", {2, 300}, Qt::LeftButton, false, true, true);
    row("the window's own right column", "Form1", {799, 300}, Qt::LeftButton, false, true, true);
    row("the minimise button", "sbMinimize", {8, 8}, Qt::LeftButton, false, false, false);
    row("the close button", "sbClose", {8, 8}, Qt::LeftButton, false, false, false);
    row("a right press on a button", "sbClose", {8, 8}, Qt::RightButton, false, false, false);
    row("a shape of the search page", "Shape9", {10, 200}, Qt::LeftButton, false, false, false);
    row("a maximised window does not arm", "Image1", {300, 40}, Qt::LeftButton, true, false, false);
}

// A press on a drag element arms the drag unless the window is maximised and keeps the press
// point in the element's own coordinates; moves with the left button down carry the window by
// the pointer's travel; the release disarms. Presses elsewhere start nothing.
void TestNavigation::drag() {
    QFETCH(QString, element);
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(bool, maximised);
    QFETCH(bool, armed);
    QFETCH(bool, moves);

    Session session;
    MainWindow& window = session.window();
    if (maximised) {
        window.showMaximized();
        QTRY_COMPARE(window.geometry(), window.screen()->availableGeometry());
    }
    if (element == "Panel1")
        window.toggleDetailsPage();
    QWidget* pressed = element == "Form1" ? static_cast<QWidget*>(&window)
                                          : session.shop.find<QWidget>(element.toLatin1().constData());
    QWindow* surface = window.windowHandle();
    const QPoint start = window.pos();
    const QPoint inWindow = pressed->mapTo(&window, at);
    const auto mouseButton = Qt::MouseButton(button);

    QTest::mousePress(surface, mouseButton, {}, inWindow);
    QCOMPARE(window.dragActive(), armed);
    if (armed)
        QCOMPARE(window.dragOrigin(), at);
    // The pointer travels on the screen; each event gives its place in the window as it stands.
    QPoint pointer = window.pos() + inWindow;
    pointer += QPoint(-30, 20);
    QTest::mouseMove(surface, pointer - window.pos());
    pointer += QPoint(-10, 5);
    QTest::mouseMove(surface, pointer - window.pos());
    const QPoint travelled = window.pos() - start;
    QTest::mouseRelease(surface, mouseButton, {}, pointer - window.pos());
    QCOMPARE(travelled, moves ? QPoint(-40, 25) : QPoint(0, 0));
    QVERIFY(!window.dragActive());
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
}

// At 150 % the pointer moves in thirds of the window's unit: the window follows the pointer's
// whole travel, rounded once, not the sum of rounded steps.
void TestNavigation::dragFollowsFractionalTravel() {
    Session session;
    MainWindow& window = session.window();
    QWidget* banner = session.shop.find<QWidget>("Image1");
    const QPoint start = window.pos();
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 30));
    QPointF pointer = window.mapToGlobal(QPointF(100, 30));
    for (int step = 0; step < 140; ++step) {
        pointer += QPointF(2.0 / 3, 1.0 / 3);
        QMouseEvent move(QEvent::MouseMove, banner->mapFromGlobal(pointer), pointer, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(banner, &move);
    }
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, (pointer - QPointF(window.pos())).toPoint());
    QCOMPARE(window.pos() - start, QPoint(93, 47));
}

// From press to release the pressed element receives every move, also with the pointer over
// another element: the window follows the pointer exactly.
void TestNavigation::pressedElementKeepsThePointer() {
    Session session;
    MainWindow& window = session.window();
    QWindow* surface = window.windowHandle();
    auto* description = session.shop.find<QWidget>("ShDescLabel");
    const QPoint start = window.pos();
    const QPoint inWindow = description->mapTo(&window, QPoint(10, 10));
    QTest::mousePress(surface, Qt::LeftButton, {}, inWindow);
    // Straight down over the result list, which would take the move if it were under the
    // pointer without the press.
    QTest::mouseMove(surface, inWindow + QPoint(0, 250));
    QCOMPARE(window.pos(), start + QPoint(0, 250));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, inWindow);
    QVERIFY(!window.dragActive());
    QTest::mouseMove(surface, inWindow + QPoint(40, 0));
    QCOMPARE(window.pos(), start + QPoint(0, 250));
}

void TestNavigation::rulesPage_data() {
    QTest::addColumn<QString>("how");       // "click", "right click" or "F1"
    QTest::addColumn<bool>("rules");        // whether rules.html lies beside the program
    QTest::addColumn<bool>("viewer");       // whether the desktop has a viewer for it
    QTest::addColumn<bool>("opened");       // whether the page went to the viewer
    QTest::addColumn<bool>("error");        // whether the error box names the page
    QTest::addColumn<QByteArray>("folder"); // the bytes of the program folder's name

    QTest::newRow("a click opens the page") << "click" << true << true << true << false << QByteArray();
    QTest::newRow("F1 opens the page") << "F1" << true << true << true << false << QByteArray();
    QTest::newRow("a right click does nothing") << "right click" << true << true << false << false << QByteArray();
    QTest::newRow("no page: the box says so") << "click" << false << true << false << true << QByteArray();
    QTest::newRow("no viewer: the box says so") << "F1" << true << false << false << true << QByteArray();
    QTest::newRow("a folder named in Windows-1251")
        << "click" << true << true << true << false << cp1251(u("Магазин дисков"));
    QTest::newRow("a folder named in UTF-8") << "F1" << true << true << true << false << u("Магазин %41").toUtf8();
    QTest::newRow("a folder named in neither")
        << "click" << true << true << true << false << QByteArray("\xff\x98#?\x80", 5);
}

// The rules link and F1 hand exactly the rules page beside the program to the desktop; a page
// that cannot be opened brings the error box with the application's title.
void TestNavigation::rulesPage() {
    QFETCH(QString, how);
    QFETCH(bool, rules);
    QFETCH(bool, viewer);
    QFETCH(bool, opened);
    QFETCH(bool, error);
    QFETCH(QByteArray, folder);

    BesideProgram files;
    files.rules = rules;
    files.folder = folder;
    Shop shop(catalogueOf(kDiscs), files);
    shop.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&shop.window()));
    // The offscreen desktop has no viewer of its own.
    if (!viewer)
        QDesktopServices::unsetUrlHandler("file");
    shop.find<QLineEdit>("RNEdit")->setFocus();
    if (how == "F1")
        press(Qt::Key_F1);
    else
        QTest::mouseClick(shop.find<QWidget>("Label15"), how == "click" ? Qt::LeftButton : Qt::RightButton, {},
                          QPoint(5, 5));

    // The URL names the page's exact bytes, whatever the folder's name is made of.
    QCOMPARE(shop.documents().opened.size(), opened ? 1 : 0);
    if (opened) {
        const QUrl url = shop.documents().opened[0];
        QCOMPARE(url.scheme(), QString("file"));
        QCOMPARE(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString(),
                 shop.pathBytes("rules.html"));
    }
    QCOMPARE(shop.boxes().size(), std::size_t(error ? 1 : 0));
    if (error) {
        QCOMPARE(shop.boxes()[0].kind, BoxRequest::Kind::Error);
        QCOMPARE(shop.boxes()[0].title, QString("Tamvelor"));
        QCOMPARE(shop.boxes()[0].text, "Cannot open " + shop.path("rules.html") + ".");
    }
}

// Once the viewer has the page, the catalogue stops staying on top so that the viewer can come
// to the front; when the user comes back to the catalogue it stays on top again.
void TestNavigation::viewerComesToTheFront() {
    Session session;
    QWindow* shown = session.window().windowHandle();
    QVERIFY(shown->flags() & Qt::WindowStaysOnTopHint);
    press(Qt::Key_F1);
    QCOMPARE(session.shop.documents().opened.size(), 1);
    QVERIFY(!(shown->flags() & Qt::WindowStaysOnTopHint));

    QWidget viewer;
    viewer.show();
    QApplication::setActiveWindow(&viewer);
    QVERIFY(!session.window().isActiveWindow());
    QVERIFY(!(shown->flags() & Qt::WindowStaysOnTopHint));
    QApplication::setActiveWindow(&session.window());
    QVERIFY(session.window().isActiveWindow());
    QVERIFY(shown->flags() & Qt::WindowStaysOnTopHint);
}

// The minimise button minimises the window; restored, it stands where it stood.
void TestNavigation::minimise() {
    Session session;
    MainWindow& window = session.window();
    const QPoint place = window.pos();
    QTest::mouseClick(session.shop.find<QWidget>("sbMinimize"), Qt::LeftButton);
    QVERIFY(window.isMinimized());
    window.showNormal();
    QCOMPARE(window.pos(), place);
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
}

// The close button closes the main window, the last one, which ends the program's event loop.
void TestNavigation::closeEndsTheProgram() {
    Session session;
    QTimer::singleShot(0, [&] { QTest::mouseClick(session.shop.find<QWidget>("sbClose"), Qt::LeftButton); });
    // Only a safety net: the loop ends at once when the close ends the program.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!session.window().isVisible());
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
