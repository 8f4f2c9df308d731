// What assistive technology finds in the window: a name and a role for every element that takes
// the focus or a click, the result list as a list of titles, silent blank captions and the count
// announced after every search.

#include "support/shop.h"

#include "ui/platform.h"
#include "ui/umain.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace tamvelor;
using namespace tamvelor::test;

namespace {

const std::vector<Disc> kDiscs = {
    {.id = "1", .rus = "Альфа", .vendor = "Vorive"},
    {.id = "2", .rus = "Бета", .vendor = "Vorive"},
    {.id = "3", .rus = "Гамма", .vendor = "Vorive"},
};

// Every interface below `root`, depth first, as assistive technology walks the tree. The lines
// of the result list are left out: they are looked at on their own.
void walk(QAccessibleInterface* root, QList<QAccessibleInterface*>& found) {
    found.push_back(root);
    if (root->role() == QAccessible::List && root->object() && root->object()->objectName() == "LB1")
        return;
    for (int k = 0; k < root->childCount(); ++k)
        if (QAccessibleInterface* child = root->child(k))
            walk(child, found);
}

// What the window announces while it lives.
struct Announcements {
    Announcements() {
        Platform::observeAnnouncements([this](const QString& text) { said.push_back(text); });
    }
    ~Announcements() { Platform::observeAnnouncements(nullptr); }
    QStringList said;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void namesAndRoles_data();
    void namesAndRoles();
    void resultListIsAListOfTitles();
    void blankCaptionsAreSilent();
    void countChangesAreAnnounced();
};

void TestAccessibility::namesAndRoles_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const auto row = [](const char* element, QAccessible::Role role, const char* name, const char* description) {
        QTest::newRow(element) << QString(element) << int(role) << u(name) << u(description);
    };
    row("sbMinimize", QAccessible::Button, "Свернуть", "Свернуть окно каталога");
    row("sbClose", QAccessible::Button, "Закрыть", "Закрыть каталог");
    row("RNEdit", QAccessible::EditableText, "Поиск", "Текст в названии, описании или у разработчика");
    row("VendCB", QAccessible::ComboBox, "Издатель", "Выберите издателя из списка или введите его название");
    row("ChLB1", QAccessible::List, "Жанры", "Отмеченные жанры");
    row("LB1", QAccessible::List, "Результаты поиска", "Найдено дисков: 3");
    row("Label15", QAccessible::Link, "Правила заказа", "Открыть правила заказа (F1)");
    row("Label13", QAccessible::Link, "Главное меню", "Вернуться к поиску");
    row("RNLabel", QAccessible::StaticText, "Альфа", "Вернуться к поиску");
    row("LoDescRE", QAccessible::EditableText, "Описание игры", "");
    row("SysReqRE", QAccessible::EditableText, "Системные требования", "");
    row("Label16", QAccessible::StaticText, "Результаты поиска", "");
}

// Each element is reached by walking the window's tree, with its Russian name and its role; the
// publisher box keeps its name whatever is typed into it.
void TestAccessibility::namesAndRoles() {
    QFETCH(QString, element);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    Shop shop(catalogueOf(kDiscs));
    shop.window().show();
    shop.window().ShowRecord(0);
    shop.find<QComboBox>("VendCB")->lineEdit()->clear();
    typeText(shop.find<QWidget>("VendCB"), "Vorive");

    QList<QAccessibleInterface*> tree;
    walk(QAccessible::queryAccessibleInterface(&shop.window()), tree);
    QAccessibleInterface* found = nullptr;
    for (QAccessibleInterface* node : tree)
        if (node->object() && node->object()->objectName() == element)
            found = node;
    QVERIFY2(found, "not in the accessibility tree");
    QCOMPARE(int(found->role()), role);
    QCOMPARE(found->text(QAccessible::Name), name);
    QCOMPARE(found->text(QAccessible::Description), description);
    QVERIFY(!found->state().invisible || !found->object()->property("visible").toBool());
}

// The result list's items are its lines, named by their titles, with the selection and the focus.
void TestAccessibility::resultListIsAListOfTitles() {
    Shop shop(catalogueOf(kDiscs));
    shop.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&shop.window()));
    auto* list = shop.find<QAbstractItemView>("LB1");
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
    typeText(shop.find<QLineEdit>("RNEdit"), u("гам"));
    QCOMPARE(presented->childCount(), 1);
    QCOMPARE(presented->child(0)->text(QAccessible::Name), u("Гамма"));
    QCOMPARE(presented->child(1), nullptr);
}

// A caption the program cleared holds a single blank: it has no name and is hidden, not read as " ".
void TestAccessibility::blankCaptionsAreSilent() {
    Shop shop(catalogueOf(kDiscs));
    shop.window().show();
    for (const char* name : {"RFullNLabel", "ShDescLabel", "PriceLbl2", "IDLbl2"}) {
        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(shop.find<QWidget>(name));
        QCOMPARE(caption->text(QAccessible::Name), QString());
        QVERIFY(caption->state().invisible);
    }
    shop.window().ShowRecord(1);
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(shop.find<QWidget>("RFullNLabel"));
    QCOMPARE(title->text(QAccessible::Name), u("Бета"));
    QVERIFY(!title->state().invisible);
}

// Each filter run announces the new count from the count caption.
void TestAccessibility::countChangesAreAnnounced() {
    Shop shop(catalogueOf(kDiscs));
    shop.window().show();
    Announcements announcements;
    typeText(shop.find<QLineEdit>("RNEdit"), u("а"));
    typeText(shop.find<QLineEdit>("RNEdit"), u("л"));
    QCOMPARE(announcements.said, QStringList({u("Найдено дисков: 3"), u("Найдено дисков: 1")}));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
