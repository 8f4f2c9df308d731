#pragma once

// The main window: banner, search page and details page over the loaded catalogue.

#include "catalogue/catalogue.h"
#include "catalogue/listing.h"
#include "catalogue/stock_id.h"
#include "startup/paths.h"

#include <QWidget>

namespace tamvelor {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its creation sequence; `progress` is the splash, if any.
    TForm1(const AppPaths& paths, LoadProgress* progress, QWidget* parent = nullptr);

    const Catalogue& catalogue() const { return m_catalogue; }
    const Listing& listing() const { return SG1; }
    const IdIndex& idIndex() const { return m_idIndex; }

    void LoadCatalogue();
    void FillGrid();
    std::int32_t FindPositionById(std::string_view stockId) const;

private:
    void FormCreate();

    AppPaths m_paths;
    LoadProgress* m_progress;
    Catalogue m_catalogue;
    Listing SG1;
    IdIndex m_idIndex;
    bool m_detailsShown = false;
};

} // namespace tamvelor
