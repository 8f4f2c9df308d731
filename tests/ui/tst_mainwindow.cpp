// The main window as it stands after its creation sequence: its shape, every element of its
// definition, the hit rule, the first state, the search controls feeding the filter, the
// vocabulary files and the failure rule.

#include "support/shop.h"

#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/genre_check_list.h"
#include "ui/widgets/glyph_button.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/shape_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace tamvelor;
using namespace tamvelor::test;

namespace {

// QColor::name() gives #rrggbb in lower case and drops the alpha, so expected colours in the
// tables must be written in lower case too.
QString colour(const QColor& c) {
    return c.name();
}

// The family goes through QFontInfo, so what is read back is the font really in use. On a machine
// without Arial both this and the expected text name the same substitute. pixelSize() is -1 for a
// font set in points, so a widget that takes its size that way would not match a row.
QString fontLook(const QWidget* widget) {
    const QFont font = widget->font();
    return QString("%1 %2 %3")
        .arg(QFontInfo(font).family())
        .arg(font.pixelSize())
        .arg(font.bold() ? "bold" : "regular");
}

// An element's look in the words of the window definition, read back from the widget.
QString look(QWidget* widget) {
    // Each cast gives null for another class, so the first branch that fits decides the form of
    // the text. The expected strings in elements_data() follow these forms word for word, spaces
    // included.
    const QPalette palette = widget->palette();
    if (auto* shape = qobject_cast<ShapeWidget*>(widget))
        return QString("fill %1 outline %2 %3")
            .arg(colour(shape->fill()), colour(shape->outline()))
            .arg(shape->outlineWidth());
    if (auto* label = qobject_cast<CaptionLabel*>(widget)) {
        QString text = fontLook(label) + " " + colour(palette.color(QPalette::WindowText));
        // autoFillBackground() is what separates an opaque caption from a transparent one. The
        // palette's Window colour is reported just for the opaque kind, since a transparent
        // caption does not paint it.
        text += label->autoFillBackground() ? " on " + colour(palette.color(QPalette::Window)) : " transparent";
        text += label->isAutoSized() ? " auto" : " fixed";
        // The word is added for the pointing hand alone; any other cursor leaves the text as it
        // is, so a plain caption that gained the hand would fail its row.
        if (label->cursor().shape() == Qt::PointingHandCursor)
            text += " hand";
        return text;
    }
    if (auto* image = qobject_cast<PictureWidget*>(widget))
        return QString("picture %1x%2").arg(image->picture().width()).arg(image->picture().height());
    if (auto* button = qobject_cast<GlyphButton*>(widget))
        return QString("glyph %1x%2").arg(button->glyph().width()).arg(button->glyph().height());
    // Editors and lists paint with the Text and Base roles, not with WindowText and Window as
    // labels do, so their colours are read from those roles.
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
        qobject_cast<QTextEdit*>(widget) || qobject_cast<QComboBox*>(widget))
        return fontLook(widget) + " " + colour(palette.color(QPalette::Text)) + " on " +
               colour(palette.color(QPalette::Base));
    // Whatever no branch above recognised is described as a panel by its Window colour, without a
    // font.
    return "panel " + colour(palette.color(QPalette::Window));
}

// Returns the text a widget shows, or a null string when it is of a kind that holds none. Null
// differs from empty here: an empty edit gives an empty, non-null string.
QString textOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->currentText();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return text->toPlainText();
    return {};
}

// The values are chosen so that each filter has its own answer. "Vorive" and "VORIVE Group" differ
// in case and length, so one publisher text must find 101 and 103. "Гонки" stands alone in 101 and
// second in a list in 103. "ет" occurs in "Бета" alone.
const std::vector<Disc> kFourDiscs = {
    {.id = "101", .rus = "Альфа", .eng = "Alpha", .genre = "Гонки", .vendor = "Vorive"},
    {.id = "102", .rus = "Бета", .genre = "Стратегия", .vendor = "Бука Media"},
    {.id = "103", .rus = "Гамма", .genre = "Квест, Гонки", .vendor = "VORIVE Group"},
    {.id = "104", .rus = "Дельта", .genre = "Аркады", .vendor = "Другой"},
};

} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds each slot the rows of
// its namesake ending in _data. Tests that need a window build their own Shop, so no check state,
// text or selection carries over from one row to the next.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void windowShape();
    void firstPosition_data();
    void firstPosition();
    void firstShowCentresOnTheScreen();
    void elements_data();
    void elements();
    void captionsFitTheirText();
    void anchorsFollowTheClientArea();
    void hitRule_data();
    void hitRule();
    void firstState();
    void userChangesRunTheFilter_data();
    void userChangesRunTheFilter();
    void programSetStatesRaiseNothing();
    void unencodableTextMatchesNothing();
    void resultListReplacedWhole();
    void vocabularyFilesBesideTheProgram();
    void unreadableGenreFileSkipsTheLaterSteps();
    void publisherItemsKeepTheirBytes_data();
    void publisherItemsKeepTheirBytes();
};

// Frameless, always on top, 800 × 600 with a 640 × 480 minimum, white, titled and with its icon.
void TestMainWindow::windowShape() {
    // The window is never shown in this test, so the values below must already hold once the
    // creation sequence has ended.
    Shop shop(catalogueOf(kFourDiscs));
    MainWindow& window = shop.window();
    QCOMPARE(window.objectName(), QString("Form1"));
    QVERIFY(window.isWindow());
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(window.size(), QSize(800, 600));
    QCOMPARE(window.minimumSize(), QSize(640, 480));
    // A maximum above the starting width shows that the window can still grow and was not given a
    // fixed size.
    QVERIFY(window.maximumSize().width() > 800);
    QCOMPARE(window.windowTitle(), QString("Tamvelor"));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(window.autoFillBackground());
    QVERIFY(!window.windowIcon().isNull());
    // Child widgets without a font of their own inherit this one, so a change here can also alter
    // looks listed in elements_data().
    QCOMPARE(window.font().pixelSize(), 11);
    QVERIFY(window.font().bold());
    QVERIFY(shop.boxes().empty());
}

// Expected values are half of the difference between screen and window on each axis. Full HD gives
// (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
void TestMainWindow::firstPosition_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("full HD") << QSize(1920, 1080) << QSize(800, 600) << QPoint(560, 240);
    // The halves are 567 / 2 = 283.5 and 169 / 2 = 84.5, which become 283 and 84.
    QTest::newRow("odd remainder rounds toward zero") << QSize(1367, 769) << QSize(800, 600) << QPoint(283, 84);
    QTest::newRow("exactly the window's size") << QSize(800, 600) << QSize(800, 600) << QPoint(0, 0);
    // The difference is -1 on both axes, and -1 / 2 is 0 in integer division. Rounding downwards
    // would give -1 before the raise to 0, so the result is the same by either path.
    QTest::newRow("one pixel short rounds to zero") << QSize(799, 599) << QSize(800, 600) << QPoint(0, 0);
    QTest::newRow("smaller screen stays at the corner") << QSize(640, 480) << QSize(800, 600) << QPoint(0, 0);
    // The axes are treated apart: (700 - 800) / 2 = -50 is raised to 0, while (1000 - 600) / 2 =
    // 200 stays.
    QTest::newRow("narrow but tall screen") << QSize(700, 1000) << QSize(800, 600) << QPoint(0, 200);
}

// Centred, each coordinate rounded toward zero and raised to 0 when negative.
void TestMainWindow::firstPosition() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    // The calculation is called directly with plain sizes, so screens the test machine does not
    // have can be covered.
    QCOMPARE(firstWindowPosition(screen, window), expected);
}

// The window takes the centred place when first shown, and keeps a later place over hide and show.
void TestMainWindow::firstShowCentresOnTheScreen() {
    Shop shop(catalogueOf(kFourDiscs));
    MainWindow& window = shop.window();
    // A place set before the first show must be overridden by the centring, so the window is first
    // put somewhere that is not the centre.
    window.move(3, 3);
    window.show();
    const QRect screen = window.screen()->geometry();
    // The screen's top left corner is added because a screen in a larger desktop need not start at
    // (0, 0), while firstWindowPosition() works from sizes alone.
    QCOMPARE(window.pos(), screen.topLeft() + firstWindowPosition(screen.size(), QSize(800, 600)));
    // After the first show a move must last. If the centring ran on each show, the second show()
    // below would put the window back in the middle.
    window.move(10, 20);
    window.hide();
    window.show();
    QCOMPARE(window.pos(), QPoint(10, 20));
}

// One row for each element, named after it, so a failure names the widget. The place is relative
// to the parent, and the look is the text that look() builds.
void TestMainWindow::elements_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("look");

    // The "%1" is left in both strings on purpose: each row fills in its pixel size with arg().
    // The family is resolved through QFontInfo just as fontLook() does it, so the two sides agree
    // whatever font is installed.
    const QString arialBold = QFontInfo(QFont("Arial")).family() + " %1 bold ";
    const QString arial = QFontInfo(QFont("Arial")).family() + " %1 regular ";
    const auto row = [](const char* parent, const char* name, QRect place, const QString& text, bool visible,
                        const QString& look) {
        QTest::newRow(name) << QString(parent) << QString(name) << place << text << visible << look;
    };
    // A null string tells elements() to skip the text comparison. Rows that pass "" are different:
    // that makes an empty but non-null string, so RNEdit, for example, is checked to be really
    // empty.
    const QString none;
    // The window itself, in paint order.
    row("Form1", "Shape1", {0, 64, 799, 536}, none, true, "fill #cc99ad outline #ffffff 2");
    row("Form1", "Image1", {0, 0, 800, 65}, none, true, "picture 800x65");
    row("Form1", "sbMinimize", {760, 4, 16, 16}, none, true, "glyph 15x15");
    row("Form1", "sbClose", {776, 4, 16, 16}, none, true, "glyph 15x15");
    // The two pages cover nearly the same area, and at start this one is visible while Panel1 is
    // not.
    row("Form1", "Panel2", {2, 66, 795, 533}, none, true, "panel #e7caae");
    row("Form1", "Panel1", {2, 66, 795, 532}, none, false, "panel #e7caae");
    // The search page.
    row("Panel2", "Shape9", {272, 0, 524, 533}, none, true, "fill #e7caae outline #ffffff 1");
    row("Panel2", "Shape8", {280, 8, 505, 201}, none, true, "fill #ffefde outline #cc99ad 1");
    row("Panel2", "Shape5", {0, 0, 273, 533}, none, true, "fill #a57488 outline #ffffff 1");
    row("Panel2", "Shape14", {280, 224, 505, 297}, none, true, "fill #cc99ad outline #ffffff 1");
    row("Panel2", "Shape10", {8, 80, 257, 129}, none, true, "fill #cc99ad outline #ffffff 1");
    // This caption starts as one space, not as an empty text, and the comparison is exact.
    row("Panel2", "RFullNLabel", {288, 14, 489, 33}, " ", true, arialBold.arg(15) + "#000000 transparent fixed");
    row("Panel2", "ShDescLabel", {288, 48, 489, 137}, " ", true, arialBold.arg(12) + "#a57488 transparent fixed");
    row("Panel2", "Shape6", {7, 216, 258, 305}, none, true, "fill #a57488 outline #ffffff 16");
    // For rows marked "auto" the width and height are not compared, since the caption's size
    // depends on the font drawn. The position still is.
    row("Panel2", "Label7", {104, 216, 47, 16}, u("Жанры"), true, arialBold.arg(13) + "#a57488 on #ffffff auto");
    row("Panel2", "Shape7", {16, 118, 241, 21}, none, true, "fill #ffffff outline #000000 1");
    row("Panel2", "Shape11", {8, 80, 257, 17}, none, true, "fill #ffffff outline #ffffff 1");
    row("Panel2", "Label1", {112, 80, 39, 16}, u("Поиск"), true, arialBold.arg(13) + "#a57488 on #ffffff auto");
    row("Panel2", "Label2", {16, 160, 56, 15}, u("Издатель"), true, arialBold.arg(12) + "#000000 transparent auto");
    row("Panel2", "PriceLbl2", {294, 188, 29, 16}, " ", true, arialBold.arg(13) + "#000000 transparent auto");
    row("Panel2", "Shape13", {8, 16, 257, 57}, none, true, "fill #cc99ad outline #ffffff 1");
    row("Panel2", "Shape12", {8, 8, 257, 17}, none, true, "fill #ffffff outline #ffffff 1");
    row("Panel2", "Label14", {88, 8, 95, 16}, u("Главное меню"), true, arialBold.arg(13) + "#a57488 on #ffffff auto");
    row("Panel2", "Label15", {72, 40, 129, 19}, u("Правила заказа!"), true,
        arialBold.arg(16) + "#ffffff transparent auto hand");
    row("Panel2", "Shape15", {280, 216, 505, 17}, none, true, "fill #ffffff outline #ffffff 1");
    row("Panel2", "Label16", {464, 216, 128, 16}, u("Результаты поиска"), true,
        arialBold.arg(13) + "#a57488 on #ffffff auto");
    row("Panel2", "IDLbl2", {414, 188, 91, 16}, " ", true, arialBold.arg(13) + "#000000 transparent auto");
    // The count is 0 because the one disc in elements() has the publisher "Nobody", which the
    // preset publisher does not match.
    row("Panel2", "GnrCntLbl", {16, 504, 202, 16}, u("Найдено дисков: 0"), true,
        arialBold.arg(13) + "#a57488 on #ffffff auto");
    row("Panel2", "RNEdit", {24, 120, 225, 17}, "", true, arialBold.arg(11) + "#000000 on #ffffff");
    row("Panel2", "ChLB1", {8, 232, 256, 273}, none, true, arialBold.arg(12) + "#ffffff on #cc99ad");
    row("Panel2", "VendCB", {88, 160, 169, 22}, u("Выберите издателя"), true, arialBold.arg(11) + "#000000 on #ffffff");
    row("Panel2", "LB1", {288, 240, 489, 273}, none, true, arialBold.arg(11) + "#ffffff on #cc99ad");
    // The details page, hidden at start.
    row("Panel1", "Shape4", {4, 388, 788, 141}, none, false, "fill #ffefde outline #cc99ad 1");
    row("Panel1", "Shape3", {4, 100, 788, 285}, none, false, "fill #ffefde outline #cc99ad 1");
    row("Panel1", "Shape2", {4, 4, 788, 93}, none, false, "fill #ffefde outline #cc99ad 1");
    row("Panel1", "Label3", {32, 104, 101, 16}, u("Описание игры"), false,
        arialBold.arg(13) + "#a57488 transparent auto");
    row("Panel1", "Label4", {24, 400, 156, 16}, u("Системные требования"), false,
        arialBold.arg(13) + "#a57488 transparent auto");
    row("Panel1", "Label5", {12, 75, 38, 16}, u("Цена:"), false, arialBold.arg(13) + "#a57488 transparent auto");
    row("Panel1", "Label6", {340, 59, 66, 16}, u("Издатель:"), false, arialBold.arg(13) + "#a57488 transparent auto");
    // The children of Panel1 are expected to be invisible because isVisible() is false for any
    // widget with a hidden ancestor, whatever the child's own setting.
    row("Panel1", "RNLabel", {11, 8, 758, 41}, "", false, arialBold.arg(16) + "#000000 transparent fixed");
    row("Panel1", "Label8", {340, 43, 89, 16}, u("Разработчик:"), false,
        arialBold.arg(13) + "#a57488 transparent auto");
    // "Capt" is the text this label holds from the layout. It would be replaced once a result was
    // shown on the details page.
    row("Panel1", "CreatLbl", {438, 43, 27, 16}, "Capt", false, arial.arg(13) + "#000000 transparent auto");
    row("Panel1", "PriceLbl", {70, 75, 27, 16}, "Capt", false, arial.arg(13) + "#000000 transparent auto");
    row("Panel1", "VendLbl", {438, 59, 27, 16}, "Capt", false, arial.arg(13) + "#000000 transparent auto");
    row("Panel1", "Label9", {12, 43, 40, 16}, u("Жанр:"), false, arialBold.arg(13) + "#a57488 transparent auto");
    row("Panel1", "Label10", {12, 59, 51, 16}, u("Дисков:"), false, arialBold.arg(13) + "#a57488 transparent auto");
    row("Panel1", "GenreLbl", {70, 43, 27, 16}, "Capt", false, arial.arg(13) + "#000000 transparent auto");
    row("Panel1", "NOCDLbl", {70, 59, 27, 16}, "Capt", false, arial.arg(13) + "#000000 transparent auto");
    row("Panel1", "Label13", {656, 71, 126, 18}, u("ГЛАВНОЕ МЕНЮ"), false,
        arialBold.arg(15) + "#a57488 transparent auto hand");
    row("Panel1", "Label11", {340, 75, 87, 16}, u("ID на складе:"), false,
        arialBold.arg(13) + "#a57488 transparent auto");
    row("Panel1", "IDLbl", {438, 76, 27, 16}, "Capt", false, arial.arg(13) + "#000000 transparent auto");
    row("Panel1", "LoDescRE", {16, 128, 769, 249}, "", false, arial.arg(13) + "#000000 on #ffefde");
    row("Panel1", "SysReqRE", {16, 416, 769, 105}, "", false, arial.arg(13) + "#000000 on #ffefde");
}

// Every element of the window, on a one-record catalogue: with a single record no run changes the
// count of results, so the details page keeps its layout texts.
void TestMainWindow::elements() {
    QFETCH(QString, parent);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    QFETCH(QString, look);

    // The publisher is one the preset does not find, so the first run ends with no results and no
    // disc reaches the details page.
    Shop shop(catalogueOf({{.id = "7", .rus = "Один", .vendor = "Nobody"}}));
    MainWindow& window = shop.window();
    window.show();
    QWidget* element = shop.find<QWidget>(name.toLatin1().constData());
    // The direct parent is checked because positions are relative to it: the same point under
    // another parent would be another place on the screen.
    QCOMPARE(element->parentWidget()->objectName(), parent);
    QCOMPARE(element->pos(), place.topLeft());
    auto* label = qobject_cast<CaptionLabel*>(element);
    // An auto-sized caption measures itself, so its size is left to captionsFitTheirText().
    // Everything else must have the exact size of its row.
    if (!label || !label->isAutoSized())
        QCOMPARE(element->size(), place.size());
    if (!text.isNull())
        QCOMPARE(textOf(element), text);
    // This needs the show() above, as no widget counts as visible before its window is shown.
    QCOMPARE(element->isVisible(), visible);
    // The local variable of the same name hides the function, so the call has to be qualified with
    // "::".
    QCOMPARE(::look(element), look);
}

// An auto-sized caption takes the size of its one-line text after every change and grows to
// the right; with this font the layout captions come within a few pixels of their drawn sizes.
void TestMainWindow::captionsFitTheirText() {
    Shop shop(catalogueOf(kFourDiscs));
    auto* title = shop.find<CaptionLabel>("Label16");
    QVERIFY(qAbs(title->width() - 128) <= 6);
    QVERIFY(qAbs(title->height() - 16) <= 2);

    // This label sits on the hidden details page and the window is not shown, so the new size must
    // come from setCaption() itself and not from a later show.
    auto* vendor = shop.find<CaptionLabel>("VendLbl");
    const QPoint left = vendor->pos();
    vendor->setCaption("A");
    const int narrow = vendor->width();
    vendor->setCaption(u("Очень длинное название издателя"));
    QCOMPARE(vendor->pos(), left);
    // The text has 31 characters against one "A", so a width more than ten times larger is a bound
    // that does not hang on exact glyph widths.
    QVERIFY(vendor->width() > narrow * 10);
    // Equality with the text's advance also means that the label adds no margin or frame of its
    // own.
    QCOMPARE(vendor->width(), vendor->fontMetrics().horizontalAdvance(vendor->text()));
    QCOMPARE(vendor->height(), vendor->fontMetrics().height());
    QVERIFY(!vendor->wordWrap());

    auto* description = shop.find<CaptionLabel>("ShDescLabel");
    // Twenty words of twenty letters, 419 characters with the spaces, are far too wide for one
    // line of 489 pixels. A fixed caption must wrap them and keep its size.
    description->setCaption(QStringList(20, QString(20, 'w')).join(' '));
    QCOMPARE(description->size(), QSize(489, 137));
    QVERIFY(description->wordWrap());
}

// Elements anchored to the right or bottom follow those edges; two opposite anchors stretch.
void TestMainWindow::anchorsFollowTheClientArea() {
    Shop shop(catalogueOf(kFourDiscs));
    MainWindow& window = shop.window();
    // The window loses 100 pixels in each direction. An element anchored to the right or bottom
    // alone moves by 100, one anchored to both opposite sides shrinks by 100, and the rest stay.
    // The new size is still above the 640 × 480 minimum.
    window.resize(700, 500);
    window.show();
    QCOMPARE(shop.find<QWidget>("Image1")->geometry(), QRect(0, 0, 700, 65));
    // Anchored to the right: 776 - 100 = 676, with the size kept.
    QCOMPARE(shop.find<QWidget>("sbClose")->geometry(), QRect(676, 4, 16, 16));
    // Stretched in width alone, 795 - 100 = 695. The height stays 533, so the page now reaches
    // below the window's bottom edge.
    QCOMPARE(shop.find<QWidget>("Panel2")->geometry(), QRect(2, 66, 695, 533));
    QCOMPARE(shop.find<QWidget>("ShDescLabel")->geometry(), QRect(288, 48, 389, 137));
    QCOMPARE(shop.find<QWidget>("Panel1")->geometry(), QRect(2, 66, 695, 432));
    // Qt holds back the resize event of a hidden widget until it is shown, so the page is shown
    // before the places of its children are read.
    shop.find<QWidget>("Panel1")->show();
    QCOMPARE(shop.find<QWidget>("LoDescRE")->geometry(), QRect(16, 128, 669, 149));
    // The top stays at 416 and the height follows the bottom edge, 105 - 100 = 5, while the width
    // is not anchored to the right and stays 769.
    QCOMPARE(shop.find<QWidget>("SysReqRE")->geometry(), QRect(16, 416, 769, 5));
    // The caption keeps its distance from the bottom edge, so its top goes to 71 - 100 = -29,
    // above the page. Anchoring does not stop at the page's edge.
    QCOMPARE(shop.find<QWidget>("Label13")->pos(), QPoint(656, -29));
    QCOMPARE(shop.find<QWidget>("Shape3")->geometry(), QRect(4, 100, 788, 285));
}

// Each point lies where the named element is the topmost one, often in a gap a few pixels wide.
// When a place in elements_data() changes, the points near it have to be worked out again.
void TestMainWindow::hitRule_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QPoint>("at"); // in the page's coordinates, or the window's for "Form1"
    QTest::addColumn<QStringList>("receivers");

    const auto row = [](const char* name, const char* page, QPoint at, QStringList receivers) {
        QTest::newRow(name) << QString(page) << at << receivers;
    };
    row("the left column", "Panel2", {4, 300}, {"Shape5"});
    // Shape5 ends at x 272 and the boxes on the right start at 280, so x 276 falls in the gap
    // between them, where Shape9 lies bare.
    row("the right side's surface", "Panel2", {276, 215}, {"Shape9"});
    row("the quick-info box", "Panel2", {282, 100}, {"Shape8"});
    row("the result box", "Panel2", {282, 518}, {"Shape14"});
    // Shape6 shows here because the genre list ends at y 504 and the count label starts at x 16.
    row("the genre box", "Panel2", {10, 515}, {"Shape6"});
    row("the search box", "Panel2", {12, 150}, {"Shape10"});
    row("a heading strip", "Panel2", {260, 84}, {"Shape11"});
    // One pixel inside Shape7, which starts at (16, 118), and still outside the edit, which starts
    // at (24, 120).
    row("the search edit's frame", "Panel2", {17, 119}, {"Shape7"});
    row("a heading", "Panel2", {120, 84}, {"Label1"});
    row("a transparent caption", "Panel2", {20, 165}, {"Label2"});
    row("the rules link", "Panel2", {80, 45}, {"Label15"});
    row("the quick-info title", "Panel2", {300, 20}, {"RFullNLabel"});
    row("the short description drags", "Panel2", {300, 100}, {"ShDescLabel"});
    row("the count label", "Panel2", {20, 508}, {"GnrCntLbl"});
    row("the banner drags", "Form1", {400, 30}, {"Image1"});
    // Shape1 is 799 pixels wide and covers x 0 to 798, so the last column belongs to the window
    // itself.
    row("the window's own right column", "Form1", {799, 300}, {"Form1"});
    row("a button on the banner", "Form1", {768, 12}, {"sbMinimize"});
    // The pages start at x 2 and end at y 598, which leaves Shape1 visible as a border at this
    // corner.
    row("the frame below the pages", "Form1", {1, 599}, {"Shape1"});
    row("a box on the details page", "Panel1", {10, 10}, {"Shape2"});
    row("a caption on the details page", "Panel1", {14, 78}, {"Label5"});
    row("a bare strip of the details page", "Panel1", {2, 200}, {"Panel1"});
    // Shape2 ends at y 96 and Shape3 starts at y 100, so y 98 meets the page's own surface.
    row("between two boxes", "Panel1", {200, 98}, {"Panel1"});
}

// A press goes to the topmost element under the pointer, shapes and labels included, and is not
// passed on to the element beneath.
void TestMainWindow::hitRule() {
    QFETCH(QString, page);
    QFETCH(QPoint, at);
    QFETCH(QStringList, receivers);

    Shop shop(catalogueOf(kFourDiscs));
    MainWindow& window = shop.window();
    window.show();
    // The press is sent through the native window, so that window has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* surface =
        page == "Form1" ? static_cast<QWidget*>(&window) : shop.find<QWidget>(page.toLatin1().constData());
    // Panel1 is hidden at start and must be shown for its rows. It lies above Panel2, so it then
    // receives the presses in the shared area.
    surface->show();

    // Records the names of the widgets a press is delivered to. Qt runs the application's filter
    // again for each parent an unaccepted press is passed to, so a press that travels on adds a
    // second name and the comparison fails.
    struct PressLog : QObject {
        QStringList receivers;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // The filter also sees the press arriving at the native window object. That one is not
            // a widget and is left out, so the list holds widgets alone.
            if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
                receivers.push_back(watched->objectName());
            return false;
        }
    } log;
    qApp->installEventFilter(&log);
    const QPoint inWindow = surface->mapTo(&window, at);
    const QPoint before = window.pos();
    // Sent to the window handle and not to a chosen widget, so that Qt itself looks for the
    // receiver under the point. A press sent straight to a widget would skip the rule under test.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, inWindow);
    // The log is a local object, so it is taken off the application as soon as the press is
    // recorded. The release is then not filtered.
    qApp->removeEventFilter(&log);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, inWindow);
    QCOMPARE(log.receivers, receivers);
    // Some of these elements drag the window. A press without a movement must leave it where it
    // is.
    QCOMPARE(window.pos(), before);
}

// After start-up: the preset publisher's discs, the prompt in the publisher box, the all-genres
// item ticked, the count, the search page shown and the focus in the search edit.
void TestMainWindow::firstState() {
    Shop shop(catalogueOf(kFourDiscs));
    MainWindow& window = shop.window();
    window.show();
    // focusWidget() is null until a window of the application is active, so the focus check at the
    // end depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The filter works with a preset publisher while the box shows its prompt. "Vorive" and
    // "VORIVE Group" both match, so case is ignored and a part of the name is enough.
    QCOMPARE(lineTexts(shop.find<QAbstractItemView>("LB1")), QStringList({u("Альфа"), u("Гамма")}));
    QVERIFY(!shop.find<QAbstractItemView>("LB1")->selectionModel()->hasSelection());
    QCOMPARE(shop.find<QComboBox>("VendCB")->currentText(), u("Выберите издателя"));
    QCOMPARE(shop.find<QComboBox>("VendCB")->count(), 30);
    auto* genres = shop.find<GenreCheckList>("ChLB1");
    QCOMPARE(genres->count(), 25);
    // Comparing the whole vector checks the 24 other items too, not just that item 0 is ticked.
    std::vector<bool> ticked(25, false);
    ticked[0] = true;
    QCOMPARE(genres->checkStates(), ticked);
    QCOMPARE(shop.find<CaptionLabel>("GnrCntLbl")->text(), u("Найдено дисков: 2"));
    for (const char* quickInfo : {"ShDescLabel", "RFullNLabel", "PriceLbl2", "IDLbl2"})
        QCOMPARE(shop.find<CaptionLabel>(quickInfo)->text(), QString(" "));
    QVERIFY(!shop.find<QWidget>("Panel1")->isVisible());
    QVERIFY(!window.detailsShown());
    QCOMPARE(shop.find<QLineEdit>("RNEdit")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), shop.find<QWidget>("RNEdit"));
    // The run's last notification showed its first result on the (hidden) details page.
    QCOMPARE(shop.find<CaptionLabel>("IDLbl")->text(), QString("101"));
    QVERIFY(shop.boxes().empty());
}

void TestMainWindow::userChangesRunTheFilter_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("lines");
    const QStringList all = {u("Альфа"), u("Бета"), u("Гамма"), u("Дельта")};
    // The text is empty again at the end, yet four discs are listed instead of the two at start. A
    // change by the user makes the filter read the publisher box, and its prompt restricts
    // nothing.
    QTest::newRow("typing a letter and deleting it drops the preset") << "type and erase" << all;
    QTest::newRow("typing finds a capitalised word") << "type" << QStringList{u("Бета")};
    QTest::newRow("choosing all publishers") << "choose" << all;
    QTest::newRow("typing a publisher") << "type publisher" << QStringList{u("Бета")};
    // The ticked all-genres item outweighs the single genre, so the discs of other genres stay in
    // the list.
    QTest::newRow("ticking a genre beside all genres") << "tick" << all;
    // These are the same two titles as at start, but found by genre: item 5 matches "Гонки" in
    // disc 101 and inside "Квест, Гонки" in disc 103.
    QTest::newRow("unticking all genres, then ticking one") << "untick and tick" << QStringList{u("Альфа"), u("Гамма")};
}

// Typing in the search edit, typing or choosing a publisher and ticking genres each rerun the filter.
void TestMainWindow::userChangesRunTheFilter() {
    QFETCH(QString, action);
    QFETCH(QStringList, lines);

    Shop shop(catalogueOf(kFourDiscs));
    MainWindow& window = shop.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* search = shop.find<QLineEdit>("RNEdit");
    auto* publisher = shop.find<QComboBox>("VendCB");
    auto* genres = shop.find<GenreCheckList>("ChLB1");

    // The strings must equal those in the data rows. A text with no branch here would do nothing,
    // and the test would compare the state left by start-up.
    if (action == "type and erase") {
        typeText(search, "x");
        QTest::keyClick(search, Qt::Key_Backspace);
    } else if (action == "type") {
        typeText(search, u("ет"));
    } else if (action == "choose") {
        publisher->showPopup();
        QAbstractItemView* popup = publisher->view();
        // The popup is a window of its own, and the item's rectangle and the click are of use once
        // it is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
        const QRect item = popup->visualRect(popup->model()->index(0, 0));
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(publisher->currentText(), u("Все издатели"));
    } else if (action == "type publisher") {
        // The prompt is taken out first, so that the box holds the typed word alone. The word is
        // in lower case and must still find "Бука Media".
        publisher->lineEdit()->clear();
        typeText(publisher, u("бука"));
    } else if (action == "tick") {
        QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, checkBoxCentre(genres, 5));
        // Ticking a genre does not untick the all-genres item; both stay ticked and the filter has
        // to settle the case.
        QVERIFY(genres->isChecked(5) && genres->isChecked(0));
    } else if (action == "untick and tick") {
        QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, checkBoxCentre(genres, 0));
        // With nothing ticked no disc passes. This step also proves that the two lines found
        // afterwards come from the second click and are not left over from start-up.
        QCOMPARE(shop.find<QAbstractItemView>("LB1")->model()->rowCount(), 0);
        QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, checkBoxCentre(genres, 5));
    }
    QCOMPARE(lineTexts(shop.find<QAbstractItemView>("LB1")), lines);
    QCOMPARE(shop.find<CaptionLabel>("GnrCntLbl")->text(), u("Найдено дисков: ") + QString::number(lines.size()));
}

// Check states and publisher texts that the program sets raise no event and run no filter.
void TestMainWindow::programSetStatesRaiseNothing() {
    Shop shop(catalogueOf(kFourDiscs));
    auto* genres = shop.find<GenreCheckList>("ChLB1");
    QSignalSpy toggles(genres, &GenreCheckList::clickCheck);
    // Both calls really change a state, since item 3 was clear and item 0 was ticked. A signal
    // tied to the change itself would therefore be counted.
    genres->setChecked(3, true);
    genres->setChecked(0, false);
    QCOMPARE(toggles.count(), 0);
    shop.find<QComboBox>("VendCB")->setEditText(u("Все издатели"));
    // Had a filter run, all publishers and the changed ticks would have given another list. The
    // two lines of the preset show that none did.
    QCOMPARE(lineTexts(shop.find<QAbstractItemView>("LB1")), QStringList({u("Альфа"), u("Гамма")}));

    shop.window().show();
    // A real click follows, to show that the spy is connected and that clickCheck carries the
    // item's index. The program had ticked item 3, so the click clears it.
    QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, checkBoxCentre(genres, 3));
    QCOMPARE(toggles.count(), 1);
    QCOMPARE(toggles.at(0).at(0).toInt(), 3);
    QVERIFY(!genres->isChecked(3));
}

// Text the code page cannot hold matches nothing, in the search edit and in the publisher box.
void TestMainWindow::unencodableTextMatchesNothing() {
    // "?" and 0x1A are common substitutes for a character that an encoding lacks. If typed text
    // were converted with such a substitute, it would find these discs, so the empty results below
    // rule that out for both title and publisher.
    Shop shop(catalogueOf({{.id = "1", .rus = "?", .vendor = "Vorive"}, {.id = "2", .rus = "\x1a", .vendor = "?"}}));
    shop.window().show();
    typeText(shop.find<QLineEdit>("RNEdit"), u("中"));
    QCOMPARE(shop.find<QAbstractItemView>("LB1")->model()->rowCount(), 0);
    QCOMPARE(shop.find<CaptionLabel>("GnrCntLbl")->text(), u("Найдено дисков: 0"));

    QTest::keyClick(shop.find<QLineEdit>("RNEdit"), Qt::Key_Backspace);
    // With the edit empty again both discs return, so the empty list before was due to the typed
    // character.
    QCOMPARE(shop.find<QAbstractItemView>("LB1")->model()->rowCount(), 2);
    shop.find<QComboBox>("VendCB")->lineEdit()->clear();
    // This character takes two UTF-16 units, so it also covers text that is not one QChar for each
    // character.
    typeText(shop.find<QComboBox>("VendCB"), u("😀"));
    QCOMPARE(shop.find<QAbstractItemView>("LB1")->model()->rowCount(), 0);
}

// A run replaces the lines in one step, with no line selected and the first at the top.
void TestMainWindow::resultListReplacedWhole() {
    std::vector<Disc> discs;
    // The numbers are padded to three digits, giving T000 to T199, so the number of titles that
    // contain a given text is easy to work out.
    for (int k = 0; k < 200; ++k)
        discs.push_back(
            {.id = QString::number(k), .rus = QString("T%1").arg(k, 3, 10, QChar('0')), .vendor = "Vorive"});
    Shop shop(catalogueOf(discs));
    shop.window().show();
    auto* results = shop.find<QAbstractItemView>("LB1");
    results->setCurrentIndex(results->model()->index(150, 0));
    results->scrollTo(results->model()->index(199, 0));
    // Proves that the list really was scrolled. Without it the later check for row 0 at the top
    // could pass on a list that had never moved.
    QVERIFY(results->indexAt(QPoint(5, 5)).row() > 0);

    // "T" matches all 200 titles. The run replaces the lines, so the selection and the scrolling
    // are set up again below before the run that is measured.
    typeText(shop.find<QLineEdit>("RNEdit"), "T");
    QCOMPARE(results->model()->rowCount(), 200);
    results->setCurrentIndex(results->model()->index(150, 0));
    results->scrollTo(results->model()->index(199, 0));
    // The spies are created after the first run, so they count the next keystroke alone. They
    // watch this one model, so the view has to keep it and reset its content.
    QSignalSpy resets(results->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(results->model(), &QAbstractItemModel::rowsInserted);
    typeText(shop.find<QLineEdit>("RNEdit"), "1");
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    // The edit now holds "T1", which fits T100 to T199. The "1" alone would also fit titles such
    // as T001 and give 119.
    QCOMPARE(results->model()->rowCount(), 100);
    QVERIFY(!results->selectionModel()->hasSelection());
    QCOMPARE(results->indexAt(QPoint(5, 5)).row(), 0);
    QCOMPARE(results->visualRect(results->model()->index(1, 0)).height(), 14);
    QCOMPARE(results->model()->index(0, 0).data().toString(), QString("T100"));
}

// genre.txt and vendor.txt beside the program replace the built-in lists; the publisher box
// keeps its prompt, item 0 of the file is the ticked all-genres item, and its keys filter.
void TestMainWindow::vocabularyFilesBesideTheProgram() {
    // The files are filled in before the Shop is built, because the window takes its lists from
    // them during creation.
    BesideProgram files;
    files.genre = linesOf({u("Любые"), u("гонки"), u("Квест")});
    // The trailing space and the empty last line are there on purpose: both must survive as items,
    // which gives a count of 3.
    files.vendor = linesOf({u("Бука "), "Vorive", ""});
    Shop shop(catalogueOf(kFourDiscs), files);
    MainWindow& window = shop.window();
    window.show();
    QVERIFY(shop.boxes().empty());

    auto* genres = shop.find<GenreCheckList>("ChLB1");
    QCOMPARE(genres->count(), 3);
    QCOMPARE(genres->item(1)->text(), u("гонки"));
    QCOMPARE(genres->checkStates(), std::vector<bool>({true, false, false}));
    auto* publisher = shop.find<QComboBox>("VendCB");
    QCOMPARE(publisher->count(), 3);
    QCOMPARE(publisher->itemText(0), u("Бука "));
    QCOMPARE(publisher->currentText(), u("Выберите издателя"));
    // The preset publisher does not depend on the lists, so the first results are the same as with
    // the built-in ones.
    QCOMPARE(lineTexts(shop.find<QAbstractItemView>("LB1")), QStringList({u("Альфа"), u("Гамма")}));

    QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, checkBoxCentre(genres, 0));
    QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, checkBoxCentre(genres, 2));
    // Item 2 is "Квест" in this file, and disc 103 alone has that genre. The filter thus takes its
    // key from the file's line, not from the built-in list.
    QCOMPARE(lineTexts(shop.find<QAbstractItemView>("LB1")), QStringList({u("Гамма")}));
}

// A genre.txt that exists but cannot be read ends the creation steps: the error box, the
// built-in lists, no ticked item, no results and the layout's count caption; the window still works.
void TestMainWindow::unreadableGenreFileSkipsTheLaterSteps() {
    BesideProgram files;
    files.unreadableGenre = true;
    // A readable vendor.txt is supplied as a marker: it shows further down whether the step that
    // reads it was reached.
    files.vendor = linesOf({"Vorive"});
    Shop shop(catalogueOf(kFourDiscs), files);
    MainWindow& window = shop.window();

    QCOMPARE(shop.boxes().size(), std::size_t{1});
    QCOMPARE(shop.boxes()[0].kind, BoxRequest::Kind::Error);
    QCOMPARE(shop.boxes()[0].title, QString("Tamvelor"));
    QCOMPARE(shop.boxes()[0].text, "Cannot open file " + shop.path("genre.txt") + ".");
    auto* genres = shop.find<GenreCheckList>("ChLB1");
    QCOMPARE(genres->count(), 25);
    QCOMPARE(genres->checkStates(), std::vector<bool>(25, false));
    // The count is that of the built-in list and not the single line of vendor.txt, so creation
    // ended before that file was used.
    QCOMPARE(shop.find<QComboBox>("VendCB")->count(), 30);
    QCOMPARE(shop.find<QAbstractItemView>("LB1")->model()->rowCount(), 0);
    // The wording differs from the text a run writes, so finding it here means that no run has
    // taken place.
    QCOMPARE(shop.find<CaptionLabel>("GnrCntLbl")->text(), u("Найдено дисков этих жанров: "));

    window.show();
    typeText(shop.find<QLineEdit>("RNEdit"), u("а"));
    // The typed letter occurs in all four titles, so the empty result comes from the genres, none
    // of which is ticked.
    QCOMPARE(shop.find<QAbstractItemView>("LB1")->model()->rowCount(), 0);
    QCOMPARE(shop.find<CaptionLabel>("GnrCntLbl")->text(), u("Найдено дисков: 0"));
    QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, checkBoxCentre(genres, 5));
    // One tick is enough to get results again. The letter is still in the edit, and both discs of
    // this genre contain it.
    QCOMPARE(lineTexts(shop.find<QAbstractItemView>("LB1")), QStringList({u("Альфа"), u("Гамма")}));
}

void TestMainWindow::publisherItemsKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("publisher");
    // A hex escape in a string literal takes in every hex digit that follows, so the letter after
    // it must not be one. X ends the escape, where an A would become part of it.
    QTest::newRow("0x98, no character") << QByteArray("Pub\x98X");
    QTest::newRow("0xA0, no-break space") << QByteArray("Pub\xA0X");
    QTest::newRow("0xAD, soft hyphen") << QByteArray("Pub\xADX");
    QTest::newRow("0x7F, delete") << QByteArray("Pub\x7FX");
}

// A publisher item chosen from the list filters by the bytes of its line in vendor.txt, whatever
// they are: no byte is lost on its way through the item's text.
void TestMainWindow::publisherItemsKeepTheirBytes() {
    QFETCH(QByteArray, publisher);
    // Builds one raw catalogue line of 13 fields joined by "&&", with the id in field 1, the title
    // in field 2 and the publisher in field 10. Working in bytes keeps the publisher exactly as
    // given, with no conversion to text in the test itself.
    auto record = [](const QByteArray& id, const QByteArray& title, const QByteArray& vendor) {
        QByteArrayList fields(13);
        fields[1] = id;
        fields[2] = title;
        fields[10] = vendor;
        return fields.join("&&") + "\n";
    };
    BesideProgram files;
    // The same bytes stand in the vocabulary file and in the catalogue, so the disc is found just
    // when the chosen item gives back its line unchanged.
    files.vendor = publisher + "\r\nOther\r\n";
    // The second disc has another publisher and must stay out. Without it, a filter that let
    // everything through would pass as well.
    Shop shop(record("1", "Found", publisher) + record("2", "Missed", "Other"), files);
    MainWindow& window = shop.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto* box = shop.find<QComboBox>("VendCB");
    box->showPopup();
    QAbstractItemView* popup = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(popup->model()->index(0, 0)).center());
    // Confirms that the click chose the item, so a wrong list below points at the filter and not
    // at the popup.
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(lineTexts(shop.find<QAbstractItemView>("LB1")), QStringList({"Found"}));
}

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
