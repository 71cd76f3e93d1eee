#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app {

// Where the program keeps its data: the preference store database and the log file.
class DataDir {
public:
    // The folder name below the XDG data home.
    static constexpr const char* APP_FOLDER = "hangar-merge";
    // Reads an environment variable; none when unset.
    using Env = std::function<std::optional<std::string>(const std::string&)>;

    // The data directory: the --data-dir value when given (made absolute), else
    // $XDG_DATA_HOME/hangar-merge when that variable holds an absolute path, else
    // $HOME/.local/share/hangar-merge (the account's home directory when HOME is unset or relative).
    static std::filesystem::path Resolve(const std::optional<std::string>& flag, const Env& env);
    // Resolve over the process environment.
    static std::filesystem::path Resolve(const std::optional<std::string>& flag);
    // Creates the directory with its parents; false with a reason when it is not a directory. An
    // existing directory that cannot be written is accepted: the game then runs memory-only.
    static bool Ensure(const std::filesystem::path& dir, std::string& error);
    // The process environment as an Env.
    static std::optional<std::string> ProcessEnv(const std::string& name);
};

// The one-instance guard: an exclusive lock on a data directory, held until the object dies or the
// process ends (the kernel drops it even after a kill, so no stale lock remains). The lock is on
// LOCK_FILE in the directory, or on the directory itself when that file cannot be opened.
class DataDirLock {
public:
    static constexpr const char* LOCK_FILE = "hangar-merge.lock";
    enum class Result {
        Acquired,       // this process holds the directory
        HeldElsewhere,  // another process holds it; message says so
        Unavailable,    // the system cannot lock there; message says why (run on without the guard)
    };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock on dir without waiting, releasing any lock held before; message is set unless
    // Acquired. The holder writes its process id into the lock file for the next one's message.
    Result Acquire(const std::filesystem::path& dir, std::string& message);
    // Gives the lock up.
    void Release();
    bool Held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace app
