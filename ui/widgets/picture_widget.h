#pragma once

#include <QPixmap>
#include <QWidget>

namespace tamvelor {

// The banner: a picture drawn at its natural size from the top-left corner.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget* parent);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace tamvelor
