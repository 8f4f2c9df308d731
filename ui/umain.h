#pragma once

// The main window: banner, search page and details page over the loaded catalogue.

#include "app_paths.h"
#include "catalogue/catalogue.h"
#include "catalogue/listing.h"
#include "search/vocabulary.h"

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

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its creation sequence; `progress` is the splash, if any, and is
    // used only while the catalogue loads within this constructor: the window keeps no pointer to it.
    TForm1(const AppPaths& paths, LoadProgress* progress, QWidget* parent = nullptr);
    ~TForm1() override;

    const Catalogue& catalogue() const { return m_catalogue; }
    bool detailsShown() const { return m_detailsShown; }
    bool dragActive() const { return m_dragActive; }
    QPoint dragOrigin() const { return m_dragOrigin; }

    // Fills the quick-info area and the details page from the record at `position`; a negative
    // position blanks them, except the identifier, genre and disc count.
    void ShowRecord(std::int32_t position);
    // Runs the disc filter over the search controls and shows its results.
    void ApplyFilter();

    // Event handlers. None looks at which element raised its event.
    void RNEditChange();
    void SG1SelectCell(int column, std::size_t row);
    void LB1Click();
    void SG1DblClick();
    // Setting `Key` to 0 consumes the key.
    void SG1KeyDown(int& Key);
    void FormMouseDown(Qt::MouseButton Button, int X, int Y);
    void FormMouseMove(int X, int Y);
    void FormMouseUp();
    void sbMinimizeClick();
    void sbCloseClick();
    void Label15Click();

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    // The window as its definition builds it, region by region.
    void createWindow();
    void createFrame();
    void createBanner();
    void createSearchPage();
    void createDetailsPage();
    void setFocusOrder();
    void describeElements();
    void wireEvents();

    // The creation sequence and its ten steps; only the constructor runs them, and only the
    // first step, loading, sees the progress.
    void FormCreate(LoadProgress* progress);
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
    void LoadCatalogue(LoadProgress* progress);
    void FillGrid();

    void setGenreItems(ItemList items);
    void setPublisherItems(const ItemList& items);
    std::optional<std::string> publisherText() const;
    const DiscFilter& filter();
    int selectedLine() const;
    void selectLineQuietly(int line);
    void enterDetailsPage();
    void hideDetailsPage();
    void coverSearchPage();
    bool handleDragEvent(QWidget* element, QEvent* event);
    void stepBackForViewer();

    AppPaths m_paths;
    Catalogue m_catalogue;
    Listing SG1;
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

    // The window's elements that the program works with, under the names of its definition.
    PictureWidget* Image1 = nullptr;
    GlyphButton* sbMinimize = nullptr;
    GlyphButton* sbClose = nullptr;
    PageWidget* Panel2 = nullptr;
    PageWidget* Panel1 = nullptr;

    CaptionLabel* RFullNLabel = nullptr;
    CaptionLabel* ShDescLabel = nullptr;
    CaptionLabel* PriceLbl2 = nullptr;
    CaptionLabel* Label15 = nullptr;
    CaptionLabel* IDLbl2 = nullptr;
    CaptionLabel* GnrCntLbl = nullptr;
    QLineEdit* RNEdit = nullptr;
    GenreCheckList* ChLB1 = nullptr;
    TypedTextComboBox* VendCB = nullptr;
    ResultListView* LB1 = nullptr;

    CaptionLabel* Label5 = nullptr;
    CaptionLabel* Label6 = nullptr;
    CaptionLabel* Label8 = nullptr;
    CaptionLabel* RNLabel = nullptr;
    CaptionLabel* CreatLbl = nullptr;
    CaptionLabel* PriceLbl = nullptr;
    CaptionLabel* VendLbl = nullptr;
    CaptionLabel* GenreLbl = nullptr;
    CaptionLabel* NOCDLbl = nullptr;
    CaptionLabel* Label13 = nullptr;
    CaptionLabel* IDLbl = nullptr;
    QTextEdit* LoDescRE = nullptr;
    QTextEdit* SysReqRE = nullptr;
};

} // namespace tamvelor
