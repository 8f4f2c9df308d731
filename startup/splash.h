#pragma once

// The small window that shows the catalogue loading while the main window is being created.

#include "catalogue/catalogue.h"

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

namespace tamvelor {

// The shop's web address, shown on the splash and in the banner.
inline constexpr char kShopAddress[] = "tamvelor.test";

class SplashWindow : public QWidget, public LoadProgress {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // The loader's progress, in bytes of the catalogue file.
    void setMaximum(std::uint64_t bytes) override;
    void setPosition(std::uint64_t bytes) override;
    void processEvents() override;

private:
    void createControls();
    int barValue(std::uint64_t bytes) const;

    QFrame* m_bevel = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_loading = nullptr;
    QProgressBar* m_bar = nullptr;
    // A progress bar counts in int; files past its range are shown in coarser steps.
    int m_shift = 0;
};

} // namespace tamvelor
