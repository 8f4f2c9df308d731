#pragma once

// What a control that cuts its text at an edge needs to shape of it.

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <utility>

namespace tamvelor {

// The text and its width, or a start of it that is already wider than `room` and that width: a
// line cut at the edge shows the same whether it is drawn from the whole text or from such a
// start, and shaping all of a text of thousands of letters (a title of 16,384, the display limit)
// took milliseconds each time it was measured or painted. The start holds as many letters as
// the room has pixels (at least 64) and grows fourfold until it overflows.
inline std::pair<QString, int> startWiderThan(const QFontMetrics& metrics, const QString& text, int room) {
    for (qsizetype part = std::max<qsizetype>(room, 64); part < text.size(); part *= 4) {
        QString start = text.left(part);
        if (const int width = metrics.horizontalAdvance(start); width > room)
            return {std::move(start), width};
    }
    return {text, metrics.horizontalAdvance(text)};
}

} // namespace tamvelor
