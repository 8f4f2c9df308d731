#pragma once

#include <QLabel>

namespace tamvelor {

// A one-line caption that takes the size of its text, growing to the right, or a fixed box
// that wraps its text at word boundaries. The text is always plain: catalogue text may hold
// "&" or markup, and both are shown as they are. Like a shape, a caption takes the presses that
// land on it, so a press never falls through to the panel beneath and starts a drag there.
//
// A one-line caption that would run past the right edge of its parent stops there: it shows its
// text cut short with "…" and the whole text as its tooltip. Its text stays whole. A fixed box
// shows the lines that fit; of a text of thousands of letters it lays out only a start that fills
// more than those lines.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    enum class Sizing { Auto, Fixed };
    CaptionLabel(Sizing sizing, QWidget* parent);

    // Replaces the whole text; an auto-sized label then takes the size of the new text.
    void setCaption(const QString& text);
    bool isAutoSized() const { return m_sizing == Sizing::Auto; }
    // A link takes the focus from the Tab key (never from a click), answers Enter and Space as a
    // click, and is presented to assistive technology as a link. The pointer over it is a
    // separate matter: setCursor.
    void setLink(bool link);
    bool isLink() const { return m_link; }
    // What the label shows: its text, or its text cut short where it meets its parent's edge.
    QString shownText() const { return m_elided.isNull() ? text() : m_elided; }

signals:
    // A left-button press and release on the label, as a link is clicked.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adjustToText();
    int lettersShown() const;

    Sizing m_sizing;
    bool m_pressed = false;
    bool m_link = false;
    QString m_elided; // null while the whole text fits
};

} // namespace tamvelor
