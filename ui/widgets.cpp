#include "ui/widgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

namespace tamvelor {
namespace {

// The check boxes stand out as white squares with a black tick, whatever the list's colours.
class CheckBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        QStyleOptionViewItem box = item;
        box.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, view);
        box.palette.setColor(QPalette::Base, Qt::white);
        box.palette.setColor(QPalette::Text, Qt::black);
        box.palette.setColor(QPalette::Window, Qt::white);
        box.palette.setColor(QPalette::WindowText, Qt::black);
        box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_Selected);
        box.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, view);
    }
};

} // namespace

TShape::TShape(QColor fill, QColor outline, int outlineWidth, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_outline(outline)
    , m_outlineWidth(outlineWidth) {}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_outline);
    const int inset = m_outlineWidth;
    const QRect inside = rect().adjusted(inset, inset, -inset, -inset);
    if (inside.isValid())
        painter.fillRect(inside, m_fill);
}

// A shape is the topmost element where it lies: a press there is its own, and its parent (a
// page that would start a window drag) never hears of it.
void TShape::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TShape::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void TShape::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void TShape::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

TLabel::TLabel(Sizing sizing, QWidget* parent)
    : QLabel(parent)
    , m_sizing(sizing) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(sizing == Sizing::Fixed);
    setMargin(0);
    setIndent(0);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TLabel::setCaption(const QString& text) {
    setText(text);
    adjustToText();
}

void TLabel::adjustToText() {
    if (m_sizing != Sizing::Auto)
        return;
    const QFontMetrics metrics(font());
    // An empty caption keeps the height of a line, as a blank would.
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    resize(metrics.horizontalAdvance(measured), metrics.height());
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

// The second press of a double click is no second click.
void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    m_pressed = false;
    event->accept();
}

void TLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

TImage::TImage(QWidget* parent)
    : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

TSpeedButton::TSpeedButton(QWidget* parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TSpeedButton::setGlyph(const QImage& glyph) {
    m_glyph = glyph;
    update();
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool down = isDown();
    if (down || underMouse())
        qDrawShadeRect(&painter, rect(), palette(), down, 1);
    if (m_glyph.isNull())
        return;
    // Centred with the odd pixel to the right and below; a pressed button pushes it one more.
    QPoint at((width() - m_glyph.width() + 1) / 2, (height() - m_glyph.height() + 1) / 2);
    if (down)
        at += QPoint(1, 1);
    painter.drawImage(at, m_glyph);
}

TCheckListBox::TCheckListBox(int columns, int itemHeight, QWidget* parent)
    : QListWidget(parent)
    , m_columns(columns)
    , m_itemHeight(itemHeight) {
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new CheckBoxDelegate(this));
    updateGrid();
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_programIsSetting)
            emit clickCheck(row(item));
    });
}

void TCheckListBox::setItems(const QStringList& items) {
    const QScopedValueRollback guard(m_programIsSetting, true);
    clear();
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Gives every new item the size of a grid cell.
    updateGrid();
}

bool TCheckListBox::isChecked(int index) const {
    const QListWidgetItem* found = item(index);
    return found && found->checkState() == Qt::Checked;
}

void TCheckListBox::setChecked(int index, bool checked) {
    const QScopedValueRollback guard(m_programIsSetting, true);
    if (QListWidgetItem* found = item(index))
        found->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<bool> TCheckListBox::checkStates() const {
    std::vector<bool> states(static_cast<std::size_t>(count()));
    for (int k = 0; k < count(); ++k)
        states[static_cast<std::size_t>(k)] = isChecked(k);
    return states;
}

void TCheckListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    updateGrid();
}

// Each column takes an equal share of the list's width. A column holds as many items as its
// height has room for; only items beyond the visible columns bring the horizontal scroll bar,
// which Qt would otherwise keep room for at the bottom of every column.
void TCheckListBox::updateGrid() {
    const QSize cell(qMax(1, width() / m_columns), m_itemHeight);
    setGridSize(cell);
    const int fitting = m_columns * (height() / m_itemHeight);
    setHorizontalScrollBarPolicy(count() > fitting ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QScopedValueRollback guard(m_programIsSetting, true);
    for (int k = 0; k < count(); ++k)
        item(k)->setSizeHint(cell);
}

TListBox::TListBox(int lineHeight, QWidget* parent)
    : QTableView(parent) {
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(lineHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list for the next control instead of walking its cells.
    setTabKeyNavigation(false);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dblClick();
}

// Qt makes the first line current when the list gains the focus, so that the first arrow key
// would go to the second line. With nothing selected the list keeps no current line, and the
// first arrow key selects the first.
void TListBox::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (selectionModel() && !selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

} // namespace tamvelor
