#pragma once

#include <QPointer>
#include <QWidget>

namespace tamvelor {

// The mark around the control that has the keyboard focus: a ring two pixels wide, one pixel
// clear of the control, in the window text's colour, which stands out at least 3 : 1 from every
// colour of the window it can lie on. It follows the focus within one window, takes no input and
// hides while no marked control has the focus. The lists mark their current line as well.
class FocusMark : public QWidget {
    Q_OBJECT
public:
    explicit FocusMark(QWidget* window);

    // The control the mark now stands around, or none.
    QWidget* target() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QWidget* m_window;
    QPointer<QWidget> m_target;
};

} // namespace tamvelor
