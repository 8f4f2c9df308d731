#include "umain.h"

#include "platform.h"

namespace tamvelor {

TForm1::TForm1(const AppPaths& paths, LoadProgress* progress, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_paths(paths)
    , m_progress(progress) {
    setObjectName("Form1");
    setWindowTitle("Tamvelor");
    FormCreate();
}

void TForm1::FormCreate() {
    try {
        LoadCatalogue();
    } catch (const CatalogueError& error) {
        // The window still opens, on an empty catalogue, so every handler keeps working.
        Platform::showError(QString::fromLocal8Bit(error.what()));
        m_catalogue = Catalogue();
        FillGrid();
    }
    setFixedSize(800, 600);
}

void TForm1::LoadCatalogue() {
    m_detailsShown = false;
    m_catalogue = Catalogue::load(m_paths.catalogPath, m_progress);
    FillGrid();
}

void TForm1::FillGrid() {
    fillGrid(m_catalogue, SG1, m_idIndex);
}

std::int32_t TForm1::FindPositionById(std::string_view stockId) const {
    return m_idIndex.findPositionById(stockId);
}

} // namespace tamvelor
