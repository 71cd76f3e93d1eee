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
    // Creates the directory with its parents; false with a reason when it is not a usable directory.
    static bool Ensure(const std::filesystem::path& dir, std::string& error);
    // The process environment as an Env.
    static std::optional<std::string> ProcessEnv(const std::string& name);
};

}  // namespace app
