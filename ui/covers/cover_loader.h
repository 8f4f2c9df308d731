#pragma once

// The discs' pictures read and decoded away from the user-interface thread, with a small cache of
// those shown lately.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace tamvelor {

class CoverLoader : public QObject {
    Q_OBJECT
public:
    // The two places a picture is shown; each asks for one picture at a time.
    enum Place { Summary, Details, PlaceCount };
    Q_ENUM(Place)

    // Pictures come from `coversFolder` (bytes, ending in a separator). Whether the folder exists is
    // looked at once, here: without it the loader never touches the disk.
    explicit CoverLoader(std::string coversFolder, QObject* parent = nullptr);
    ~CoverLoader() override;

    bool hasFolder() const { return m_hasFolder; }

    // Asks for the picture of `stockId` (catalogue bytes) fitted into `box` device pixels, for
    // `place`, in place of whatever that place asked for before. A picture in the cache comes back
    // at once (a null image: the disc has none); otherwise nothing comes back, and `delivered`
    // follows once it is read, unless the place has asked for another meanwhile.
    std::optional<QImage> request(Place place, const std::string& stockId, QSize box);
    // Drops the place's request: nothing more is delivered to it.
    void cancel(Place place);

signals:
    // The picture asked for last at `place`; a null image when the disc has none to show.
    void delivered(tamvelor::CoverLoader::Place place, const QImage& picture);

private:
    void finish(Place place, std::uint64_t ticket, const QString& key, const QImage& picture);

    const std::string m_folder;
    bool m_hasFolder = false;
    // Each place's latest request; a job whose ticket is no longer the latest is skipped, or its
    // picture dropped.
    std::atomic<std::uint64_t> m_tickets[PlaceCount] = {};
    QCache<QString, QImage> m_cache;
    // One worker: the latest request of each place is all that matters, and the jobs queued
    // behind it are skipped when their turn comes.
    QThreadPool m_workers;
};

} // namespace tamvelor
