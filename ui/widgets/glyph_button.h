#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPainterPath>

namespace tamvelor {

// A flat button that lets what lies beneath show through: only its glyph is drawn, with a thin
// raised frame while the pointer is over it and a sunken one while it is pressed. At a whole
// scale (100 %, 200 %) the glyph's pixels are drawn as squares; at a fractional one its outline
// is drawn instead, straight edges on whole screen pixels and slanted ones smoothed.
class GlyphButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GlyphButton(QWidget* parent);
    void setGlyph(const QImage& glyph, const QPainterPath& outline = {});
    const QImage& glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_glyph;
    QPainterPath m_outline;
};

} // namespace tamvelor
