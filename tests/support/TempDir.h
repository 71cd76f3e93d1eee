#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh directory under the system temp dir, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::string Str() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

// Writes text to file byte for byte, creating its parent directories.
void WriteFile(const std::filesystem::path& file, const std::string& text);

}  // namespace testsupport
