#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace texts_test {

// Path of a file relative to the root of the source tree.
inline std::filesystem::path RepoPath(const std::string& relative) {
    return std::filesystem::path(HM_SOURCE_DIR) / relative;
}

// Whole file as bytes; none when it cannot be opened.
inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace texts_test
