// The window's figures as a user meets them, on the offscreen platform: process start to the
// first painted main window, then a typing script where each step is the key or click, the
// events it posts, and one paint of the window. Prints one "name value" line per figure.
//
//   QT_QPA_PLATFORM=offscreen tamvelor_window_bench CATALOGUE [COMMON_WORD RARE_WORD]
//   QT_QPA_PLATFORM=offscreen tamvelor_window_bench CATALOGUE --open-first
//   QT_QPA_PLATFORM=offscreen tamvelor_window_bench --covers FOLDER
//
// The words are UTF-8. Without them only the start and the memory figures are printed.
// --open-first times choosing the first result line with the mouse, opening its details page
// with Return and going back with Escape, each to a painted window.
// The program folder handed to the start-up is the catalogue's own folder, which must hold no
// bdcd.txt, genre.txt or vendor.txt.
// --covers writes a shop into FOLDER (once): ten discs, every other one with a 6000 × 4000 JPEG
// picture, and times choosing lines with and without one, the picture's arrival on screen, and
// the one read and decode at its shown size that arrival is held against.

#include "catalogue/system_pages.h"
#include "startup/startup.h"
#include "support/shop.h"
#include "ui/covers/cover_file.h"
#include "ui/jpeg/cover_decoder.h"
#include "ui/look/metrics.h"
#include "ui/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since the process started, from the kernel's record of its start.
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which ends at the last ')': state is field 3, starttime 22.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        rest >> field;
    const double startSeconds = std::stod(field) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - startSeconds) * 1000.0;
}

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
long long statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(line.find(':') + 1)) * 1024;
    return -1;
}

template <typename T> T* element(QWidget* window, const char* name) {
    auto* found = window->findChild<T*>(name);
    if (!found) {
        std::fprintf(stderr, "no element %s\n", name);
        std::exit(1);
    }
    return found;
}

class PaintSpy : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Runs a step, lets the window handle what it posted and paints it; returns the milliseconds.
double timeToPaint(QWidget* window, const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    QApplication::processEvents();
    window->repaint();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void openFirstLine(QWidget* window) {
    auto* results = element<QAbstractItemView>(window, "LB1");
    const QPoint firstLine = results->visualRect(results->model()->index(0, 0)).center();
    std::printf("choose_ms %.2f\n",
                timeToPaint(window, [&] { QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, firstLine); }));
    std::printf("open_details_ms %.2f\n", timeToPaint(window, [&] { QTest::keyClick(results, Qt::Key_Return); }));
    if (!element<QWidget>(window, "Panel1")->isVisible()) {
        std::fputs("the details page did not open\n", stderr);
        std::exit(1);
    }
    std::printf("back_ms %.2f\n", timeToPaint(window, [&] { QTest::keyClick(results, Qt::Key_Escape); }));
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A photograph's worth of detail at 6000 × 4000: smooth shading under fine grain, so that the
// decoder has as much to do as with a scanned box.
QByteArray largeJpeg() {
    QImage image(6000, 4000, QImage::Format_RGB32);
    std::uint32_t grain = 0x9E3779B9u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int noise = static_cast<int>(grain & 31u);
            row[x] = qRgb((x / 24 + noise) & 255, (y / 16 + noise) & 255, ((x + y) / 40 + noise) & 255);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

// The shop: discs 1 to 10, all of the preset publisher, the odd ones with a picture each (the same
// bytes under ten names, so that no choice finds its picture in the cache).
void writeCoverShop(const QString& folder) {
    std::vector<tamvelor::test::Disc> discs;
    for (int k = 1; k <= 10; ++k)
        discs.push_back({.id = QString::number(k),
                         .rus = QString::fromUtf8("Диск %1").arg(k, 2, 10, QLatin1Char('0')),
                         .shortDesc = QString::fromUtf8("Короткое описание диска, строка за строкой."),
                         .vendor = "VORIVE"});
    QDir().mkpath(folder + "/covers");
    QFile catalogue(folder + "/bdcd.txt");
    if (!catalogue.open(QIODevice::WriteOnly) || catalogue.write(tamvelor::test::catalogueOf(discs)) < 0)
        std::exit(1);
    QByteArray jpeg;
    for (int k = 1; k <= 10; k += 2) {
        QFile picture(folder + QString("/covers/%1.jpg").arg(k));
        if (picture.exists())
            continue;
        if (jpeg.isEmpty())
            jpeg = largeJpeg();
        if (!picture.open(QIODevice::WriteOnly) || picture.write(jpeg) != jpeg.size())
            std::exit(1);
    }
}

// Lines 0, 2, 4 … hold the discs with a picture. Each choice is timed to a painted window, as the
// other steps are; the picture's arrival from the same click to the window painted with it.
int coverFigures(const QString& folder) {
    writeCoverShop(folder);
    const std::string file = QFile::encodeName(folder + "/bdcd.txt").toStdString();
    auto window = tamvelor::startProgram(QFile::encodeName(folder + "/tamvelor").toStdString(), {file});
    if (!window)
        return 1;
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    auto* results = element<QAbstractItemView>(window.get(), "LB1");
    auto* cover = element<QWidget>(window.get(), "CoverPic");
    const auto click = [&](int line) {
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          results->visualRect(results->model()->index(line, 0)).center());
    };
    const std::string coversFolder = QFile::encodeName(folder + "/covers/").toStdString();
    const qreal ratio = window->devicePixelRatioF();
    const QSize box(qRound(tamvelor::metrics::kSummaryCoverBox.width() * ratio),
                    qRound(tamvelor::metrics::kSummaryCoverBox.height() * ratio));
    // The limit the arrival is held against, in the same round so that both meet the same machine:
    // the file read and decoded at the shown size on this thread, as the worker does it.
    qsizetype fileBytes = 0;
    const auto decodeOnce = [&] {
        const auto start = Clock::now();
        const auto bytes = tamvelor::readCover(coversFolder, "1");
        if (!bytes)
            std::exit(1);
        fileBytes = static_cast<qsizetype>(bytes->bytes.size());
        const QByteArray jpeg = QByteArray::fromRawData(bytes->bytes.data(), fileBytes);
        if (tamvelor::decodeCover(jpeg, tamvelor::CoverFormat::Jpeg, box).isNull())
            std::exit(1);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> plain, covered, shown, decodes, frames;
    for (int round = 0; round < 5; ++round) {
        plain.push_back(timeToPaint(window.get(), [&] { click(2 * round + 1); }));
        const auto start = Clock::now();
        covered.push_back(timeToPaint(window.get(), [&] { click(2 * round); }));
        while (!cover->isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window->repaint();
        shown.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        frames.push_back(timeToPaint(window.get(), [] {}));
        decodes.push_back(decodeOnce());
    }
    std::printf("cover_file_bytes %lld\n", static_cast<long long>(fileBytes));
    std::printf("choose_no_cover_ms %.2f\n", medianOf(plain));
    std::printf("choose_cover_ms %.2f\n", medianOf(covered));
    std::printf("cover_on_screen_ms %.2f\n", medianOf(shown));
    std::printf("cover_decode_ms %.2f\n", medianOf(decodes));
    std::printf("frame_ms %.2f\n", medianOf(frames));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--covers") {
        QApplication app(argc, argv);
        return coverFigures(QFile::decodeName(argv[2]));
    }
    const bool openFirst = argc == 3 && std::string_view(argv[2]) == "--open-first";
    if (argc != 2 && argc != 4 && !openFirst) {
        std::fputs("usage: tamvelor_window_bench CATALOGUE [COMMON_WORD RARE_WORD | --open-first]\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    const std::string catalogue = argv[1];
    const std::string folder = catalogue.substr(0, catalogue.rfind('/') + 1);

    auto window = tamvelor::startProgram(folder + "tamvelor", {catalogue});
    if (!window)
        return 1;
    PaintSpy spy;
    window->installEventFilter(&spy);
    window->show();
    while (!spy.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("first_paint_ms %.1f\n", msSinceProcessStart());
    std::printf("rss_first_paint %lld\n", statusBytes("VmRSS"));
    std::printf("huge_pages %d\n", tamvelor::pages::hugePagesInUse() ? 1 : 0);
    std::fflush(stdout);

    if (openFirst)
        openFirstLine(window.get());
    if (argc == 4) {
        auto* edit = element<QWidget>(window.get(), "RNEdit");
        auto* genres = element<QListWidget>(window.get(), "ChLB1");
        std::vector<std::pair<std::string, std::function<void()>>> steps;
        const auto typeWord = [&](const QString& word) {
            for (QChar letter : word)
                steps.emplace_back("type", [edit, letter] {
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
                });
            for (qsizetype i = 0; i < word.size(); ++i)
                steps.emplace_back("backspace", [edit] { QTest::keyClick(edit, Qt::Key_Backspace); });
        };
        typeWord(QString::fromUtf8(argv[2]));
        typeWord(QString::fromUtf8(argv[3]));
        for (const char* name : {"tick", "untick"})
            steps.emplace_back(name, [genres] {
                QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, tamvelor::test::checkBoxCentre(genres, 5));
            });

        edit->setFocus();
        QApplication::processEvents();
        std::vector<double> times;
        for (auto& [name, act] : steps) {
            const double ms = timeToPaint(window.get(), act);
            times.push_back(ms);
            std::printf("step %s %.2f\n", name.c_str(), ms);
        }
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::printf("change_median_ms %.2f\n", sorted[sorted.size() / 2]);
        std::printf("change_worst_ms %.2f\n", sorted.back());
    }
    std::printf("rss_end %lld\n", statusBytes("VmRSS"));
    std::printf("rss_peak %lld\n", statusBytes("VmHWM"));
    return 0;
}
