#pragma once

#include <QWidget>

namespace tamvelor {

// One of the window's two pages. A page another page lies over is covered: it stays on screen
// (its edge may show), but assistive technology is told it is not showing and finds nothing in it.
class PageWidget : public QWidget {
    Q_OBJECT
public:
    explicit PageWidget(QWidget* parent);

    void setCovered(bool covered);
    bool isCovered() const { return m_covered; }

private:
    bool m_covered = false;
};

// Whether the widget lies on a page that another page covers.
bool isOnCoveredPage(const QWidget* widget);

} // namespace tamvelor
