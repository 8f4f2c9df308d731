// What assistive technology finds in the window: a name and a role for every element that takes
// the focus or a click, the result list as a list of titles with events that name the current
// line, the genres as check boxes, silent blank captions, the details page taking the focus, and
// the count announced after every search. Each case runs in a process of its own: an interface
// that Qt made for an element before the window's own were in place stays for the process.

#include "support/each_case_alone.h"
#include "support/shop.h"

#include "ui/covers/cover_loader.h"
#include "ui/main_window.h"
#include "ui/platform.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace tamvelor;
using namespace tamvelor::test;

namespace {

const std::vector<Disc> kDiscs = {
    {.id = "1", .rus = "Альфа", .eng = "Alpha", .vendor = "Vorive"},
    {.id = "2", .rus = "Бета", .vendor = "Vorive"},
    {.id = "3", .rus = "Гамма", .vendor = "Vorive"},
    {.id = "4", .rus = "Дельта", .vendor = "Other"},
};

// Every interface below `root`, depth first, as assistive technology walks the tree. The lines
// of the lists are left out: they are looked at on their own.
void walk(QAccessibleInterface* root, QList<QAccessibleInterface*>& found) {
    found.push_back(root);
    if (root->role() == QAccessible::List)
        return;
    for (int k = 0; k < root->childCount(); ++k)
        if (QAccessibleInterface* child = root->child(k))
            walk(child, found);
}

QAccessibleInterface* inTree(QWidget* window, const QString& name) {
    QList<QAccessibleInterface*> tree;
    walk(QAccessible::queryAccessibleInterface(window), tree);
    for (QAccessibleInterface* node : tree)
        if (node->object() && node->object()->objectName() == name)
            return node;
    return nullptr;
}

// What the window tells assistive technology, as a screen reader would hear it: the event, and
// the name of the element or line it is about.
struct Heard {
    QAccessible::Event type;
    QString name;
    QAccessible::State changed;
};

QList<Heard>& heardEvents() {
    static QList<Heard> events;
    return events;
}

void hear(QAccessibleEvent* event) {
    QAccessibleInterface* about = event->accessibleInterface();
    QAccessible::State changed;
    if (event->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    heardEvents().push_back({event->type(), about ? about->text(QAccessible::Name) : QString(), changed});
}

// Listens to the window's own accessibility events while it lives (Qt's own, such as a widget
// taking the focus, reach only a real screen reader: tests/screen_reader).
struct Listener {
    Listener() {
        heardEvents().clear();
        Platform::observeAccessibility(hear);
    }
    ~Listener() { Platform::observeAccessibility(nullptr); }
    // The names of the focus events since the last call.
    QStringList focused() {
        QCoreApplication::processEvents();
        QStringList names;
        for (const Heard& heard : std::as_const(heardEvents()))
            if (heard.type == QAccessible::Focus)
                names.push_back(heard.name);
        heardEvents().clear();
        return names;
    }
};

// What the window announces while it lives.
struct Announcements {
    Announcements() {
        Platform::observeAnnouncements([this](const QString& text) { said.push_back(text); });
    }
    ~Announcements() { Platform::observeAnnouncements(nullptr); }
    QStringList said;
};

struct Session {
    explicit Session(const BesideProgram& files = {})
        : shop(catalogueOf(kDiscs), files) {
        shop.window().show();
        if (!QTest::qWaitForWindowActive(&shop.window()))
            throw std::runtime_error("the window did not become active");
    }
    void press(Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            throw std::runtime_error("nothing holds the focus");
        QTest::keyClick(focused, key);
    }
    QString focusName() {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    }
    Shop shop;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void namesAndRoles_data();
    void namesAndRoles();
    void resultListIsAListOfTitles();
    void resultKeysNameTheCurrentLine_data();
    void resultKeysNameTheCurrentLine();
    void genresAreCheckBoxes();
    void publisherBoxIsNamedByItsCaption();
    void blankCaptionsAreSilent();
    void detailsPageTakesTheFocus();
    void tabWalksWhatIsShown();
    void linksAndButtonsAnswerKeys();
    void countChangesAreAnnounced();
    void focusMarksStandOut_data();
    void focusMarksStandOut();
    void pictureIsAnImageNamedByTheTitle_data();
    void pictureIsAnImageNamedByTheTitle();
};

void TestAccessibility::namesAndRoles_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("focusable");

    const auto row = [](const char* element, QAccessible::Role role, const char* name, const char* description,
                        bool focusable) {
        QTest::newRow(element) << QString(element) << int(role) << u(name) << u(description) << focusable;
    };
    row("Form1", QAccessible::Window, "Tamvelor", "Каталог дисков", false);
    row("sbMinimize", QAccessible::Button, "Свернуть", "Свернуть окно каталога", true);
    row("sbClose", QAccessible::Button, "Закрыть", "Закрыть каталог", true);
    row("RNEdit", QAccessible::EditableText, "Поиск", "Текст в названии, описании или у разработчика", true);
    row("VendCB", QAccessible::ComboBox, "Издатель", "Выберите издателя из списка или введите его название", true);
    row("ChLB1", QAccessible::List, "Жанры", "Отмеченные жанры", true);
    row("LB1", QAccessible::List, "Результаты поиска", "Найдено дисков: 3", true);
    row("Label15", QAccessible::Link, "Правила заказа", "Открыть правила заказа (F1)", true);
    row("Label13", QAccessible::Link, "Главное меню", "Вернуться к поиску", true);
    row("RNLabel", QAccessible::Link, "Альфа (Alpha)", "Вернуться к поиску", true);
    row("LoDescRE", QAccessible::EditableText, "Описание игры", "", true);
    row("SysReqRE", QAccessible::EditableText, "Системные требования", "", true);
    row("Label16", QAccessible::StaticText, "Результаты поиска", "", false);
    row("Label2", QAccessible::StaticText, "Издатель", "", false);
}

// Each element is reached by walking the window's tree, with its Russian name and its role, in a
// process where nothing else has made an interface for it; the publisher box keeps its name
// whatever is typed into it.
void TestAccessibility::namesAndRoles() {
    QFETCH(QString, element);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, focusable);

    Session session;
    session.shop.window().showRecord(0);
    session.shop.find<QComboBox>("VendCB")->lineEdit()->clear();
    typeText(session.shop.find<QWidget>("VendCB"), "Vorive");

    QAccessibleInterface* found = element == "Form1" ? QAccessible::queryAccessibleInterface(&session.shop.window())
                                                     : inTree(&session.shop.window(), element);
    QVERIFY2(found, "not in the accessibility tree");
    QCOMPARE(int(found->role()), role);
    QCOMPARE(found->text(QAccessible::Name), name);
    QCOMPARE(found->text(QAccessible::Description), description);
    QCOMPARE(bool(found->state().focusable), focusable);
    QVERIFY(!found->state().invisible || !found->object()->property("visible").toBool());
    if (role == QAccessible::Link || role == QAccessible::Button) {
        QAccessibleActionInterface* actions = found->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

// The result list's items are its lines, named by their titles, with the selection and the focus.
void TestAccessibility::resultListIsAListOfTitles() {
    Session session;
    auto* list = session.shop.find<QAbstractItemView>("LB1");
    QAccessibleInterface* presented = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(presented->childCount(), 3);
    QStringList names;
    for (int k = 0; k < presented->childCount(); ++k) {
        QCOMPARE(presented->child(k)->role(), QAccessible::ListItem);
        QCOMPARE(presented->indexOfChild(presented->child(k)), k);
        names.push_back(presented->child(k)->text(QAccessible::Name));
    }
    QCOMPARE(names, QStringList({u("Альфа"), u("Бета"), u("Гамма")}));

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QAccessibleInterface* focused = presented->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), u("Бета"));
    QVERIFY(focused->state().selected && focused->state().focused);
    QCOMPARE(presented->childAt(focused->rect().center().x(), focused->rect().center().y()), focused);

    // New lines, new items: nothing of the old lines is said again.
    typeText(session.shop.find<QLineEdit>("RNEdit"), u("гам"));
    QCOMPARE(presented->childCount(), 1);
    QCOMPARE(presented->child(0)->text(QAccessible::Name), u("Гамма"));
    QCOMPARE(presented->child(1), nullptr);
    QVERIFY(!focused->isValid());
}

void TestAccessibility::resultKeysNameTheCurrentLine_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("heard"); // the focus events' names, one per key

    QTest::newRow("Down, Down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << QStringList{u("Альфа"), u("Бета")};
    QTest::newRow("End, Up") << QList<int>{Qt::Key_End, Qt::Key_Up} << QStringList{u("Гамма"), u("Бета")};
    QTest::newRow("PgDn, PgUp") << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << QStringList{u("Гамма"), u("Альфа")};
    QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << QStringList{u("Гамма"), u("Альфа")};
}

// Every key that moves in the result list is followed by one focus event, about the line it went
// to: never about the list's corner or a header.
void TestAccessibility::resultKeysNameTheCurrentLine() {
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, heard);

    Session session;
    auto* list = session.shop.find<QAbstractItemView>("LB1");
    list->setFocus();
    Listener listener;
    listener.focused();
    QStringList names;
    for (int key : keys) {
        QTest::keyClick(list, Qt::Key(key));
        const QStringList said = listener.focused();
        QVERIFY2(!said.isEmpty(), "no focus event");
        names.push_back(said.last());
    }
    QCOMPARE(names, heard);
}

// The genres are check boxes, ticked or not; Space ticks and unticks the current one and says so
// with a state change about that genre, "ВСЕ ЖАНРЫ" included.
void TestAccessibility::genresAreCheckBoxes() {
    Session session;
    auto* genres = session.shop.find<QListWidget>("ChLB1");
    QAccessibleInterface* presented = QAccessible::queryAccessibleInterface(genres);
    QCOMPARE(presented->childCount(), genres->count());
    QAccessibleInterface* all = presented->child(0);
    QCOMPARE(all->role(), QAccessible::CheckBox);
    QCOMPARE(all->text(QAccessible::Name), u("ВСЕ ЖАНРЫ"));
    QVERIFY(all->state().checkable && all->state().checked);
    QAccessibleInterface* second = presented->child(1);
    QVERIFY(second->state().checkable && !second->state().checked);

    genres->setFocus();
    QTest::keyClick(genres, Qt::Key_Home);
    Listener listener;
    QTest::keyClick(genres, Qt::Key_Space);
    QVERIFY(!all->state().checked);
    QTest::keyClick(genres, Qt::Key_Space);
    QVERIFY(all->state().checked);
    QStringList changes;
    for (const Heard& heard : std::as_const(heardEvents()))
        if (heard.type == QAccessible::StateChanged && heard.changed.checked)
            changes.push_back(heard.name);
    QCOMPARE(changes, QStringList({u("ВСЕ ЖАНРЫ"), u("ВСЕ ЖАНРЫ")}));
}

// The caption "Издатель" is the box's label, which names it; its value is the text in it.
void TestAccessibility::publisherBoxIsNamedByItsCaption() {
    Session session;
    auto* box = session.shop.find<QComboBox>("VendCB");
    QCOMPARE(session.shop.find<QLabel>("Label2")->buddy(), box);
    QAccessibleInterface* presented = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(presented->text(QAccessible::Name), u("Издатель"));
    QCOMPARE(presented->text(QAccessible::Value), u("Выберите издателя"));
    const auto labels = presented->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first().first->text(QAccessible::Name), u("Издатель"));
    box->lineEdit()->clear();
    typeText(box, "Vorive");
    QCOMPARE(presented->text(QAccessible::Name), u("Издатель"));
    QCOMPARE(presented->text(QAccessible::Value), QString("Vorive"));
}

// A caption the program cleared holds a single blank: it has no name and is hidden, not read as " ".
void TestAccessibility::blankCaptionsAreSilent() {
    Session session;
    for (const char* name : {"RFullNLabel", "ShDescLabel", "PriceLbl2", "IDLbl2"}) {
        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(session.shop.find<QWidget>(name));
        QCOMPARE(caption->text(QAccessible::Name), QString());
        QVERIFY(caption->state().invisible);
    }
    session.shop.window().showRecord(1);
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(session.shop.find<QWidget>("RFullNLabel"));
    QCOMPARE(title->text(QAccessible::Name), u("Бета"));
    QVERIFY(!title->state().invisible);
}

// Enter moves the focus onto the opened page's title; the covered search page is hidden from
// assistive technology and leaves the Tab order; Esc brings the focus back to the result line,
// which is said again.
void TestAccessibility::detailsPageTakesTheFocus() {
    Session session;
    auto* list = session.shop.find<QAbstractItemView>("LB1");
    list->setFocus();
    session.press(Qt::Key_Down);
    session.press(Qt::Key_Down);
    Listener listener;
    listener.focused();
    session.press(Qt::Key_Return);
    QCOMPARE(session.focusName(), QString("RNLabel"));
    QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name), u("Бета"));
    QAccessibleInterface* searchPage = QAccessible::queryAccessibleInterface(session.shop.find<QWidget>("Panel2"));
    QVERIFY(searchPage->state().invisible);
    QCOMPARE(searchPage->childCount(), 0);
    QVERIFY(!inTree(&session.shop.window(), "RNEdit"));
    QVERIFY(inTree(&session.shop.window(), "LoDescRE"));
    for (const char* covered : {"LB1", "ChLB1", "VendCB", "Label15", "GnrCntLbl"})
        QVERIFY2(QAccessible::queryAccessibleInterface(session.shop.find<QWidget>(covered))->state().invisible,
                 covered);
    QVERIFY(QAccessible::queryAccessibleInterface(list)->child(1)->state().invisible);

    session.press(Qt::Key_Escape);
    QCOMPARE(session.focusName(), QString("LB1"));
    QVERIFY(!searchPage->state().invisible);
    QVERIFY(inTree(&session.shop.window(), "RNEdit"));
    QVERIFY(!QAccessible::queryAccessibleInterface(list)->state().invisible);
    QCOMPARE(listener.focused(), QStringList{u("Бета")});
}

// Tab walks the page that is shown and the two buttons, round and round; Shift+Tab walks back.
void TestAccessibility::tabWalksWhatIsShown() {
    Session session;
    const auto walkTab = [&](Qt::Key key, int steps) {
        QStringList visited;
        for (int k = 0; k < steps; ++k) {
            session.press(key);
            visited.push_back(session.focusName());
        }
        return visited;
    };
    QCOMPARE(session.focusName(), QString("RNEdit"));
    QCOMPARE(walkTab(Qt::Key_Tab, 7),
             QStringList({"ChLB1", "LB1", "VendCB", "Label15", "sbMinimize", "sbClose", "RNEdit"}));
    QCOMPARE(walkTab(Qt::Key_Backtab, 2), QStringList({"sbClose", "sbMinimize"}));

    session.shop.find<QWidget>("LB1")->setFocus();
    session.press(Qt::Key_Return);
    QCOMPARE(session.focusName(), QString("RNLabel"));
    QCOMPARE(walkTab(Qt::Key_Tab, 6),
             QStringList({"Label13", "LoDescRE", "SysReqRE", "sbMinimize", "sbClose", "RNLabel"}));
    // F3 reaches the search edit beneath the open page; Tab from there goes back onto the page.
    session.press(Qt::Key_F3);
    QCOMPARE(session.focusName(), QString("RNEdit"));
    QVERIFY(!QAccessible::queryAccessibleInterface(session.shop.find<QWidget>("Panel2"))->state().invisible);
    QCOMPARE(walkTab(Qt::Key_Tab, 1), QStringList({"RNLabel"}));
    QVERIFY(QAccessible::queryAccessibleInterface(session.shop.find<QWidget>("Panel2"))->state().invisible);
}

// The links answer Enter as a click; the buttons answer Enter and Space; Esc on the open page's
// links closes it, as in the text boxes.
void TestAccessibility::linksAndButtonsAnswerKeys() {
    Session session;
    session.shop.find<QWidget>("LB1")->setFocus();
    session.press(Qt::Key_Return);
    QVERIFY(session.shop.window().detailsShown());
    session.press(Qt::Key_Return); // on the title
    QVERIFY(!session.shop.window().detailsShown());
    QCOMPARE(session.focusName(), QString("LB1"));

    session.press(Qt::Key_Return);
    session.press(Qt::Key_Tab);
    QCOMPARE(session.focusName(), QString("Label13"));
    session.press(Qt::Key_Escape);
    QVERIFY(!session.shop.window().detailsShown());
    QCOMPARE(session.focusName(), QString("LB1"));

    session.shop.find<QWidget>("Label15")->setFocus();
    session.press(Qt::Key_Return);
    QCOMPARE(session.shop.documents().opened.size(), 1);

    session.shop.find<QWidget>("sbMinimize")->setFocus();
    session.press(Qt::Key_Space);
    QTRY_VERIFY(session.shop.window().isMinimized());
}

// Each filter run announces the new count, once: after typing, a publisher typed or chosen and a
// genre ticked.
void TestAccessibility::countChangesAreAnnounced() {
    Session session;
    Announcements announcements;
    typeText(session.shop.find<QLineEdit>("RNEdit"), u("а"));
    typeText(session.shop.find<QLineEdit>("RNEdit"), u("л"));
    QCOMPARE(announcements.said, QStringList({u("Найдено дисков: 4"), u("Найдено дисков: 1")}));

    announcements.said.clear();
    auto* box = session.shop.find<QComboBox>("VendCB");
    box->lineEdit()->clear();
    typeText(box, "O");
    QCOMPARE(announcements.said, QStringList({u("Найдено дисков: 1")}));

    announcements.said.clear();
    auto* genres = session.shop.find<QListWidget>("ChLB1");
    QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, checkBoxCentre(genres, 0));
    QCOMPARE(announcements.said, QStringList({u("Найдено дисков: 0")}));
}

void TestAccessibility::focusMarksStandOut_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("details"); // on the details page
    for (const char* name : {"RNEdit", "ChLB1", "LB1", "VendCB", "Label15", "sbMinimize", "sbClose"})
        QTest::newRow(name) << QString(name) << false;
    for (const char* name : {"RNLabel", "Label13", "LoDescRE", "SysReqRE"})
        QTest::newRow(name) << QString(name) << true;
}

namespace {

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Every control that takes the focus from the keyboard shows a ring around it that stands out at
// least 3 : 1 from the pixels on either side of it, and only while it has the focus.
void TestAccessibility::focusMarksStandOut() {
    QFETCH(QString, element);
    QFETCH(bool, details);

    Session session;
    MainWindow& window = session.shop.window();
    if (details) {
        session.shop.find<QWidget>("LB1")->setFocus();
        session.press(Qt::Key_Return);
    }
    window.setFocus();
    QCoreApplication::processEvents();
    const QImage before = window.grab().toImage();
    QWidget* control = session.shop.find<QWidget>(element.toLatin1().constData());
    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    auto* mark = session.shop.find<QWidget>("focusMark");
    QVERIFY(mark->isVisible());
    const QRect ring(mark->mapTo(&window, QPoint(0, 0)), mark->size());
    QVERIFY(ring.contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size())));
    const QImage shown = window.grab().toImage();
    const QRect inWindow = ring.intersected(QRect(QPoint(1, 1), window.size() - QSize(2, 2)));

    // Along the four sides, away from the corners: each of the ring's two pixel rows or columns
    // against its neighbour outside and inside.
    double weakest = 100;
    const auto compare = [&](QPoint ringPixel, QPoint neighbour) {
        weakest = std::min(weakest, contrast(shown.pixel(ringPixel), shown.pixel(neighbour)));
    };
    for (int x = inWindow.left() + 4; x <= inWindow.right() - 4; ++x) {
        if (ring.top() == inWindow.top()) {
            compare({x, ring.top()}, {x, ring.top() - 1});
            compare({x, ring.top() + 1}, {x, ring.top() + 2});
        }
        if (ring.bottom() == inWindow.bottom()) {
            compare({x, ring.bottom()}, {x, ring.bottom() + 1});
            compare({x, ring.bottom() - 1}, {x, ring.bottom() - 2});
        }
    }
    for (int y = inWindow.top() + 4; y <= inWindow.bottom() - 4; ++y) {
        compare({ring.left(), y}, {ring.left() - 1, y});
        compare({ring.left() + 1, y}, {ring.left() + 2, y});
        compare({ring.right(), y}, {ring.right() + 1, y});
        compare({ring.right() - 1, y}, {ring.right() - 2, y});
    }
    QVERIFY2(weakest >= 3.0, qPrintable(QString("weakest contrast %1 : 1").arg(weakest)));

    // Elsewhere nothing changed but what the focus itself changes inside the control.
    int changedOutside = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!ring.contains(x, y) && shown.pixel(x, y) != before.pixel(x, y))
                ++changedOutside;
    QCOMPARE(changedOutside, 0);
}

void TestAccessibility::pictureIsAnImageNamedByTheTitle_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("details");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("name"); // empty: not in the tree

    QTest::newRow("beside the summary") << true << 0 << false << "CoverPic" << u("Обложка: Альфа");
    QTest::newRow("on the details page") << true << 0 << true << "DetailsCoverPic" << u("Обложка: Альфа (Alpha)");
    QTest::newRow("disc without a picture") << true << 1 << false << "CoverPic" << QString();
    QTest::newRow("details of a disc without a picture") << true << 1 << true << "DetailsCoverPic" << QString();
    QTest::newRow("no covers folder") << false << 0 << false << "CoverPic" << QString();
}

// A disc's picture is an image named "Обложка: " and the title shown beside it; where there is no
// picture to show, the tree holds nothing for it.
void TestAccessibility::pictureIsAnImageNamedByTheTitle() {
    QFETCH(bool, folder);
    QFETCH(int, line);
    QFETCH(bool, details);
    QFETCH(QString, element);
    QFETCH(QString, name);

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(60, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(&buffer, "jpeg"));
    BesideProgram files;
    if (folder)
        files.covers = {{"1.jpg", jpeg}};
    Session session(files);
    auto* loader = session.shop.window().findChild<CoverLoader*>();
    QVERIFY(loader);
    QSignalSpy delivered(loader, &CoverLoader::delivered);
    auto* list = session.shop.find<QAbstractItemView>("LB1");
    list->setFocus();
    for (int k = 0; k <= line; ++k)
        QTest::keyClick(list, Qt::Key_Down);
    if (details)
        QTest::keyClick(list, Qt::Key_Return);
    if (folder)
        QTRY_VERIFY(!delivered.isEmpty() && delivered.last().at(0).value<CoverLoader::Place>() ==
                                                (details ? CoverLoader::Details : CoverLoader::Summary));
    QCoreApplication::processEvents();

    QAccessibleInterface* found = inTree(&session.shop.window(), element);
    if (name.isEmpty()) {
        QVERIFY2(!found, "a picture that is not shown is in the tree");
        return;
    }
    QVERIFY2(found, "not in the accessibility tree");
    QCOMPARE(found->role(), QAccessible::Graphic);
    QCOMPARE(found->text(QAccessible::Name), name);
    QVERIFY(!found->state().invisible);
    QAccessibleImageInterface* image = found->imageInterface();
    QVERIFY(image);
    QCOMPARE(image->imageDescription(), name);
    QVERIFY(found->rect().isValid());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestAccessibility test;
    return runEachCaseAlone(test, argc, argv);
}

#include "tst_accessibility.moc"
