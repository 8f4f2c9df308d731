#include "ui/main_window.h"

#include "catalogue/fields.h"
#include "catalogue/record_fields.h"
#include "search/disc_filter.h"
#include "ui/accessibility/accessible_factory.h"
#include "ui/edge_text.h"
#include "ui/look/metrics.h"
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
#include <numeric>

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

MainWindow::MainWindow(const AppPaths& paths, LoadProgress* progress, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_paths(paths) {
    // Assistive technology sees an element through the first interface asked of it, which any
    // change of a caption already asks for: the window's own interfaces come before any element.
    installAccessibleFactory();
    // The elements exist before the creation sequence runs: loading the catalogue already
    // blanks the record it shows.
    createWindow();
    createFrame();
    createBanner();
    createSearchPage();
    createDetailsPage();
    setFocusOrder();
    describeElements();
    wireEvents();
    prepareCovers();
    runCreationSequence(progress);
}

MainWindow::~MainWindow() = default;

void MainWindow::runCreationSequence(LoadProgress* progress) {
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
    // 1. the catalogue, with the progress handed in
    if (!succeeds([&] { loadCatalogueStep(progress); }))
        return;
    using Step = void (MainWindow::*)();
    static constexpr Step kSteps[] = {
        &MainWindow::setClientSize,       // 2. the client size
        &MainWindow::stayOnTop,           // 3. always on top
        &MainWindow::removeTitleBar,      // 4. no title bar
        &MainWindow::setWindowFontSize,   // 5. 8 pt
        &MainWindow::createKeyLists,      // 6. m_genreKeys from the built-in genres, m_resultPositions empty
        &MainWindow::placeDetailsPage,    // 7. m_detailsPage over m_searchPage
        &MainWindow::loadVocabularyFiles, // 8. genre.txt, then vendor.txt
        &MainWindow::tickAllGenres,       // 9. raises no check event
        &MainWindow::runStartupFilter,    // 10. the filter with the publisher preset
    };
    for (Step step : kSteps)
        if (!succeeds([&] { (this->*step)(); }))
            return;
}

// A catalogue that cannot be read is reported, and the window goes on as with an empty one,
// so that every later step and handler has a catalogue to work on. One too large for the memory
// there is goes the same way, with a box in the program's own words. (docs/decisions.md: "An
// unreadable catalogue is reported, then the window opens empty".)
void MainWindow::loadCatalogueStep(LoadProgress* progress) {
    try {
        loadCatalogue(progress);
        return;
    } catch (const CatalogueError& error) {
        Platform::showError(Platform::pathText(error.what()));
    } catch (const std::bad_alloc&) {
        Platform::showError(QString::fromUtf8("Not enough memory to load ") + Platform::pathText(m_paths.catalogPath));
    }
    m_filter.reset();
    m_catalogue = Catalogue();
    if (const auto shown = m_leadingRecord.afterLoading(0))
        showRecord(*shown);
}

void MainWindow::setClientSize() {
    resize(metrics::kClientSize);
}

void MainWindow::stayOnTop() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void MainWindow::removeTitleBar() {
    setWindowFlag(Qt::FramelessWindowHint, true);
}

void MainWindow::setWindowFontSize() {
    QFont font = this->font();
    font.setPixelSize(metrics::kWindowFontPixels);
    setFont(font);
}

void MainWindow::createKeyLists() {
    m_genreKeys = makeGenreKeys(m_genreItems);
    m_resultPositions->setPositions(nullptr);
}

void MainWindow::placeDetailsPage() {
    m_detailsPage->move(metrics::kDetailsPagePlace);
}

void MainWindow::loadVocabularyFiles() {
    if (auto genres = loadGenreFile(m_paths.appDir + "genre.txt")) {
        setGenreItems(std::move(*genres));
        m_genreKeys = makeGenreKeys(m_genreItems);
    }
    if (auto publishers = loadVocabularyFile(m_paths.appDir + "vendor.txt"))
        setPublisherItems(*publishers);
}

void MainWindow::tickAllGenres() {
    m_genreList->setChecked(0, true);
}

void MainWindow::runStartupFilter() {
    sizeListForWholeCatalogue();
    m_startupPreset = true;
    applyFilter();
    m_startupPreset = false;
}

// The list keeps a line height for each of its lines, and a table of a million lines is 8 MB of
// fresh pages, which the first letter typed would otherwise meet: its longest run (about 20 ms on
// the machine measured). Shown the whole catalogue once while the window is made, the list keeps
// that room for every later run.
void MainWindow::sizeListForWholeCatalogue() {
    auto everyRecord = std::make_shared<Positions>(m_catalogue.recordCount());
    std::iota(everyRecord->begin(), everyRecord->end(), std::uint32_t{0});
    m_resultPositions->setPositions(std::move(everyRecord));
}

// The new items come unticked.
void MainWindow::setGenreItems(ItemList items) {
    m_genreItems = std::move(items);
    m_genreList->setItems(displayTexts(m_genreItems));
}

// The text field keeps what it shows; no item becomes the chosen one.
// Each item keeps its own bytes beside its text, since not every byte survives the trip through
// text and back (0x98 has no character).
void MainWindow::setPublisherItems(const ItemList& items) {
    const QString text = m_publisherBox->currentText();
    m_publisherBox->clear();
    for (const std::string& item : items)
        m_publisherBox->addItem(displayText(item), QByteArray::fromStdString(item));
    m_publisherBox->setCurrentIndex(-1);
    m_publisherBox->setEditText(text);
}

// The chosen item's bytes while the box shows it as chosen; text the user typed goes through the
// code page.
std::optional<std::string> MainWindow::publisherText() const {
    const int chosen = m_publisherBox->currentIndex();
    if (chosen >= 0 && m_publisherBox->itemText(chosen) == m_publisherBox->currentText())
        return m_publisherBox->itemData(chosen).toByteArray().toStdString();
    return catalogueText(m_publisherBox->currentText());
}

void MainWindow::loadCatalogue(LoadProgress* progress) {
    m_detailsShown = false;
    m_filter.reset();
    m_resultPositions->forgetRecords();
    m_catalogue = Catalogue::load(m_paths.catalogPath, progress);
    m_filter = std::make_unique<DiscFilter>(m_catalogue);
    if (const auto shown = m_leadingRecord.afterLoading(m_catalogue.recordCount()))
        showRecord(*shown);
}

DiscFilter& MainWindow::filter() {
    // Prepared once for the catalogue, which never changes after loading.
    if (!m_filter)
        m_filter = std::make_unique<DiscFilter>(m_catalogue);
    return *m_filter;
}

void MainWindow::applyFilter() {
    FilterQuery query;
    query.publisher = publisherText();
    query.text = catalogueText(m_searchEdit->text());
    query.genreTicked = m_genreList->checkStates();
    query.startupPreset = m_startupPreset;
    SharedPositions found = filter().run(query, m_genreKeys);
    const std::size_t count = found->size();
    // The run ends with the summary blank, so its record goes to the details page alone, and
    // each caption is set once.
    if (const auto shown = m_leadingRecord.afterRun(*found, m_catalogue.recordCount()))
        presentRecord(*shown, false);

    for (CaptionLabel* label :
         {m_summaryDescriptionLabel, m_summaryTitleLabel, m_summaryPriceLabel, m_summaryStockIdLabel})
        label->setCaption(kBlank);
    presentCover(CoverLoader::Summary, nullptr, {});
    // All lines at once: the model's reset drops the selection without a word, so no showChosenLine
    // runs, and only the scroll position needs taking back to the first line.
    m_resultPositions->setPositions(std::move(found));
    m_resultList->scrollToTop();
    const QString counted = QString::fromUtf8("Найдено дисков: ") + QString::number(count);
    m_resultCountLabel->setCaption(counted);
    // Said aloud by a screen reader: the list's description, and an alert from the count.
    m_resultList->setAccessibleDescription(counted);
    Platform::announce(m_resultCountLabel, counted);
}

void MainWindow::showRecord(std::int32_t position) {
    presentRecord(position, true);
}

// Without the summary, its captions keep their texts: a run blanks them itself, once.
void MainWindow::presentRecord(std::int32_t position, bool withSummary) {
    if (position < 0 || static_cast<std::uint32_t>(position) >= m_catalogue.recordCount()) {
        m_descriptionBox->setPlainText(kBlank);
        m_requirementsBox->setPlainText(kBlank);
        m_publisherLabel->setCaption(kBlank);
        m_priceLabel->setCaption(kBlank);
        if (withSummary)
            for (CaptionLabel* label : {m_summaryPriceLabel, m_summaryDescriptionLabel, m_summaryTitleLabel})
                label->setCaption(kBlank);
        m_titleLink->setCaption(kBlank);
        m_creatorLabel->setCaption(kBlank);
        presentCover(CoverLoader::Details, nullptr, {});
        if (withSummary)
            presentCover(CoverLoader::Summary, nullptr, {});
        return;
    }
    // One split of the record's line gives every field: a line of megabytes is crossed once.
    // The list keeps the fields of the records it painted, the chosen one among them.
    const RecordFields fields = m_resultPositions->fieldsAt(static_cast<std::uint32_t>(position));
    const auto field = [&](int index) {
        return displayText(fields[static_cast<std::size_t>(index)]);
    };
    const QString price = field(Price) + QString::fromUtf8(" руб.");
    const QString stockId = field(StockId);
    const QString rusName = field(RusName);
    m_descriptionBox->setPlainText(field(LongDesc));
    m_requirementsBox->setPlainText(field(SysReq));
    m_publisherLabel->setCaption(field(Vendor));
    m_priceLabel->setCaption(price);
    m_stockIdLabel->setCaption(stockId);
    if (withSummary) {
        m_summaryPriceLabel->setCaption(QString::fromUtf8("Цена: ") + price);
        m_summaryStockIdLabel->setCaption(QString::fromUtf8("ID на складе: ") + stockId);
        m_summaryDescriptionLabel->setCaption(field(ShortDesc));
        m_summaryTitleLabel->setCaption(rusName);
    }
    QString title = rusName;
    if (!fields[EngName].empty())
        title += QStringLiteral(" (") + field(EngName) + QStringLiteral(")");
    m_titleLink->setCaption(title);
    m_creatorLabel->setCaption(field(Creator));
    m_genreLabel->setCaption(field(Genre));
    m_discCountLabel->setCaption(field(NumCD));
    // The pictures follow the texts, each named by the title shown beside it.
    const std::string stockIdBytes(fields[StockId]);
    if (withSummary)
        presentCover(CoverLoader::Summary, &stockIdBytes, rusName);
    presentCover(CoverLoader::Details, &stockIdBytes, title);
}

void MainWindow::setVisible(bool visible) {
    if (visible && !m_placed && isWindow()) {
        m_placed = true;
        const QRect screenArea = screen()->geometry();
        move(screenArea.topLeft() + firstWindowPosition(screenArea.size(), size()));
    }
    QWidget::setVisible(visible);
    if (visible) {
        requestWaitingCover(CoverLoader::Summary);
        requestWaitingCover(CoverLoader::Details);
    }
}

} // namespace tamvelor
