#pragma once

// Anchors: an element keeps its distance to each edge of its parent that it is anchored to.
// Anchored to two opposite edges it stretches with the parent; to the right or bottom edge
// alone it moves with that edge; to the left and top (the default) it stays where it is.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

namespace tamvelor {

enum Anchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
};
using Anchors = unsigned;
inline constexpr Anchors kLeftTop = AnchorLeft | AnchorTop;

class AnchorKeeper : public QObject {
    Q_OBJECT
public:
    // Takes the parent's present size as the one the elements' places were drawn for.
    explicit AnchorKeeper(QWidget* parent);

    // Elements anchored left and top need not be registered.
    void anchor(QWidget* element, Anchors anchors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored {
        QPointer<QWidget> element;
        Anchors anchors;
    };
    void follow(QSize parentSize);

    QWidget* m_parent;
    QSize m_size;
    std::vector<Anchored> m_elements;
};

} // namespace tamvelor
