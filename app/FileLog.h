#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace app {

// Copies every engine log line into a file in the data directory while it is open. The previous
// run's file is kept once as FILE_NAME + ".1". Lines are flushed as they are written, so the file
// is complete up to a crash.
class FileLog {
public:
    static constexpr const char* FILE_NAME = "hangar-merge.log";

    FileLog() = default;
    ~FileLog() { Close(); }
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    // Opens dir/FILE_NAME (closing any open file); false after a warning line when it cannot.
    bool Open(const std::filesystem::path& dir);
    // Stops copying and closes the file.
    void Close();
    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::FILE* _file = nullptr;
    int _sink = 0;
    std::filesystem::path _path;
};

}  // namespace app
