// The main window's pictures of the discs: beside the summary on the search page and at the left
// of the description on the details page. A picture is asked for when its place is on screen, read
// and decoded off the user-interface thread, and shown when it arrives; until then, and for a disc
// without one, the page looks exactly as it does without pictures.

#include "ui/covers/cover_file.h"
#include "ui/look/metrics.h"
#include "ui/main_window.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/cover_widget.h"
#include "ui/widgets/page_widget.h"

#include <QTextEdit>

#include <cmath>

namespace tamvelor {
namespace {

QRect coverBox(CoverLoader::Place place) {
    return place == CoverLoader::Summary ? metrics::kSummaryCoverBox : metrics::kDetailsCoverBox;
}

QSize devicePixels(QSize size, qreal ratio) {
    return {static_cast<int>(std::lround(size.width() * ratio)), static_cast<int>(std::lround(size.height() * ratio))};
}

} // namespace

// Without a catalogue there is no folder to look in; whether the folder exists is asked once.
void MainWindow::prepareCovers() {
    m_covers = new CoverLoader(m_paths.catalogPath.empty() ? std::string() : coversFolderOf(m_paths.catalogPath), this);
    connect(m_covers, &CoverLoader::delivered, this, &MainWindow::showCover);
}

CoverWidget* MainWindow::coverAt(CoverLoader::Place place) const {
    return place == CoverLoader::Summary ? m_summaryCover : m_detailsCover;
}

// The same disc under the same title changes nothing, also while its picture is on its way.
void MainWindow::presentCover(CoverLoader::Place place, const std::string* stockId, const QString& title) {
    CoverState& state = m_coverStates[place];
    const std::optional<std::string> wanted = stockId ? std::optional<std::string>(*stockId) : std::nullopt;
    if (state.stockId == wanted && state.title == title)
        return;
    state.stockId = wanted;
    state.title = title;
    hideCover(place);
    m_covers->cancel(place);
    state.waiting = wanted && m_covers->hasFolder();
    requestWaitingCover(place);
}

// The summary's place is on screen with the window, the details' with its page.
void MainWindow::requestWaitingCover(CoverLoader::Place place) {
    CoverState& state = m_coverStates[place];
    const bool onScreen = place == CoverLoader::Summary ? isVisible() : m_detailsPage->isVisible();
    if (!state.waiting || !onScreen)
        return;
    state.waiting = false;
    const QSize box = devicePixels(coverBox(place).size(), devicePixelRatioF());
    if (const auto ready = m_covers->request(place, *state.stockId, box))
        showCover(place, *ready);
}

void MainWindow::showCover(CoverLoader::Place place, const QImage& picture) {
    if (picture.isNull()) {
        hideCover(place);
        return;
    }
    CoverWidget* cover = coverAt(place);
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    cover->setPicture(pixmap);
    const QRect box = coverBox(place);
    const QSize size = cover->shownSize().boundedTo(box.size());
    // Beside the summary the picture stands at the box's right edge, on the details page at its left.
    const int left = place == CoverLoader::Summary ? box.right() + 1 - size.width() : box.left();
    cover->setGeometry(QRect(QPoint(left, box.top()), size));
    cover->setAccessibleName(QString::fromUtf8("Обложка: ") + m_coverStates[place].title);
    giveRoomToCover(place, size.width() + metrics::kCoverGap);
    cover->show();
}

void MainWindow::hideCover(CoverLoader::Place place) {
    CoverWidget* cover = coverAt(place);
    if (cover->isHidden())
        return;
    cover->hide();
    cover->setPicture({});
    giveRoomToCover(place, 0);
}

// Beside the summary the title and the short description end before the picture. On the details
// page the description's heading and text begin after it; the text box's right edge stays.
void MainWindow::giveRoomToCover(CoverLoader::Place place, int room) {
    CoverState& state = m_coverStates[place];
    if (place == CoverLoader::Details && room > 0)
        room += metrics::kDetailsCoverBox.left() - (m_descriptionBox->x() - state.room);
    const int change = room - state.room;
    state.room = room;
    if (change == 0)
        return;
    if (place == CoverLoader::Summary) {
        for (CaptionLabel* label : {m_summaryTitleLabel, m_summaryDescriptionLabel})
            label->resize(label->width() - change, label->height());
        return;
    }
    m_descriptionHeading->move(m_descriptionHeading->x() + change, m_descriptionHeading->y());
    m_descriptionBox->setGeometry(m_descriptionBox->geometry().adjusted(change, 0, 0, 0));
}

} // namespace tamvelor
