#include "ui/widgets/result_list_view.h"

#include "ui/accessibility/item_list_accessible.h"
#include "ui/widgets/shown_start.h"

#include <QApplication>
#include <QCache>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tamvelor {
namespace {

// A line is drawn on one line, cut at the list's edge: of a title of thousands of letters only a
// start wider than the line is shaped, which shows the same.
//
// Drawing a line lays its text out three times (for its size, its cut and its glyphs), most of
// what a keystroke's paint costs. A search keeps most of the titles that were in sight, so each
// line is drawn once into a picture of its own and the picture kept, under a key made of all that
// decides how the line looks. A line neither selected, current nor under the pointer shows only
// its text on the list's background, so its picture stops shortly after the text: new lines cost
// fresh memory, and titles are mostly short. On a background that is not one plain colour the
// line is drawn as is.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(QObject* parent)
        : QStyledItemDelegate(parent)
        , m_drawnLines(kKeptPictureBytes) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem line = option;
        QStyledItemDelegate::initStyleOption(&line, index);
        const int textWidth = cutAtTheEdge(&line);
        const QBrush background = line.palette.brush(colourGroup(line.state), QPalette::Base);
        if (background.style() != Qt::SolidPattern || line.rect.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const qreal pixelRatio = painter->device()->devicePixelRatioF();
        const int pictureWidth = textAlone(line.state) && textWidth >= 0
                                     ? std::min(line.rect.width(), textWidth + kRoomBesideText)
                                     : line.rect.width();
        const QString key = pictureKey(line, pictureWidth, pixelRatio);
        if (const QPixmap* kept = m_drawnLines.object(key)) {
            painter->drawPixmap(line.rect.topLeft(), *kept);
            return;
        }
        auto* picture = new QPixmap(drawnLine(line, pictureWidth, background.color(), pixelRatio));
        painter->drawPixmap(line.rect.topLeft(), *picture);
        m_drawnLines.insert(key, picture, pictureBytes(*picture));
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        cutAtTheEdge(option);
    }

private:
    // The style's margins on both sides of the text, and the overhang of a last letter, with room
    // to spare.
    static constexpr int kRoomBesideText = 24;

    // Cuts the text to a start wider than the line, when the line is drawn from the left; returns
    // the width of the text kept, or -1 when the text is drawn as it is.
    static int cutAtTheEdge(QStyleOptionViewItem* option) {
        const bool fromTheLeft = option->direction == Qt::LeftToRight &&
                                 (option->displayAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
        if (!fromTheLeft || option->rect.width() <= 0)
            return -1;
        auto [start, width] = startWiderThan(option->fontMetrics, option->text, option->rect.width());
        option->text = std::move(start);
        return width;
    }

    // The style draws such a line as its text on the list's background, with nothing past it.
    static bool textAlone(QStyle::State state) {
        return !(state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver));
    }

    // A hundred whole lines of a list 600 pixels wide, or several hundred plain ones: a few
    // lists' worth, where one shows some twenty-five lines.
    static constexpr qsizetype kKeptPictureBytes = 4 * 1024 * 1024;

    static QPalette::ColorGroup colourGroup(QStyle::State state) {
        if (!(state & QStyle::State_Enabled))
            return QPalette::Disabled;
        return (state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    }

    static qsizetype pictureBytes(const QPixmap& picture) {
        return std::max<qsizetype>(1, qsizetype{picture.width()} * picture.height() * 4);
    }

    static QString pictureKey(const QStyleOptionViewItem& line, int pictureWidth, qreal pixelRatio) {
        return QStringLiteral("%1/%2x%3 %4 %5 %6 %7 %8 %9 %10 ")
                   .arg(pictureWidth)
                   .arg(line.rect.width())
                   .arg(line.rect.height())
                   .arg(static_cast<int>(line.state))
                   .arg(static_cast<int>(line.features))
                   .arg(static_cast<int>(line.viewItemPosition))
                   .arg(static_cast<int>(line.displayAlignment) | (static_cast<int>(line.direction) << 16))
                   .arg(line.palette.cacheKey())
                   .arg(pixelRatio)
                   .arg(line.font.key()) +
               line.text;
    }

    // The first `width` pixels of the line as the style draws it on the list's background, at the
    // screen's pixel ratio.
    static QPixmap drawnLine(QStyleOptionViewItem line, int width, const QColor& background, qreal pixelRatio) {
        QPixmap picture((QSizeF(width, line.rect.height()) * pixelRatio).toSize());
        picture.setDevicePixelRatio(pixelRatio);
        picture.fill(background);
        line.rect.moveTopLeft(QPoint(0, 0));
        QPainter painter(&picture);
        const QWidget* view = line.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &line, &painter, view);
        return picture;
    }

    mutable QCache<QString, QPixmap> m_drawnLines;
};

} // namespace

ResultListView::ResultListView(int lineHeight, QWidget* parent)
    : QTableView(parent)
    , m_lineHeight(lineHeight) {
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
    setItemDelegate(new LineDelegate(this));
}

int ResultListView::wholeLinesShown() const {
    return std::max(1, viewport()->height() / m_lineHeight);
}

// Without a current line every key but End starts from the first line, as the first arrow key
// in a list box selects its first line. A page is the number of whole lines shown, less the one
// the move starts from, so that the line moved to was the last (or first) one in sight.
QModelIndex ResultListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int lines = model() ? model()->rowCount(rootIndex()) : 0;
    if (lines == 0)
        return {};
    const int last = lines - 1;
    const QModelIndex current = currentIndex();
    const int page = std::max(1, wholeLinesShown() - 1);
    int line = 0;
    if (!current.isValid()) {
        switch (cursorAction) {
        case MoveEnd:
            line = last;
            break;
        case MovePageDown:
            line = std::min(last, page);
            break;
        default:
            line = 0;
            break;
        }
        return model()->index(line, 0, rootIndex());
    }
    line = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        line -= 1;
        break;
    case MoveDown:
    case MoveNext:
        line += 1;
        break;
    case MovePageUp:
        line -= page;
        break;
    case MovePageDown:
        line += page;
        break;
    case MoveHome:
        line = 0;
        break;
    case MoveEnd:
        line = last;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model()->index(std::clamp(line, 0, last), 0, rootIndex());
}

// Ctrl+click and Ctrl+Space would deselect the selected line in Qt's single selection; here
// they choose it again, so the quick view and Enter never lose their line.
QItemSelectionModel::SelectionFlags ResultListView::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
    QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        command = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return command;
}

// Assistive technology follows the current line as the focused item of the list. The table's own
// events are left out: they number the cells of a table with headers, not the lines of a list.
void ResultListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid())
        notifyLineFocused(this, current.row());
}

void ResultListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    for (const QModelIndex& index : deselected.indexes())
        notifyLineSelected(this, index.row(), false);
    for (const QModelIndex& index : selected.indexes())
        notifyLineSelected(this, index.row(), true);
}

void ResultListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dblClick();
}

// Qt makes the first line current when the list gains the focus, so that the first arrow key
// would go to the second line. With nothing selected the list keeps no current line, and the
// first arrow key selects the first.
// Coming back to the list, a screen reader hears the selected line after the list itself, whose
// focus is told only once this handler has run.
void ResultListView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (selectionModel() && !selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    viewport()->update();
    notifyCurrentLineWhenFocused(this);
}

void ResultListView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

// While the list holds the focus a frame marks the current line, or the first line while none is
// current, where the first key will go. It is drawn in the window text's colour, which stands out
// from the list's mauve and from the selection (the white of the titles would not).
void ResultListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!hasFocus() || !model() || model()->rowCount(rootIndex()) == 0)
        return;
    const QModelIndex current = currentIndex();
    const QModelIndex marked = current.isValid() ? current : model()->index(0, 0, rootIndex());
    const QRect line = visualRect(marked).adjusted(0, 0, -1, -1);
    if (!line.isValid() || !viewport()->rect().intersects(line))
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawRect(line);
}

} // namespace tamvelor
