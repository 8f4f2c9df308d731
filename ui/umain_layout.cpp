// The main window as its definition lays it out: one table per parent, in paint order, and the
// steps that build the elements from them.

#include "ui/anchors.h"
#include "ui/pictures.h"
#include "ui/result_positions_model.h"
#include "ui/umain.h"
#include "ui/widgets/caption_label.h"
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

namespace tamvelor {
namespace {

enum class Kind { Shape, Label, Picture, SpeedButton, Panel, Edit, CheckList, ComboBox, ListBox, RichText };

// Layout colours, RGB.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kMauve = 0xFFCC99AD;  // mauve boxes, the genre list and the result list
constexpr QRgb kPage = 0xFFE7CAAE;   // page backgrounds
constexpr QRgb kLight = 0xFFFFEFDE;  // light boxes and the two text boxes
constexpr QRgb kColumn = 0xFFA57488; // the left column, the genre box, headings and captions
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
};

constexpr Anchors kLeftBottom = AnchorLeft | AnchorBottom;
constexpr Anchors kLeftRightBottom = AnchorLeft | AnchorRight | AnchorBottom;
constexpr Anchors kLeftTopRight = AnchorLeft | AnchorTop | AnchorRight;
constexpr Anchors kTopRight = AnchorTop | AnchorRight;
constexpr Anchors kAllEdges = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;
constexpr Anchors kLeftTopBottom = AnchorLeft | AnchorTop | AnchorBottom;

constexpr QSize kClientSize(800, 600);
constexpr QSize kMinimumSize(640, 480);
constexpr QPoint kDetailsPagePlace(2, 66);
constexpr int kGenreColumns = 2;
constexpr int kGenreItemHeight = 15;
constexpr int kResultLineHeight = 14;
constexpr int kTextBoxMargin = 1;
// 8 pt at 96 dots per inch; the layout is drawn in pixels.
constexpr int kWindowFontPixels = 11;

// clang-format off
// The window itself, in paint order. Panel1 comes last and so lies above Panel2.
constexpr Element kWindowElements[] = {
//   kind               name          left top  width height anchors       back    fore    outline font  flags  text
    {Kind::Shape,       "Shape1",     {  0, 64, 799, 536}, kLeftTop,     kMauve, kWhite,  2,     {},   0,     ""},
    {Kind::Picture,     "Image1",     {  0,  0, 800,  65}, kLeftTopRight, 0,     0,       0,     {},   0,     ""},
    {Kind::SpeedButton, "sbMinimize", {760,  4,  16,  16}, kTopRight,     0,     0,       0,     {},   0,     ""},
    {Kind::SpeedButton, "sbClose",    {776,  4,  16,  16}, kTopRight,     0,     0,       0,     {},   0,     ""},
    {Kind::Panel,       "Panel2",     {  2, 66, 795, 533}, kLeftTopRight, kPage, 0,       0,     {},   0,     ""},
    {Kind::Panel,       "Panel1",     {  2, 66, 795, 532}, kAllEdges,     kPage, 0,       0,     {},   0,     ""},
};

// The search page Panel2, in paint order; its windowed controls come last and lie above the rest.
constexpr Element kSearchPage[] = {
//   kind             name           left  top width height anchors           back    fore         outline font        flags                text
    {Kind::Shape,     "Shape9",      {272,   0, 524, 533}, kLeftTop,         kPage,  kWhite,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape8",      {280,   8, 505, 201}, kLeftTop,         kLight, kMauve,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape5",      {  0,   0, 273, 533}, kLeftTop,         kColumn, kWhite,     1,      {},         0,                   ""},
    {Kind::Shape,     "Shape14",     {280, 224, 505, 297}, kLeftTop,         kMauve, kWhite,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape10",     {  8,  80, 257, 129}, kLeftTop,         kMauve, kWhite,      1,      {},         0,                   ""},
    {Kind::Label,     "RFullNLabel", {288,  14, 489,  33}, kLeftBottom,      0,      kWindowText, 0,      {15, true}, Fixed,               "Capt"},
    {Kind::Label,     "ShDescLabel", {288,  48, 489, 137}, kLeftRightBottom, 0,      kColumn,     0,      {12, true}, Fixed,               "Capt"},
    {Kind::Shape,     "Shape6",      {  7, 216, 258, 305}, kLeftTop,         kColumn, kWhite,     16,     {},         0,                   ""},
    {Kind::Label,     "Label7",      {104, 216,  47,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Жанры"},
    {Kind::Shape,     "Shape7",      { 16, 118, 241,  21}, kLeftTop,         kWhite, kBlack,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape11",     {  8,  80, 257,  17}, kLeftTop,         kWhite, kWhite,      1,      {},         0,                   ""},
    {Kind::Label,     "Label1",      {112,  80,  39,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Поиск"},
    {Kind::Label,     "Label2",      { 16, 160,  56,  15}, kLeftTop,         0,      kWindowText, 0,      {12, true}, 0,                   "Издатель"},
    {Kind::Label,     "PriceLbl2",   {294, 188,  29,  16}, kLeftBottom,      0,      kWindowText, 0,      {13, true}, 0,                   "Capt"},
    {Kind::Shape,     "Shape13",     {  8,  16, 257,  57}, kLeftTop,         kMauve, kWhite,      1,      {},         0,                   ""},
    {Kind::Shape,     "Shape12",     {  8,   8, 257,  17}, kLeftTop,         kWhite, kWhite,      1,      {},         0,                   ""},
    {Kind::Label,     "Label14",     { 88,   8,  95,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Главное меню"},
    {Kind::Label,     "Label15",     { 72,  40, 129,  19}, kLeftTop,         0,      kWhite,      0,      {16, true}, HandCursor | Link,   "Правила заказа!"},
    {Kind::Shape,     "Shape15",     {280, 216, 505,  17}, kLeftTop,         kWhite, kWhite,      1,      {},         0,                   ""},
    {Kind::Label,     "Label16",     {464, 216, 128,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Результаты поиска"},
    {Kind::Label,     "IDLbl2",      {414, 188,  91,  16}, kLeftBottom,      0,      kWindowText, 0,      {13, true}, 0,                   "ID на складе: "},
    {Kind::Label,     "GnrCntLbl",   { 16, 504, 202,  16}, kLeftTop,         kWhite, kColumn,     0,      {13, true}, Opaque,              "Найдено дисков этих жанров: "},
    {Kind::Edit,      "RNEdit",      { 24, 120, 225,  17}, kLeftTop,         kWhite, kWindowText, 0,      {11, true}, 0,                   ""},
    {Kind::CheckList, "ChLB1",       {  8, 232, 256, 273}, kLeftTop,         kMauve, kWhite,      0,      {12, true}, 0,                   ""},
    {Kind::ComboBox,  "VendCB",      { 88, 160, 169,  22}, kLeftTop,         kWhite, kWindowText, 0,      kWindowFont, 0,                  "Выберите издателя"},
    {Kind::ListBox,   "LB1",         {288, 240, 489, 273}, kLeftTop,         kMauve, kWhite,      0,      {11, true}, 0,                   ""},
};

// The details page Panel1, in paint order.
constexpr Element kDetailsPage[] = {
//   kind            name          left  top width height anchors      back    fore         outline font         flags       text
    {Kind::Shape,    "Shape4",     {  4, 388, 788, 141}, kLeftTop,    kLight, kMauve,      1,      {},          0,          ""},
    {Kind::Shape,    "Shape3",     {  4, 100, 788, 285}, kLeftTop,    kLight, kMauve,      1,      {},          0,          ""},
    {Kind::Shape,    "Shape2",     {  4,   4, 788,  93}, kLeftTop,    kLight, kMauve,      1,      {},          0,          ""},
    {Kind::Label,    "Label3",     { 32, 104, 101,  16}, kLeftTop,    0,      kColumn,     0,      {13, true},  0,          "Описание игры"},
    {Kind::Label,    "Label4",     { 24, 400, 156,  16}, kLeftTop,    0,      kColumn,     0,      {13, true},  0,          "Системные требования"},
    {Kind::Label,    "Label5",     { 12,  75,  38,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Цена:"},
    {Kind::Label,    "Label6",     {340,  59,  66,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Издатель:"},
    {Kind::Label,    "RNLabel",    { 11,   8, 758,  41}, kLeftTop,    0,      kWindowText, 0,      {16, true},  Fixed | Link, ""},
    {Kind::Label,    "Label8",     {340,  43,  89,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Разработчик:"},
    {Kind::Label,    "CreatLbl",   {438,  43,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt"},
    {Kind::Label,    "PriceLbl",   { 70,  75,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt"},
    {Kind::Label,    "VendLbl",    {438,  59,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt"},
    {Kind::Label,    "Label9",     { 12,  43,  40,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Жанр:"},
    {Kind::Label,    "Label10",    { 12,  59,  51,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "Дисков:"},
    {Kind::Label,    "GenreLbl",   { 70,  43,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt"},
    {Kind::Label,    "NOCDLbl",    { 70,  59,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt"},
    {Kind::Label,    "Label13",    {656,  71, 126,  18}, kLeftBottom, 0,      kColumn,     0,      {15, true},  HandCursor | Link, "ГЛАВНОЕ МЕНЮ"},
    {Kind::Label,    "Label11",    {340,  75,  87,  16}, kLeftBottom, 0,      kColumn,     0,      {13, true},  0,          "ID на складе:"},
    {Kind::Label,    "IDLbl",      {438,  76,  27,  16}, kLeftBottom, 0,      kWindowText, 0,      {13, false}, 0,          "Capt"},
    {Kind::RichText, "LoDescRE",   { 16, 128, 769, 249}, kAllEdges,   kLight, kWindowText, 0,      {13, false}, 0,          ""},
    {Kind::RichText, "SysReqRE",   { 16, 416, 769, 105}, kLeftTopBottom, kLight, kWindowText, 0,   {13, false}, 0,          ""},
};
// clang-format on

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

// Builds a parent's elements in paint order: a later sibling is drawn over an earlier one.
template <std::size_t Count> void createElements(const Element (&table)[Count], QWidget* parent) {
    auto* anchors = new AnchorKeeper(parent);
    for (const Element& spec : table)
        anchors->anchor(createElement(spec, parent), spec.anchors);
}

template <typename T> T* element(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

} // namespace

void TForm1::createWindow() {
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

// Shape1 frames both pages; the banner and its buttons come after it and lie above it.
void TForm1::createFrame() {
    createElements(kWindowElements, this);
    Panel2 = element<PageWidget>(this, "Panel2");
    Panel1 = element<PageWidget>(this, "Panel1");
    Panel1->hide();
}

void TForm1::createBanner() {
    Image1 = element<PictureWidget>(this, "Image1");
    sbMinimize = element<GlyphButton>(this, "sbMinimize");
    sbClose = element<GlyphButton>(this, "sbClose");
    Image1->setPicture(bannerPixmap(), denseBannerPixmap());
    sbMinimize->setGlyph(minimizeGlyph(), minimizeGlyphOutline());
    sbClose->setGlyph(closeGlyph(), closeGlyphOutline());
}

void TForm1::createSearchPage() {
    createElements(kSearchPage, Panel2);
    RFullNLabel = element<CaptionLabel>(Panel2, "RFullNLabel");
    ShDescLabel = element<CaptionLabel>(Panel2, "ShDescLabel");
    PriceLbl2 = element<CaptionLabel>(Panel2, "PriceLbl2");
    Label15 = element<CaptionLabel>(Panel2, "Label15");
    IDLbl2 = element<CaptionLabel>(Panel2, "IDLbl2");
    GnrCntLbl = element<CaptionLabel>(Panel2, "GnrCntLbl");
    RNEdit = element<QLineEdit>(Panel2, "RNEdit");
    ChLB1 = element<GenreCheckList>(Panel2, "ChLB1");
    VendCB = element<TypedTextComboBox>(Panel2, "VendCB");
    LB1 = element<ResultListView>(Panel2, "LB1");

    m_resultPositions = new ResultPositionsModel(m_catalogue, this);
    LB1->setModel(m_resultPositions);
    setGenreItems(builtinGenres());
    // Keeps the prompt that the layout put into the text field.
    setPublisherItems(builtinPublishers());
}

void TForm1::createDetailsPage() {
    createElements(kDetailsPage, Panel1);
    Label5 = element<CaptionLabel>(Panel1, "Label5");
    Label6 = element<CaptionLabel>(Panel1, "Label6");
    Label8 = element<CaptionLabel>(Panel1, "Label8");
    RNLabel = element<CaptionLabel>(Panel1, "RNLabel");
    CreatLbl = element<CaptionLabel>(Panel1, "CreatLbl");
    PriceLbl = element<CaptionLabel>(Panel1, "PriceLbl");
    VendLbl = element<CaptionLabel>(Panel1, "VendLbl");
    GenreLbl = element<CaptionLabel>(Panel1, "GenreLbl");
    NOCDLbl = element<CaptionLabel>(Panel1, "NOCDLbl");
    Label13 = element<CaptionLabel>(Panel1, "Label13");
    IDLbl = element<CaptionLabel>(Panel1, "IDLbl");
    LoDescRE = element<QTextEdit>(Panel1, "LoDescRE");
    SysReqRE = element<QTextEdit>(Panel1, "SysReqRE");
}

// The Tab key visits the search controls, then the details page's text boxes while it is shown.
void TForm1::setFocusOrder() {
    setTabOrder(RNEdit, ChLB1);
    setTabOrder(ChLB1, LB1);
    setTabOrder(LB1, VendCB);
    setTabOrder(VendCB, LoDescRE);
    setTabOrder(LoDescRE, SysReqRE);
    // The window's first focus: the buttons on the banner come earlier among its children.
    RNEdit->setFocus(Qt::OtherFocusReason);
}

namespace {

struct Description {
    const char* element;
    const char* name;        // read out for the element
    const char* description; // read out after the name; may be empty
    const char* toolTip;     // shown on pointing at the element; may be empty
};

// What assistive technology says of every element that takes the focus or a click. Captions
// that are links or show catalogue text are named by their own text.
constexpr Description kDescriptions[] = {
    {"sbMinimize", "Свернуть", "Свернуть окно каталога", "Свернуть"},
    {"sbClose", "Закрыть", "Закрыть каталог", "Закрыть"},
    {"RNEdit", "Поиск", "Текст в названии, описании или у разработчика", ""},
    {"VendCB", "Издатель", "Выберите издателя из списка или введите его название", ""},
    {"ChLB1", "Жанры", "Отмеченные жанры", ""},
    {"LB1", "Результаты поиска", "", ""},
    {"Label15", "Правила заказа", "Открыть правила заказа (F1)", ""},
    {"Label13", "Главное меню", "Вернуться к поиску", ""},
    {"RNLabel", "", "Вернуться к поиску", ""},
    {"LoDescRE", "Описание игры", "", ""},
    {"SysReqRE", "Системные требования", "", ""},
};

} // namespace

void TForm1::describeElements() {
    // The caption beside the publisher box names it, as a screen reader on Linux expects.
    findChild<CaptionLabel*>(QStringLiteral("Label2"))->setBuddy(VendCB);
    setAccessibleName(QStringLiteral("Tamvelor"));
    setAccessibleDescription(QString::fromUtf8("Каталог дисков"));
    for (const Description& entry : kDescriptions) {
        auto* element = findChild<QWidget*>(QLatin1String(entry.element));
        if (*entry.name)
            element->setAccessibleName(QString::fromUtf8(entry.name));
        if (*entry.description)
            element->setAccessibleDescription(QString::fromUtf8(entry.description));
        if (*entry.toolTip)
            element->setToolTip(QString::fromUtf8(entry.toolTip));
    }
}

void TForm1::wireEvents() {
    // The listing announces its row 1 from inside every change of its row count, loading included.
    SG1.onSelectCell([this](int column, std::size_t row) { SG1SelectCell(column, row); });

    // Every change of the search text, every publisher typed or chosen and every genre ticked
    // by the user runs the filter; what the program sets itself runs nothing.
    connect(RNEdit, &QLineEdit::textChanged, this, &TForm1::RNEditChange);
    connect(VendCB->lineEdit(), &QLineEdit::textEdited, this, &TForm1::RNEditChange);
    connect(VendCB, &QComboBox::activated, this, &TForm1::RNEditChange);
    connect(ChLB1, &GenreCheckList::clickCheck, this, &TForm1::RNEditChange);

    connect(LB1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_programSelects)
            LB1Click();
    });
    connect(LB1, &ResultListView::dblClick, this, &TForm1::SG1DblClick);
    connect(RNLabel, &CaptionLabel::clicked, this, &TForm1::SG1DblClick);
    connect(Label13, &CaptionLabel::clicked, this, &TForm1::SG1DblClick);
    connect(sbMinimize, &QAbstractButton::clicked, this, &TForm1::sbMinimizeClick);
    connect(sbClose, &QAbstractButton::clicked, this, &TForm1::sbCloseClick);
    connect(Label15, &CaptionLabel::clicked, this, &TForm1::Label15Click);
    // F1 opens the rules as the link does, from anywhere in the window.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &TForm1::Label15Click);
    m_focusMark = new FocusMark(this);

    // VendCB has no key handler: Enter, Esc and F3 do nothing there.
    for (QWidget* control : {static_cast<QWidget*>(RNEdit), static_cast<QWidget*>(ChLB1), static_cast<QWidget*>(LB1),
                             static_cast<QWidget*>(LoDescRE), static_cast<QWidget*>(SysReqRE)})
        control->installEventFilter(this);
    // The links and the buttons take Esc and F3 as the bound controls do.
    for (QWidget* pressable :
         {static_cast<QWidget*>(Label15), static_cast<QWidget*>(RNLabel), static_cast<QWidget*>(Label13),
          static_cast<QWidget*>(sbMinimize), static_cast<QWidget*>(sbClose)})
        pressable->installEventFilter(this);
    // The window drags from its own surface too, where the pages and the banner leave it bare.
    for (QWidget* dragElement :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(Image1), static_cast<QWidget*>(Panel2),
          static_cast<QWidget*>(ShDescLabel), static_cast<QWidget*>(Panel1)})
        dragElement->installEventFilter(this);
}

} // namespace tamvelor
