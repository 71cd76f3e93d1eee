#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace app {

// Copies every engine log line into a file in the data directory while it is open. The previous
// run's file is kept once as FILE_NAME + ".1" (where the directory refuses that rename, the new
// lines follow the previous run's in the same file). Each line is written whole as it comes, so the file
// is complete up to a crash. A line the file does not take (a full disk) is dropped whole and
// counted; the first line written after that is a warning saying how many were lost and why.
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
    bool IsOpen() const { return _fd >= 0; }
    const std::filesystem::path& Path() const { return _path; }

private:
    // Appends line with as few writes as the file takes; a line it takes only in part is cut off
    // again. False (errno set) when the line is not in the file.
    bool Append(const std::string& line);
    int _fd = -1;
    int _sink = 0;
    std::size_t _lost = 0;    // lines dropped since the last one written
    std::string _lostReason;  // why the first of them was dropped
    std::filesystem::path _path;
};

}  // namespace app
