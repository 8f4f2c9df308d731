// The main window's layout: one table per parent, in paint order, each element under its
// objectName and, when the program works with it, bound to its member; and the steps that build
// the elements from the tables.

#include "ui/anchors.h"
#include "ui/look/metrics.h"
#include "ui/look/palette.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/result_positions_model.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/cover_widget.h"
#include "ui/widgets/focus_mark.h"
#include "ui/widgets/genre_check_list.h"
#include "ui/widgets/glyph_button.h"
#include "ui/widgets/page_widget.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/result_list_view.h"
#include "ui/widgets/shape_widget.h"
#include "ui/widgets/typed_text_combo_box.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTextEdit>

#include <type_traits>
#include <utility>

namespace tamvelor {
namespace {

enum class Kind { Shape, Label, Picture, SpeedButton, Panel, Edit, CheckList, ComboBox, ListBox, RichText, Cover };

using namespace palette;
using namespace metrics;
// Value texts keep the palette's window-text colour.
constexpr QRgb kWindowText = 0;

struct FontSpec {
    int pixels = 0; // 0: the window's font
    bool bold = false;
};
constexpr FontSpec kWindowFont{};

enum LabelFlag : unsigned {
    Fixed = 1,      // keeps its size and wraps at word boundaries; otherwise it fits its text
    Opaque = 2,     // paints its background colour first; otherwise transparent
    HandCursor = 4, // the hand pointer
    Link = 8,       // clicked as a link: reached by Tab, pressed by Enter, a link to assistive technology
};

template <typename Widget> constexpr bool kKindless = false;
// The kind of element that a member of this type holds.
template <typename Widget>
constexpr Kind kKindOf = [] {
    static_assert(kKindless<Widget>, "no element of the layout is of this type");
    return Kind::Shape;
}();
template <> constexpr Kind kKindOf<ShapeWidget> = Kind::Shape;
template <> constexpr Kind kKindOf<CaptionLabel> = Kind::Label;
template <> constexpr Kind kKindOf<PictureWidget> = Kind::Picture;
template <> constexpr Kind kKindOf<GlyphButton> = Kind::SpeedButton;
template <> constexpr Kind kKindOf<PageWidget> = Kind::Panel;
template <> constexpr Kind kKindOf<QLineEdit> = Kind::Edit;
template <> constexpr Kind kKindOf<GenreCheckList> = Kind::CheckList;
template <> constexpr Kind kKindOf<TypedTextComboBox> = Kind::ComboBox;
template <> constexpr Kind kKindOf<ResultListView> = Kind::ListBox;
template <> constexpr Kind kKindOf<QTextEdit> = Kind::RichText;
template <> constexpr Kind kKindOf<CoverWidget> = Kind::Cover;

// The member an element is kept in, and the kind of element the member's type holds.
struct Binding {
    Kind kind = Kind::Shape;
    void (*assign)(MainWindow& window, QWidget* element) = nullptr;
};

template <auto Member>
using MemberWidget = std::remove_pointer_t<std::remove_reference_t<decltype(std::declval<MainWindow&>().*Member)>>;

template <auto Member> void assignElement(MainWindow& window, QWidget* element) {
    // The table's own check (kindsAgree) guarantees the element is of the member's type.
    window.*Member = static_cast<MemberWidget<Member>*>(element);
}

template <auto Member> constexpr Binding bound = {kKindOf<MemberWidget<Member>>, &assignElement<Member>};

struct Element {
    Kind kind;
    const char* name;
    QRect place; // left, top, width, height in the parent's client area
    Anchors anchors;
    QRgb back;   // shape fill, label or control background
    QRgb fore;   // shape outline, text colour
    int outline; // shape outline width
    FontSpec font;
    unsigned flags;
    const char* text;
    Binding member = {}; // none for the elements that only paint
};

// Every bound element is made of the kind that its member holds.
template <std::size_t Count> constexpr bool kindsAgree(const Element (&table)[Count]) {
    for (const Element& spec : table)
        if (spec.member.assign && spec.member.kind != spec.kind)
            return false;
    return true;
}

constexpr Anchors kLeftBottom = AnchorLeft | AnchorBottom;
constexpr Anchors kLeftRightBottom = AnchorLeft | AnchorRight | AnchorBottom;
constexpr Anchors kLeftTopRight = AnchorLeft | AnchorTop | AnchorRight;
constexpr Anchors kTopRight = AnchorTop | AnchorRight;
constexpr Anchors kAllEdges = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;
constexpr Anchors kLeftTopBottom = AnchorLeft | AnchorTop | AnchorBottom;

constexpr int kGenreColumns = 2;
constexpr int kGenreItemHeight = 15;
constexpr int kResultLineHeight = 14;
constexpr int kTextBoxMargin = 1;

} // namespace

// clang-format off
// Inside the window's class, so that the tables can name the members they bind.
struct MainWindow::Layout {
// The window itself, in paint order. The details page comes last and so lies above the search page.
static constexpr Element kWindowElements[] = {
//   kind               name          left top  width height anchors       back    fore    outline font  flags  text   member
    {Kind::Shape,       "Shape1",     {  0, 64, 799, 536}, kLeftTop,     kMauve, kWhite,  2,     {},   0,     ""},
    {Kind::Picture,     "Image1",     {{0, 0}, kBannerSize}, kLeftTopRight, 0,     0,       0,     {},   0,     "", bound<&MainWindow::m_banner>},
    {Kind::SpeedButton, "sbMinimize", {760,  4,  16,  16}, kTopRight,     0,     0,       0,     {},   0,     "", bound<&MainWindow::m_minimizeButton>},
    {Kind::SpeedButton, "sbClose",    {776,  4,  16,  16}, kTopRight,     0,     0,       0,     {},   0,     "", bound<&MainWindow::m_closeButton>},
    {Kind::Panel,       "Panel2",     {kDetailsPagePlace, QSize(795, 533)}, kLeftTopRight, kPage, 0,       0,     {},   0,     "", bound<&MainWindow::m_searchPage>},
    {Kind::Panel,       "Panel1",     {kDetailsPagePlace, QSize(795, 532)}, kAllEdges,     kPage, 0,       0,     {},   0,     "", bound<&MainWindow::m_detailsPage>},
};

// The search page, in paint order; its windowed controls come last and lie above the rest.
static constexpr Element kSearchPage[] = {
//   kind             name           left  top width height anchors           back    fore         outline font        flags                text   member
    {Kind::Shape,     "Shape9",      {272,   0, 524, 533}, kLeftTop,         kPage,  kWhite,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape8",      {280,   8, 505, 201}, kLeftTop,         kLight, kMauve,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape5",      {  0,   0, 273, 533}, kLeftTop,         kColumn, kWhite,     1,      {},         0,                   ""},
    {Kind::Shape,     "Shape14",     {280, 224, 505, 297}, kLeftTop,         kMauve, kWhite,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape10",     {  8,  80, 257, 129}, kLeftTop,         kMauve, kWhite,      1,      {},         0,                   ""},
    {Kind::Label,     "RFullNLabel", {288,  14, 489,  33}, kLeftBottom,      0,      kWindowText, 0,      {15, true}, Fixed,               "Capt", bound<&MainWindow::m_summaryTitleLabel>},
    {Kind::Label,     "ShDescLabel", {288,  48, 489, 137}, kLeftRightBottom, 0,      kColumn,     0,      {12, true}, Fixed,               "Capt", bound<&MainWindow::m_summaryDescriptionLabel>},
    // The disc's picture, hidden while there is none (main_window_covers.cpp).
    {Kind::Cover,     "CoverPic",    kSummaryCoverBox,     kLeftTop,         0,      0,           0,      {},         0,                   "", bound<&MainWindow::m_summaryCover>},
    {Kind::Shape,     "Shape6",      {  7, 216, 258, 305}, kLeftTop,         kColumn, kWhite,     16,     {},         0,                   ""},
    {Kind::Label,     "Label7",      {104, 216,  47,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Жанры"},
    {Kind::Shape,     "Shape7",      { 16, 118, 241,  21}, kLeftTop,         kWhite, kBlack,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape11",     {  8,  80, 257,  17}, kLeftTop,         kWhite, kWhite,      1,      {},         0,                   ""},
    {Kind::Label,     "Label1",      {112,  80,  39,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Поиск"},
    {Kind::Label,     "Label2",      { 16, 160,  56,  15}, kLeftTop,         0,      kWindowText, 0,      {12, true}, 0,                   "Издатель", bound<&MainWindow::m_publisherCaption>},
    {Kind::Label,     "PriceLbl2",   {294, 188,  29,  16}, kLeftBottom,      0,      kWindowText, 0,      {13, true}, 0,                   "Capt", bound<&MainWindow::m_summaryPriceLabel>},
    {Kind::Shape,     "Shape13",     {  8,  16, 257,  57}, kLeftTop,         kMauve, kWhite,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape12",     {  8,   8, 257,  17}, kLeftTop,         kWhite, kWhite,      1,      {},         0,                   ""},
    {Kind::Label,     "Label14",     { 88,   8,  95,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Главное меню"},
    {Kind::Label,     "Label15",     { 72,  40, 129,  19}, kLeftTop,         0,      kWhite,      0,      {16, true}, HandCursor | Link,   "Правила заказа!", bound<&MainWindow::m_rulesLink>},
    {Kind::Shape,     "Shape15",     {280, 216, 505,  17}, kLeftTop,         kWhite, kWhite,      1,      {},         0,                   ""},
    {Kind::Label,     "Label16",     {464, 216, 128,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Результаты поиска"},
    {Kind::Label,     "IDLbl2",      {414, 188,  91,  16}, kLeftBottom,      0,      kWindowText, 0,      {13, true}, 0,                   "ID на складе: ", bound<&MainWindow::m_summaryStockIdLabel>},
    {Kind::Label,     "GnrCntLbl",   { 16, 504, 202,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Найдено дисков этих жанров: ", bound<&MainWindow::m_resultCountLabel>},
    {Kind::Edit,      "RNEdit",      { 24, 120, 225,  17}, kLeftTop,         kWhite, kWindowText, 0,      {11, true}, 0,                   "", bound<&MainWindow::m_searchEdit>},
    {Kind::CheckList, "ChLB1",       {  8, 232, 256, 273}, kLeftTop,         kMauve, kWhite,      0,      {12, true}, 0,                   "", bound<&MainWindow::m_genreList>},
    {Kind::ComboBox,  "VendCB",      { 88, 160, 169,  22}, kLeftTop,         kWhite, kWindowText, 0,      kWindowFont, 0,                  "Выберите издателя", bound<&MainWindow::m_publisherBox>},
    {Kind::ListBox,   "LB1",         {288, 240, 489, 273}, kLeftTop,         kMauve, kWhite,      0,      {11, true}, 0,                   "", bound<&MainWindow::m_resultList>},
};

// The details page, in paint order.
static constexpr Element kDetailsPage[] = {
//   kind            name          left  top width height anchors      back    fore         outline font         flags       text   member
    {Kind::Shape,    "Shape4",     {  4, 388, 788, 141}, kLeftTop,    kLight, kMauve,      1,      {},          0,          ""},
    {Kind::Shape,    "Shape3",     {  4, 100, 788, 285}, kLeftTop,    kLight, kMauve,      1,      {},          0,          ""},
    {Kind::Shape,    "Shape2",     {  4,   4, 788,  93}, kLeftTop,    kLight, kMauve,      1,      {},          0,          ""},
    {Kind::Label,    "Label3",     { 32, 104, 101,  16}, kLeftTop,    0,      kColumn,     0,      {13, true},  0,          "Описание игры", bound<&MainWindow::m_descriptionHeading>},
    // The disc's picture, hidden while there is none (main_window_covers.cpp).
    {Kind::Cover,    "DetailsCoverPic", kDetailsCoverBox, kLeftTop,   0,      0,           0,      {},          0,          "", bound<&MainWindow::m_detailsCover>},
    {Kind::Label,    "Label4",     { 24, 400, 156,  16}, kLeftTop,    0,      kColumn,     0,      {13, true},  0,          "Системные требования"},
    {Kind::Label,    "Label5",     { 12,  75,  38,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Цена:", bound<&MainWindow::m_priceHeading>},
    {Kind::Label,    "Label6",     {340,  59,  66,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Издатель:", bound<&MainWindow::m_publisherHeading>},
    {Kind::Label,    "RNLabel",    { 11,   8, 758,  41}, kLeftTop,    0,      kWindowText, 0,      {16, true},  Fixed | Link, "", bound<&MainWindow::m_titleLink>},
    {Kind::Label,    "Label8",     {340,  43,  89,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Разработчик:", bound<&MainWindow::m_creatorHeading>},
    {Kind::Label,    "CreatLbl",   {438,  43,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt", bound<&MainWindow::m_creatorLabel>},
    {Kind::Label,    "PriceLbl",   { 70,  75,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt", bound<&MainWindow::m_priceLabel>},
    {Kind::Label,    "VendLbl",    {438,  59,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt", bound<&MainWindow::m_publisherLabel>},
    {Kind::Label,    "Label9",     { 12,  43,  40,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Жанр:"},
    {Kind::Label,    "Label10",    { 12,  59,  51,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Дисков:"},
    {Kind::Label,    "GenreLbl",   { 70,  43,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt", bound<&MainWindow::m_genreLabel>},
    {Kind::Label,    "NOCDLbl",    { 70,  59,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt", bound<&MainWindow::m_discCountLabel>},
    {Kind::Label,    "Label13",    {656,  71, 126,  18}, kLeftBottom, 0,      kColumn,     0,      {15, true},  HandCursor | Link, "ГЛАВНОЕ МЕНЮ", bound<&MainWindow::m_backLink>},
    {Kind::Label,    "Label11",    {340,  75,  87,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "ID на складе:"},
    {Kind::Label,    "IDLbl",      {438,  76,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt", bound<&MainWindow::m_stockIdLabel>},
    {Kind::RichText, "LoDescRE",   { 16, 128, 769, 249}, kAllEdges,   kLight, kWindowText, 0,      {13, false}, 0,          "", bound<&MainWindow::m_descriptionBox>},
    {Kind::RichText, "SysReqRE",   { 16, 416, 769, 105}, kLeftTopBottom, kLight, kWindowText, 0,   {13, false}, 0,          "", bound<&MainWindow::m_requirementsBox>},
};

    static_assert(kindsAgree(kWindowElements) && kindsAgree(kSearchPage) && kindsAgree(kDetailsPage));
};
// clang-format on

namespace {

QFont arial(FontSpec spec) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(spec.pixels);
    font.setBold(spec.bold);
    return font;
}

void applyColours(QWidget* widget, QPalette::ColorRole backRole, QPalette::ColorRole foreRole, const Element& spec) {
    QPalette palette = widget->palette();
    if (spec.back != 0)
        palette.setColor(backRole, QColor::fromRgb(spec.back));
    if (spec.fore != kWindowText)
        palette.setColor(foreRole, QColor::fromRgb(spec.fore));
    widget->setPalette(palette);
}

void applyFont(QWidget* widget, const Element& spec) {
    if (spec.font.pixels != 0)
        widget->setFont(arial(spec.font));
}

QWidget* createLabel(const Element& spec, QWidget* parent) {
    auto* label =
        new CaptionLabel((spec.flags & Fixed) ? CaptionLabel::Sizing::Fixed : CaptionLabel::Sizing::Auto, parent);
    label->setGeometry(spec.place);
    applyFont(label, spec);
    applyColours(label, QPalette::Window, QPalette::WindowText, spec);
    label->setAutoFillBackground(spec.flags & Opaque);
    if (spec.flags & HandCursor)
        label->setCursor(Qt::PointingHandCursor);
    label->setLink(spec.flags & Link);
    label->setCaption(QString::fromUtf8(spec.text));
    return label;
}

QWidget* createPanel(const Element& spec, QWidget* parent) {
    auto* panel = new PageWidget(parent);
    panel->setGeometry(spec.place);
    panel->setAutoFillBackground(true);
    applyColours(panel, QPalette::Window, QPalette::WindowText, spec);
    return panel;
}

QWidget* createEdit(const Element& spec, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(spec.place);
    edit->setFrame(false);
    applyFont(edit, spec);
    applyColours(edit, QPalette::Base, QPalette::Text, spec);
    return edit;
}

QWidget* createCheckList(const Element& spec, QWidget* parent) {
    auto* list = new GenreCheckList(kGenreColumns, kGenreItemHeight, parent);
    list->setGeometry(spec.place);
    list->setFrameShape(QFrame::NoFrame);
    applyFont(list, spec);
    applyColours(list, QPalette::Base, QPalette::Text, spec);
    return list;
}

QWidget* createComboBox(const Element& spec, QWidget* parent) {
    auto* box = new TypedTextComboBox(parent);
    box->setGeometry(spec.place);
    box->setMaxVisibleItems(8);
    applyFont(box, spec);
    applyColours(box, QPalette::Base, QPalette::Text, spec);
    box->setEditText(QString::fromUtf8(spec.text));
    return box;
}

QWidget* createListBox(const Element& spec, QWidget* parent) {
    auto* list = new ResultListView(kResultLineHeight, parent);
    list->setGeometry(spec.place);
    list->setFrameShape(QFrame::NoFrame);
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    applyFont(list, spec);
    applyColours(list, QPalette::Base, QPalette::Text, spec);
    return list;
}

QWidget* createRichText(const Element& spec, QWidget* parent) {
    auto* box = new QTextEdit(parent);
    box->setGeometry(spec.place);
    box->setFrameShape(QFrame::NoFrame);
    box->setReadOnly(true);
    box->setAcceptRichText(false);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setFocusPolicy(Qt::StrongFocus);
    box->document()->setDocumentMargin(kTextBoxMargin);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QTextEdit::WidgetWidth);
    applyFont(box, spec);
    applyColours(box, QPalette::Base, QPalette::Text, spec);
    return box;
}

QWidget* createElement(const Element& spec, QWidget* parent) {
    QWidget* element = nullptr;
    switch (spec.kind) {
    case Kind::Shape:
        element = new ShapeWidget(QColor::fromRgb(spec.back), QColor::fromRgb(spec.fore), spec.outline, parent);
        element->setGeometry(spec.place);
        break;
    case Kind::Picture:
        element = new PictureWidget(parent);
        element->setGeometry(spec.place);
        break;
    case Kind::Cover:
        element = new CoverWidget(parent);
        element->setGeometry(spec.place);
        element->hide();
        break;
    case Kind::SpeedButton:
        element = new GlyphButton(parent);
        element->setGeometry(spec.place);
        break;
    case Kind::Label:
        element = createLabel(spec, parent);
        break;
    case Kind::Panel:
        element = createPanel(spec, parent);
        break;
    case Kind::Edit:
        element = createEdit(spec, parent);
        break;
    case Kind::CheckList:
        element = createCheckList(spec, parent);
        break;
    case Kind::ComboBox:
        element = createComboBox(spec, parent);
        break;
    case Kind::ListBox:
        element = createListBox(spec, parent);
        break;
    case Kind::RichText:
        element = createRichText(spec, parent);
        break;
    }
    element->setObjectName(QLatin1String(spec.name));
    return element;
}

// Builds a parent's elements in paint order (a later sibling is drawn over an earlier one) and
// keeps each bound one in its member.
template <std::size_t Count> void createElements(MainWindow& window, const Element (&table)[Count], QWidget* parent) {
    auto* anchors = new AnchorKeeper(parent);
    for (const Element& spec : table) {
        QWidget* element = createElement(spec, parent);
        anchors->anchor(element, spec.anchors);
        if (spec.member.assign)
            spec.member.assign(window, element);
    }
}

} // namespace

void MainWindow::createWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tamvelor"));
    setWindowIcon(programIcon());
    resize(kClientSize);
    setMinimumSize(kMinimumSize);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setFont(arial({kWindowFontPixels, true}));
}

// The frame (Shape1) lies under both pages; the banner and its buttons come after it and above it.
void MainWindow::createFrame() {
    createElements(*this, Layout::kWindowElements, this);
    m_detailsPage->hide();
}

void MainWindow::createBanner() {
    m_banner->setPicture(bannerPixmap(), denseBannerPixmap());
    m_minimizeButton->setGlyph(minimizeGlyph(), minimizeGlyphOutline());
    m_closeButton->setGlyph(closeGlyph(), closeGlyphOutline());
}

void MainWindow::createSearchPage() {
    createElements(*this, Layout::kSearchPage, m_searchPage);

    m_resultPositions = new ResultPositionsModel(m_catalogue, this);
    m_resultList->setModel(m_resultPositions);
    setGenreItems(builtinGenres());
    // Keeps the prompt that the layout put into the text field.
    setPublisherItems(builtinPublishers());
}

void MainWindow::createDetailsPage() {
    createElements(*this, Layout::kDetailsPage, m_detailsPage);
}

// The Tab key visits the search controls, then the details page's text boxes while it is shown.
void MainWindow::setFocusOrder() {
    setTabOrder(m_searchEdit, m_genreList);
    setTabOrder(m_genreList, m_resultList);
    setTabOrder(m_resultList, m_publisherBox);
    setTabOrder(m_publisherBox, m_descriptionBox);
    setTabOrder(m_descriptionBox, m_requirementsBox);
    // The window's first focus: the buttons on the banner come earlier among its children.
    m_searchEdit->setFocus(Qt::OtherFocusReason);
}

// What assistive technology says of every element that takes the focus or a click. Captions
// that are links or show catalogue text are named by their own text.
void MainWindow::describeElements() {
    // The caption beside the publisher box names it, as a screen reader on Linux expects.
    m_publisherCaption->setBuddy(m_publisherBox);
    setAccessibleName(QStringLiteral("Tamvelor"));
    setAccessibleDescription(QString::fromUtf8("Каталог дисков"));
    struct Description {
        QWidget* element;
        const char* name;        // read out for the element
        const char* description; // read out after the name; may be empty
        const char* toolTip;     // shown on pointing at the element; may be empty
    };
    const Description descriptions[] = {
        {m_minimizeButton, "Свернуть", "Свернуть окно каталога", "Свернуть"},
        {m_closeButton, "Закрыть", "Закрыть каталог", "Закрыть"},
        {m_searchEdit, "Поиск", "Текст в названии, описании или у разработчика", ""},
        {m_publisherBox, "Издатель", "Выберите издателя из списка или введите его название", ""},
        {m_genreList, "Жанры", "Отмеченные жанры", ""},
        {m_resultList, "Результаты поиска", "", ""},
        {m_rulesLink, "Правила заказа", "Открыть правила заказа (F1)", ""},
        {m_backLink, "Главное меню", "Вернуться к поиску", ""},
        {m_titleLink, "", "Вернуться к поиску", ""},
        {m_descriptionBox, "Описание игры", "", ""},
        {m_requirementsBox, "Системные требования", "", ""},
    };
    for (const Description& entry : descriptions) {
        if (*entry.name)
            entry.element->setAccessibleName(QString::fromUtf8(entry.name));
        if (*entry.description)
            entry.element->setAccessibleDescription(QString::fromUtf8(entry.description));
        if (*entry.toolTip)
            entry.element->setToolTip(QString::fromUtf8(entry.toolTip));
    }
}

void MainWindow::wireEvents() {
    // Every change of the search text, every publisher typed or chosen and every genre ticked
    // by the user runs the filter; what the program sets itself runs nothing.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &MainWindow::applyFilter);
    connect(m_publisherBox->lineEdit(), &QLineEdit::textEdited, this, &MainWindow::applyFilter);
    connect(m_publisherBox, &QComboBox::activated, this, &MainWindow::applyFilter);
    connect(m_genreList, &GenreCheckList::clickCheck, this, &MainWindow::applyFilter);

    connect(m_resultList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_programSelects)
            showChosenLine();
    });
    connect(m_resultList, &ResultListView::dblClick, this, &MainWindow::toggleDetailsPage);
    connect(m_titleLink, &CaptionLabel::clicked, this, &MainWindow::toggleDetailsPage);
    connect(m_backLink, &CaptionLabel::clicked, this, &MainWindow::toggleDetailsPage);
    connect(m_minimizeButton, &QAbstractButton::clicked, this, &MainWindow::minimizeWindow);
    connect(m_closeButton, &QAbstractButton::clicked, this, &MainWindow::closeWindow);
    connect(m_rulesLink, &CaptionLabel::clicked, this, &MainWindow::openRulesPage);
    // F1 opens the rules as the link does, from anywhere in the window.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &MainWindow::openRulesPage);
    m_focusMark = new FocusMark(this);

    // m_publisherBox has no key handler: Enter, Esc and F3 do nothing there.
    for (QWidget* control :
         {static_cast<QWidget*>(m_searchEdit), static_cast<QWidget*>(m_genreList), static_cast<QWidget*>(m_resultList),
          static_cast<QWidget*>(m_descriptionBox), static_cast<QWidget*>(m_requirementsBox)})
        control->installEventFilter(this);
    // The links and the buttons take Esc and F3 as the bound controls do.
    for (QWidget* pressable :
         {static_cast<QWidget*>(m_rulesLink), static_cast<QWidget*>(m_titleLink), static_cast<QWidget*>(m_backLink),
          static_cast<QWidget*>(m_minimizeButton), static_cast<QWidget*>(m_closeButton)})
        pressable->installEventFilter(this);
    // The window drags from its own surface too, where the pages and the banner leave it bare.
    for (QWidget* dragElement :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(m_banner), static_cast<QWidget*>(m_searchPage),
          static_cast<QWidget*>(m_summaryDescriptionLabel), static_cast<QWidget*>(m_detailsPage)})
        dragElement->installEventFilter(this);
}

} // namespace tamvelor
