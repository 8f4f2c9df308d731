/*
 * Collects the pictures an import names and puts them in the covers folder in two stages. Each add
 * checks one row's picture and either queues it or reports to the error stream why not; prepare
 * copies the queue to temporary files, and commit renames those over the final names. Call them in
 * that order, with every add before prepare. The destructor undoes what was not committed, so an
 * import that throws in between cleans up by unwinding.
 */
#include "tools/cat/cover_copies.h"

#include "catalogue/cover_names.h"
#include "catalogue/cp1251.h"
#include "tools/cat/file_system.h"
#include "tools/cat/input.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tamvelor::cat {
namespace {

namespace fs = std::filesystem;

// Changes only A to Z, so the bytes of UTF-8 letters outside ASCII pass through untouched.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

// The stream is kept by reference and must outlive this object.
CoverCopies::CoverCopies(std::string sourceFolder, std::optional<std::string> coversFolder, std::ostream& err)
    : m_sourceFolder(std::move(sourceFolder))
    , m_coversFolder(std::move(coversFolder))
    , m_err(err) {}

// Uses the non-throwing remove, since this may run while an InputError is unwinding. If commit
// fails halfway, the pictures already renamed stay and only the remaining temporary copies go.
CoverCopies::~CoverCopies() {
    std::error_code ignored;
    for (const Picture& picture : m_pictures)
        if (!picture.temporary.empty())
            fs::remove(pathOf(picture.temporary), ignored);
    if (m_madeFolder)
        fs::remove(pathOf(*m_coversFolder), ignored); // only while it is empty
}

void CoverCopies::add(const std::string& place, std::uint64_t row, std::string_view path, std::string_view stockId) {
    const std::string prefix = place + ": «Обложка»: ";
    const std::string typed(path);
    const fs::path given = pathOf(typed);
    const std::string source = given.is_absolute() ? typed : m_sourceFolder + typed;
    std::error_code error;
    const fs::file_status status = fs::status(pathOf(source), error);
    if (!fs::exists(status)) {
        m_err << prefix << "картинки " << typed << " нет, она не скопирована\n";
        return;
    }
    if (!fs::is_regular_file(status)) {
        m_err << prefix << typed << " — не файл картинки, он не скопирован\n";
        return;
    }
    // The name written gets the extension in lower case: "Photo.JPG" for the code A1 becomes
    // "A1.jpg".
    const std::size_t dot = typed.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : lowerAscii(typed.substr(dot));
    if (extension != ".jpg" && extension != ".jpeg" && extension != ".png") {
        m_err << prefix << "у картинки " << typed
              << " расширение не .jpg, .jpeg или .png: программа её не покажет, она не скопирована\n";
        return;
    }
    const auto stem = coverFileStem(stockId);
    if (!stem) {
        m_err << prefix
              << (stockId.empty() ? std::string("у записи нет кода")
                                  : "код «" + cp1251ToUtf8(stockId) + "» не может быть именем файла")
              << ": картинке " << typed << " не дать имени, она не скопирована\n";
        return;
    }
    const std::string name = *stem + extension;
    // One picture per code, whatever the extension: after A1.jpg, a later row's A1.png is refused.
    // Naming the same file again is passed over silently.
    const auto same = std::find_if(m_pictures.begin(), m_pictures.end(),
                                   [&](const Picture& picture) { return picture.stem == *stem; });
    if (same != m_pictures.end()) {
        if (!fs::equivalent(pathOf(same->source), pathOf(source), error))
            m_err << prefix << "для кода «" << *stem << "» уже взята картинка из строки " << same->row << ": " << typed
                  << " не скопирована\n";
        return;
    }
    if (m_coversFolder) {
        // The window shows the first of .jpg, .jpeg and .png it finds: one there before this
        // one's extension hides it.
        for (std::string_view before : kCoverExtensions) {
            // A .png is checked against .jpg and .jpeg, then the loop stops at its own extension.
            // A hit only warns; the picture is still queued.
            if (lowerAscii(std::string(before)) == extension)
                break;
            const std::string other = *stem + std::string(before);
            if (fs::exists(pathOf(*m_coversFolder + other), error)) {
                m_err << prefix << "в " << *m_coversFolder << " уже есть " << other << ": программа покажет её, а не "
                      << name << '\n';
                break;
            }
        }
    }
    m_pictures.push_back({source, *stem, name, row});
}

void CoverCopies::prepare() {
    if (!m_coversFolder || m_pictures.empty())
        return;
    std::error_code error;
    const fs::path folder = pathOf(*m_coversFolder);
    if (!fs::is_directory(folder, error)) {
        if (!fs::create_directory(folder, error) || error)
            throw InputError("не удаётся создать папку " + *m_coversFolder + " для картинок: " + error.message());
        // Set only for a folder created here, so the destructor leaves one that was there before.
        m_madeFolder = true;
    }
    unsigned counter = 0;
    for (Picture& picture : m_pictures) {
        // Being in the covers folder itself, the copy can be renamed into place without crossing
        // file systems. The counter keeps names within one run distinct, as in
        // ".A1.jpg.4321.0.tmp".
        const std::string temporary = *m_coversFolder + "." + picture.name + "." + std::to_string(processId()) + "." +
                                      std::to_string(counter++) + ".tmp";
        // Recorded before copying, so that a copy broken off halfway is removed too.
        picture.temporary = temporary;
        if (!fs::copy_file(pathOf(picture.source), pathOf(temporary), fs::copy_options::overwrite_existing, error) ||
            error)
            throw InputError("не удаётся скопировать картинку " + picture.source + " в " + *m_coversFolder + ": " +
                             error.message());
    }
}

void CoverCopies::commit() {
    if (!m_coversFolder)
        return;
    for (Picture& picture : m_pictures) {
        std::error_code error;
        fs::rename(pathOf(picture.temporary), pathOf(*m_coversFolder + picture.name), error);
        if (error)
            throw InputError("не удаётся записать картинку " + *m_coversFolder + picture.name + ": " + error.message());
        // The file now has its final name, so the destructor must no longer look for the temporary
        // one.
        picture.temporary.clear();
    }
    m_madeFolder = false;
}

} // namespace tamvelor::cat
