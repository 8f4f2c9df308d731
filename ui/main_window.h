#pragma once

// The main window: banner, search page and details page over the loaded catalogue.

#include "app_paths.h"
#include "catalogue/catalogue.h"
#include "search/vocabulary.h"
#include "ui/covers/cover_loader.h"
#include "ui/leading_record.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QTextEdit;

namespace tamvelor {

class CaptionLabel;
class CoverWidget;
class DiscFilter;
class FocusMark;
class GenreCheckList;
class GlyphButton;
class PageWidget;
class PictureWidget;
class ResultListView;
class ResultPositionsModel;
class TypedTextComboBox;

// Where a window of `window` size first stands on a screen of `screen` size: centred, each
// coordinate rounded toward zero and never negative, so a small screen shows the top-left corner.
QPoint firstWindowPosition(QSize screen, QSize window);

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its creation sequence; `progress` is the splash, if any, and is
    // used only while the catalogue loads within this constructor: the window keeps no pointer to it.
    MainWindow(const AppPaths& paths, LoadProgress* progress, QWidget* parent = nullptr);
    ~MainWindow() override;

    const Catalogue& catalogue() const { return m_catalogue; }
    bool detailsShown() const { return m_detailsShown; }
    bool dragActive() const { return m_dragActive; }
    QPoint dragOrigin() const { return m_dragOrigin; }

    // Fills the summary on the search page and the details page from the record at `position`; a
    // negative position blanks them, except the identifier, genre and disc count.
    void showRecord(std::int32_t position);
    // Runs the disc filter over the search controls and shows its results.
    void applyFilter();
    // Opens the details page on the chosen result, or goes back to the search page.
    void toggleDetailsPage();

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    // The tables that lay the elements out and bind each one to its member.
    struct Layout;

    // The window built region by region.
    void createWindow();
    void createFrame();
    void createBanner();
    void createSearchPage();
    void createDetailsPage();
    void setFocusOrder();
    void describeElements();
    void wireEvents();
    void prepareCovers();

    // The creation sequence and its ten steps; only the constructor runs them, and only the
    // first step, loading, sees the progress.
    void runCreationSequence(LoadProgress* progress);
    void loadCatalogueStep(LoadProgress* progress);
    void setClientSize();
    void stayOnTop();
    void removeTitleBar();
    void setWindowFontSize();
    void createKeyLists();
    void placeDetailsPage();
    void loadVocabularyFiles();
    void tickAllGenres();
    void runStartupFilter();
    void sizeListForWholeCatalogue();
    void loadCatalogue(LoadProgress* progress);
    void presentRecord(std::int32_t position, bool withSummary);

    // What the user does. None looks at which element raised its event.
    void showChosenLine();
    // Enter, Esc and F3 in the search controls and on the details page; true when the key is
    // used up there.
    bool handleKey(int key);
    void startDrag(QPoint at);
    void followDrag();
    void endDrag();
    void minimizeWindow();
    void closeWindow();
    void openRulesPage();

    void setGenreItems(ItemList items);
    void setPublisherItems(const ItemList& items);
    std::optional<std::string> publisherText() const;
    DiscFilter& filter();
    int selectedLine() const;
    void selectLineQuietly(int line);
    void enterDetailsPage();
    void hideDetailsPage();
    void coverSearchPage();
    bool handleDragEvent(QWidget* element, QEvent* event);
    void stepBackForViewer();

    // The disc's picture beside the summary and on the details page (main_window_covers.cpp):
    // `stockId` null for none.
    void presentCover(CoverLoader::Place place, const std::string* stockId, const QString& title);
    void requestWaitingCover(CoverLoader::Place place);
    void showCover(CoverLoader::Place place, const QImage& picture);
    void hideCover(CoverLoader::Place place);
    void giveRoomToCover(CoverLoader::Place place, int room);
    CoverWidget* coverAt(CoverLoader::Place place) const;

    AppPaths m_paths;
    Catalogue m_catalogue;
    // Which record the details follow from run to run.
    LeadingRecord m_leadingRecord;
    std::unique_ptr<DiscFilter> m_filter;
    ItemList m_genreItems;
    // The genre items upper-cased, one per item.
    std::vector<std::string> m_genreKeys;
    // The catalogue positions of the result lines, line for line.
    ResultPositionsModel* m_resultPositions = nullptr;
    // Set only while the filter runs once at start-up.
    bool m_startupPreset = false;
    bool m_detailsShown = false;
    bool m_dragActive = false;
    QPoint m_dragOrigin;
    // Where the pointer (on the screen) and the window stood at the press, and where the pointer is.
    QPointF m_dragPointerStart;
    QPointF m_dragPointer;
    QPoint m_dragWindowStart;
    bool m_placed = false;
    // From opening the rules page until the user comes back: the window does not stay on top,
    // and whether it has been left for the viewer yet.
    bool m_steppedBack = false;
    bool m_leftForViewer = false;
    bool m_programSelects = false;
    // The control that had the focus when the details page opened, and gets it back when it closes.
    QPointer<QWidget> m_focusBeforeDetails;
    FocusMark* m_focusMark = nullptr;

    // The discs' pictures, read off the user-interface thread.
    CoverLoader* m_covers = nullptr;
    // For each place, the disc whose picture it shows or waits for, and the title it is named by.
    struct CoverState {
        std::optional<std::string> stockId;
        QString title;
        bool waiting = false; // asked for once its place is on screen
        int room = 0;         // the width the texts beside it have given up
    };
    CoverState m_coverStates[CoverLoader::PlaceCount];

    // The elements the program works with; docs/elements.md gives each one's objectName.
    PictureWidget* m_banner = nullptr;
    GlyphButton* m_minimizeButton = nullptr;
    GlyphButton* m_closeButton = nullptr;
    PageWidget* m_searchPage = nullptr;
    PageWidget* m_detailsPage = nullptr;

    CaptionLabel* m_publisherCaption = nullptr;
    CaptionLabel* m_summaryTitleLabel = nullptr;
    CaptionLabel* m_summaryDescriptionLabel = nullptr;
    CaptionLabel* m_summaryPriceLabel = nullptr;
    CoverWidget* m_summaryCover = nullptr;
    CaptionLabel* m_rulesLink = nullptr;
    CaptionLabel* m_summaryStockIdLabel = nullptr;
    CaptionLabel* m_resultCountLabel = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    GenreCheckList* m_genreList = nullptr;
    TypedTextComboBox* m_publisherBox = nullptr;
    ResultListView* m_resultList = nullptr;

    CaptionLabel* m_priceHeading = nullptr;
    CaptionLabel* m_publisherHeading = nullptr;
    CaptionLabel* m_creatorHeading = nullptr;
    CaptionLabel* m_titleLink = nullptr;
    CaptionLabel* m_creatorLabel = nullptr;
    CaptionLabel* m_priceLabel = nullptr;
    CaptionLabel* m_publisherLabel = nullptr;
    CaptionLabel* m_genreLabel = nullptr;
    CaptionLabel* m_discCountLabel = nullptr;
    CaptionLabel* m_backLink = nullptr;
    CaptionLabel* m_stockIdLabel = nullptr;
    CaptionLabel* m_descriptionHeading = nullptr;
    CoverWidget* m_detailsCover = nullptr;
    QTextEdit* m_descriptionBox = nullptr;
    QTextEdit* m_requirementsBox = nullptr;
};

} // namespace tamvelor
