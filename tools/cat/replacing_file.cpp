/*
 * Builds an output file under a temporary name in the target's own folder and renames it over the
 * target at the end. The constructor checks the folder and creates the file, write() appends to
 * it, and commit() closes and renames it. Until commit() has succeeded, the destructor removes the
 * temporary file, so an exception on the way leaves no remains.
 */
#include "tools/cat/replacing_file.h"

#include "tools/cat/file_system.h"
#include "tools/cat/input.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tamvelor::cat {
namespace {

namespace fs = std::filesystem;

std::string reason(int error) {
    if (error == ENOSPC)
        return "нет места на диске";
    if (error == EACCES || error == EPERM || error == EROFS)
        return "нет прав на запись";
    return std::strerror(error);
}

} // namespace

ReplacingFile::ReplacingFile(std::string path)
    : m_path(std::move(path)) {
    const fs::path target = pathOf(m_path);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    if (fs::is_directory(target, error))
        throw InputError(m_path + " — это папка, а не файл");
    if (!fs::exists(folder, error))
        throw InputError("нет папки " + textOf(folder) + ", в которую нужно записать " + m_path);
    if (!fs::is_directory(folder, error))
        throw InputError(textOf(folder) + " — это не папка, в неё нельзя записать " + m_path);
    // Shared by all objects in the process, so two outputs to one target get different names:
    // "out.csv" in process 4711 becomes "out.csv.4711.0.tmp", then "out.csv.4711.1.tmp".
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path temporary = folder;
        temporary /= target.filename();
        // Appended piece by piece: GCC 12 at -O3 takes "." + a temporary string for an
        // overlapping copy (-Wrestrict).
        std::string suffix = ".";
        suffix += std::to_string(processId());
        suffix += '.';
        suffix += std::to_string(counter++);
        suffix += ".tmp";
        temporary += pathOf(suffix);
        m_descriptor = createNewFile(temporary);
        if (m_descriptor >= 0) {
            m_temporary = textOf(temporary);
            return;
        }
        // Only a name already taken is worth another try with the next number; any other error
        // would come back each time.
        if (errno != EEXIST)
            throw InputError("не удаётся записать " + m_path + ": " + reason(errno));
    }
    throw InputError("не удаётся создать временный файл рядом с " + m_path);
}

ReplacingFile::~ReplacingFile() {
    if (m_descriptor >= 0)
        closeFile(m_descriptor);
    if (!m_committed && !m_temporary.empty()) {
        std::error_code ignored;
        fs::remove(pathOf(m_temporary), ignored);
    }
}

void ReplacingFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // The length must fit an unsigned int, so 3 GiB go out as three calls of at most 1 GiB. A
        // call may also take less than asked, and the loop goes on from there.
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
        const auto written = writeToFile(m_descriptor, bytes.data(), chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw InputError("не удаётся записать " + m_path + ": " + reason(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ReplacingFile::commit() {
    if (m_descriptor >= 0) {
        const int closed = closeFile(m_descriptor);
        // Cleared before the result is looked at, so the destructor does not close the descriptor
        // a second time. Closing can be the first to report a failed write, which is why it is
        // checked before the old file is replaced.
        m_descriptor = -1;
        if (closed != 0)
            throw InputError("не удаётся записать " + m_path + ": " + reason(errno));
    }
    std::error_code error;
    fs::rename(pathOf(m_temporary), pathOf(m_path), error);
    if (error)
        throw InputError("не удаётся записать " + m_path + ": " + error.message());
    m_committed = true;
}

void replaceFile(const std::string& path, std::string_view bytes) {
    ReplacingFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace tamvelor::cat
