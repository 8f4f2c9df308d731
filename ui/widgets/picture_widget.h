#pragma once

#include <QPixmap>
#include <QWidget>

namespace tamvelor {

// The banner: a picture drawn at its natural size from the top-left corner. On a screen scaled
// above 100 % the picture drawn at twice the density is used, if there is one.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget* parent);
    void setPicture(const QPixmap& picture, const QPixmap& densePicture = {});
    const QPixmap& picture() const { return m_picture; }
    const QPixmap& densePicture() const { return m_densePicture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QPixmap m_densePicture;
};

} // namespace tamvelor
