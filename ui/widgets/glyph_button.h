#pragma once

#include <QAbstractButton>
#include <QImage>

namespace tamvelor {

// A flat button that lets what lies beneath show through: only its glyph is drawn, with a thin
// raised frame while the pointer is over it and a sunken one while it is pressed.
class GlyphButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GlyphButton(QWidget* parent);
    void setGlyph(const QImage& glyph);
    const QImage& glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_glyph;
};

} // namespace tamvelor
