#include "ui/umain.h"

#include "catalogue/fields.h"
#include "catalogue/record_fields.h"
#include "catalogue/stock_id.h"
#include "search/disc_filter.h"
#include "ui/accessibility/accessible_factory.h"
#include "ui/edge_text.h"
#include "ui/platform.h"
#include "ui/result_positions_model.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/genre_check_list.h"
#include "ui/widgets/page_widget.h"
#include "ui/widgets/result_list_view.h"
#include "ui/widgets/typed_text_combo_box.h"

#include <QLineEdit>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <new>

namespace tamvelor {
namespace {

const QString kBlank = QStringLiteral(" ");

QStringList displayTexts(const ItemList& items) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items)
        texts.push_back(displayText(item));
    return texts;
}

} // namespace

QPoint firstWindowPosition(QSize screen, QSize window) {
    // Integer division rounds toward zero, so a screen one pixel too small gives 0, not -1.
    const int left = (screen.width() - window.width()) / 2;
    const int top = (screen.height() - window.height()) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

TForm1::TForm1(const AppPaths& paths, LoadProgress* progress, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_paths(paths) {
    // Assistive technology sees an element through the first interface asked of it, which any
    // change of a caption already asks for: the window's own interfaces come before any element.
    installAccessibleFactory();
    // The elements exist before the creation sequence runs: loading the catalogue already
    // shows a record through the listing's notification.
    createWindow();
    createFrame();
    createBanner();
    createSearchPage();
    createDetailsPage();
    setFocusOrder();
    describeElements();
    wireEvents();
    FormCreate(progress);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(LoadProgress* progress) {
    // A step that fails shows its error and ends the sequence; the window still opens with
    // what the steps before it set up.
    const auto succeeds = [](auto&& step) {
        try {
            step();
            return true;
        } catch (const std::exception& error) {
            Platform::showError(Platform::pathText(error.what()));
            return false;
        }
    };
    // 1. the catalogue and the listing, with the progress handed in
    if (!succeeds([&] { loadCatalogueStep(progress); }))
        return;
    using Step = void (TForm1::*)();
    static constexpr Step kSteps[] = {
        &TForm1::setClientSize,       // 2. 800 × 600
        &TForm1::stayOnTop,           // 3. always on top
        &TForm1::removeTitleBar,      // 4. no title bar
        &TForm1::setWindowFontSize,   // 5. 8 pt
        &TForm1::createKeyLists,      // 6. m_genreKeys from the built-in genres, m_resultPositions empty
        &TForm1::placeDetailsPage,    // 7. Panel1 over Panel2
        &TForm1::loadVocabularyFiles, // 8. genre.txt, then vendor.txt
        &TForm1::tickAllGenres,       // 9. raises no check event
        &TForm1::runStartupFilter,    // 10. the filter with the publisher preset
    };
    for (Step step : kSteps)
        if (!succeeds([&] { (this->*step)(); }))
            return;
}

// A catalogue that cannot be read is reported, and the window goes on as with an empty one,
// so that every later step and handler has a catalogue to work on. One too large for the memory
// there is goes the same way, with a box in the program's own words. (docs/decisions.md: "An
// unreadable catalogue is reported, then the window opens empty".)
void TForm1::loadCatalogueStep(LoadProgress* progress) {
    try {
        LoadCatalogue(progress);
        return;
    } catch (const CatalogueError& error) {
        Platform::showError(Platform::pathText(error.what()));
    } catch (const std::bad_alloc&) {
        Platform::showError(QString::fromUtf8("Not enough memory to load ") + Platform::pathText(m_paths.catalogPath));
    }
    m_filter.reset();
    m_catalogue = Catalogue();
    FillGrid();
}

void TForm1::setClientSize() {
    resize(800, 600);
}

void TForm1::stayOnTop() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TForm1::removeTitleBar() {
    setWindowFlag(Qt::FramelessWindowHint, true);
}

void TForm1::setWindowFontSize() {
    QFont font = this->font();
    font.setPixelSize(11); // 8 pt at 96 dots per inch
    setFont(font);
}

void TForm1::createKeyLists() {
    m_genreKeys = makeGenreKeys(m_genreItems);
    m_resultPositions->setPositions(nullptr);
}

void TForm1::placeDetailsPage() {
    Panel1->move(2, 66);
}

void TForm1::loadVocabularyFiles() {
    if (auto genres = loadGenreFile(m_paths.appDir + "genre.txt")) {
        setGenreItems(std::move(*genres));
        m_genreKeys = makeGenreKeys(m_genreItems);
    }
    if (auto publishers = loadVocabularyFile(m_paths.appDir + "vendor.txt"))
        setPublisherItems(*publishers);
}

void TForm1::tickAllGenres() {
    ChLB1->setChecked(0, true);
}

void TForm1::runStartupFilter() {
    m_startupPreset = true;
    ApplyFilter();
    m_startupPreset = false;
}

// The new items come unticked.
void TForm1::setGenreItems(ItemList items) {
    m_genreItems = std::move(items);
    ChLB1->setItems(displayTexts(m_genreItems));
}

// The text field keeps what it shows; no item becomes the chosen one.
// Each item keeps its own bytes beside its text, since not every byte survives the trip through
// text and back (0x98 has no character).
void TForm1::setPublisherItems(const ItemList& items) {
    const QString text = VendCB->currentText();
    VendCB->clear();
    for (const std::string& item : items)
        VendCB->addItem(displayText(item), QByteArray::fromStdString(item));
    VendCB->setCurrentIndex(-1);
    VendCB->setEditText(text);
}

// The chosen item's bytes while the box shows it as chosen; text the user typed goes through the
// code page.
std::optional<std::string> TForm1::publisherText() const {
    const int chosen = VendCB->currentIndex();
    if (chosen >= 0 && VendCB->itemText(chosen) == VendCB->currentText())
        return VendCB->itemData(chosen).toByteArray().toStdString();
    return catalogueText(VendCB->currentText());
}

void TForm1::LoadCatalogue(LoadProgress* progress) {
    m_detailsShown = false;
    m_filter.reset();
    m_catalogue = Catalogue::load(m_paths.catalogPath, progress);
    m_filter = std::make_unique<DiscFilter>(m_catalogue);
    FillGrid();
}

void TForm1::FillGrid() {
    // Every result line carries its record's position, so the window never looks a record up by
    // its identifier: the index that filling the listing builds is not kept.
    IdIndex unusedIndex;
    fillGrid(m_catalogue, SG1, unusedIndex);
}

const DiscFilter& TForm1::filter() {
    // Prepared once for the catalogue, which never changes after loading.
    if (!m_filter)
        m_filter = std::make_unique<DiscFilter>(m_catalogue);
    return *m_filter;
}

void TForm1::ApplyFilter() {
    FilterQuery query;
    query.publisher = publisherText();
    query.text = catalogueText(RNEdit->text());
    query.genreTicked = ChLB1->checkStates();
    query.startupPreset = m_startupPreset;
    // The listing's notifications during the run show a record on the details page.
    SharedPositions found = filter().run(query, m_genreKeys, SG1);
    const std::size_t count = found->size();

    for (CaptionLabel* label : {ShDescLabel, RFullNLabel, PriceLbl2, IDLbl2})
        label->setCaption(kBlank);
    // All lines at once: the model's reset drops the selection without a word, so no LB1Click
    // runs, and only the scroll position needs taking back to the first line.
    m_resultPositions->setPositions(std::move(found));
    LB1->scrollToTop();
    const QString counted = QString::fromUtf8("Найдено дисков: ") + QString::number(count);
    GnrCntLbl->setCaption(counted);
    // Said aloud by a screen reader: the list's description, and an alert from the count.
    LB1->setAccessibleDescription(counted);
    Platform::announce(GnrCntLbl, counted);
}

void TForm1::RNEditChange() {
    ApplyFilter();
}

void TForm1::ShowRecord(std::int32_t position) {
    if (position < 0 || static_cast<std::uint32_t>(position) >= m_catalogue.recordCount()) {
        LoDescRE->setPlainText(kBlank);
        SysReqRE->setPlainText(kBlank);
        for (CaptionLabel* label : {VendLbl, PriceLbl, PriceLbl2, ShDescLabel, RFullNLabel, RNLabel, CreatLbl})
            label->setCaption(kBlank);
        return;
    }
    // One split of the record's line gives every field: a line of megabytes is crossed once.
    const RecordFields fields = recordFieldsAt(m_catalogue, static_cast<std::uint32_t>(position));
    const auto field = [&](int index) {
        return displayText(fields[static_cast<std::size_t>(index)]);
    };
    const QString price = field(Price) + QString::fromUtf8(" руб.");
    const QString stockId = field(StockId);
    const QString rusName = field(RusName);
    LoDescRE->setPlainText(field(LongDesc));
    SysReqRE->setPlainText(field(SysReq));
    VendLbl->setCaption(field(Vendor));
    PriceLbl->setCaption(price);
    PriceLbl2->setCaption(QString::fromUtf8("Цена: ") + price);
    IDLbl->setCaption(stockId);
    IDLbl2->setCaption(QString::fromUtf8("ID на складе: ") + stockId);
    ShDescLabel->setCaption(field(ShortDesc));
    RFullNLabel->setCaption(rusName);
    QString title = rusName;
    if (!fields[EngName].empty())
        title += QStringLiteral(" (") + field(EngName) + QStringLiteral(")");
    RNLabel->setCaption(title);
    CreatLbl->setCaption(field(Creator));
    GenreLbl->setCaption(field(Genre));
    NOCDLbl->setCaption(field(NumCD));
}

// Row 1 names its record by position, so a record whose identifier shares its value with an
// earlier one still shows itself; a row that a run without results cleared names none.
void TForm1::SG1SelectCell(int /*column*/, std::size_t row) {
    const auto position = SG1.rowPosition(row);
    ShowRecord(position ? static_cast<std::int32_t>(*position) : -1);
}

void TForm1::setVisible(bool visible) {
    if (visible && !m_placed && isWindow()) {
        m_placed = true;
        const QRect screenArea = screen()->geometry();
        move(screenArea.topLeft() + firstWindowPosition(screenArea.size(), size()));
    }
    QWidget::setVisible(visible);
}

} // namespace tamvelor
