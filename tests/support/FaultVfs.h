#pragma once
#include <atomic>

struct sqlite3_vfs;

namespace testsupport {

// A SQLite file system over the default one that fails chosen calls the way a real fault would
// (a full disk answers SQLITE_FULL to a write). It is the default file system of every connection
// opened while it lives. One at a time.
class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Every write from now on answers rc (SQLITE_OK lets writes through again).
    void FailWrites(int rc) { writeResult.store(rc); }
    // Writes refused since the file system was made.
    int FailedWrites() const { return failedWrites.load(); }

    static std::atomic<int> writeResult;
    static std::atomic<int> failedWrites;

private:
    sqlite3_vfs* _previous = nullptr;
};

}  // namespace testsupport
