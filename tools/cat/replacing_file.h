#pragma once

// An output file written in full beside its place and only then put there: a command that fails
// half-way leaves the file that was there before as it was, never a half-written or empty one.

#include <string>
#include <string_view>

namespace tamvelor::cat {

class ReplacingFile {
public:
    // Creates the temporary file in OUT's folder; throws InputError when the folder is missing,
    // is no folder, or cannot be written to, and when OUT itself is a folder.
    explicit ReplacingFile(std::string path);
    // Removes the temporary file unless commit() put it in place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where to write (for libraries that open the file by name themselves).
    const std::string& temporaryPath() const { return m_temporary; }
    // Writes all the bytes to the temporary file.
    void write(std::string_view bytes);
    // Renames the temporary file over OUT.
    void commit();

private:
    std::string m_path;
    std::string m_temporary;
    int m_descriptor = -1;
    bool m_committed = false;
};

// The bytes to `path` through a ReplacingFile.
void replaceFile(const std::string& path, std::string_view bytes);

} // namespace tamvelor::cat
