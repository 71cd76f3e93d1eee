// The README and the pages under docs/ name only folders and files that are in the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path ROOT = HM_SOURCE_DIR;

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The `quoted` spans of a line.
std::vector<std::string> Quoted(const std::string& line) {
    static const std::regex quoted("`([^`]+)`");
    std::vector<std::string> out;
    for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it)
        out.push_back((*it)[1].str());
    return out;
}

// Each row of the README's folder table starts with a folder; the folders its text names are inside it.
TEST(FolderNames, TheReadmeFolderTableNamesFoldersThatExist) {
    int rows = 0;
    std::vector<std::string> missing;
    for (const std::string& line : Lines(ROOT / "README.md")) {
        static const std::regex row(R"(^\| `([A-Za-z0-9_.-]+)/` \|(.*)\|\s*$)");
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        ++rows;
        const fs::path folder = ROOT / m[1].str();
        if (!fs::is_directory(folder)) missing.push_back(m[1].str() + "/");
        for (const std::string& q : Quoted(m[2].str()))
            if (q.size() > 1 && q.back() == '/' && q.find('/') == q.size() - 1 &&
                !fs::is_directory(folder / q))
                missing.push_back(m[1].str() + "/" + q);
    }
    EXPECT_GT(rows, 5) << "the README keeps its folder table";
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// A quoted path that starts at a folder of the tree (engine/..., assets/...) names something there;
// patterns and placeholders (*, <dir>, …) are not paths.
TEST(FolderNames, PathsInThePagesExist) {
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(ROOT))
        if (e.is_directory() && e.path().filename() != "build" && e.path().filename().string()[0] != '.')
            top.insert(e.path().filename().string());
    std::vector<fs::path> pages = {ROOT / "README.md"};
    for (const auto& e : fs::recursive_directory_iterator(ROOT / "docs"))
        if (e.path().extension() == ".md") pages.push_back(e.path());
    std::vector<std::string> missing;
    int checked = 0;
    for (const fs::path& page : pages) {
        for (const std::string& line : Lines(page)) {
            for (const std::string& q : Quoted(line)) {
                size_t slash = q.find('/');
                if (slash == std::string::npos || !top.count(q.substr(0, slash))) continue;
                if (q.find_first_of("*<>{} ") != std::string::npos || q.find("…") != std::string::npos)
                    continue;
                ++checked;
                if (!fs::exists(ROOT / q)) missing.push_back(fs::relative(page, ROOT).string() + ": " + q);
            }
        }
    }
    EXPECT_GT(checked, 20);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
