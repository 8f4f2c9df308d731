/*
 * Serves pictures from a cache or has a single worker read and decode them. A request takes a new
 * ticket for its place; the worker skips a job whose ticket is outdated, and a finished picture
 * returns through the event queue to finish(), so the cache is touched only on the loader's own
 * thread.
 */
#include "ui/covers/cover_loader.h"

#include "catalogue/input_file.h"
#include "ui/background_thread.h"
#include "ui/covers/cover_file.h"
#include "ui/jpeg/cover_decoder.h"

namespace tamvelor {
namespace {

// The cache's size in kilobytes of decoded pixels: a few dozen pictures at either size.
constexpr qsizetype kCacheKilobytes = 24 * 1024;

// Hex keeps any id bytes apart from the size: "AB" in a box of 120 by 90 gives 4142@120x90.
QString cacheKey(const std::string& stockId, QSize box) {
    return QString::fromLatin1(QByteArray::fromStdString(stockId).toHex()) + QLatin1Char('@') +
           QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height());
}

// At least 1, so null images, cached too, still count towards the limit.
qsizetype kilobytesOf(const QImage& picture) {
    return std::max<qsizetype>(1, picture.sizeInBytes() / 1024);
}

} // namespace

CoverLoader::CoverLoader(std::string coversFolder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(coversFolder))
    , m_hasFolder(pathKind(m_folder) == PathKind::Folder)
    , m_cache(kCacheKilobytes) {
    m_workers.setMaxThreadCount(1);
}

// Jobs use this object, so the queued ones are dropped and the running one is waited for before
// any member goes.
CoverLoader::~CoverLoader() {
    m_workers.clear();
    m_workers.waitForDone();
}

std::optional<QImage> CoverLoader::request(Place place, const std::string& stockId, QSize box) {
    // Taken even when the answer comes at once, so that an older job cannot deliver over it.
    const std::uint64_t ticket = ++m_tickets[place];
    if (!m_hasFolder || box.isEmpty())
        return QImage();
    const QString key = cacheKey(stockId, box);
    if (const QImage* cached = m_cache.object(key))
        return *cached;
    m_workers.start([this, place, ticket, key, stockId, box] {
        if (m_tickets[place] != ticket)
            return;
        giveWayToTheWindow();
        QImage picture;
        // fromRawData() copies nothing; the bytes live in `cover` until decoding is over.
        if (auto cover = readCover(m_folder, stockId))
            picture =
                decodeCover(QByteArray::fromRawData(cover->bytes.data(), static_cast<qsizetype>(cover->bytes.size())),
                            cover->format, box);
        QMetaObject::invokeMethod(
            this, [this, place, ticket, key, picture] { finish(place, ticket, key, picture); }, Qt::QueuedConnection);
    });
    return std::nullopt;
}

void CoverLoader::cancel(Place place) {
    ++m_tickets[place];
}

void CoverLoader::finish(Place place, std::uint64_t ticket, const QString& key, const QImage& picture) {
    // Cached even when outdated, since the work is done; the cache owns its copy and may delete it
    // at once, so `picture` is what is delivered.
    m_cache.insert(key, new QImage(picture), kilobytesOf(picture));
    if (m_tickets[place] == ticket)
        emit delivered(place, picture);
}

} // namespace tamvelor
