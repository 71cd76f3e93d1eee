#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/json/JToken.h"

using namespace framework;

namespace {

std::string Document(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
        s += (i ? "," : "") + std::string(R"({"i":)") + std::to_string(i) + R"(,"s":"x"})";
    return s + "]";
}

// Parsed tokens share allocation blocks. Releasing trees on another thread while the parsing thread
// goes on carving the same blocks, and keeping single members of dropped trees, must leave every
// kept token intact.
TEST(TokenArena, TreesOutliveAndCrossThreads) {
    const std::string doc = Document(300);
    std::vector<JTokenPtr> kept;
    for (int round = 0; round < 20; ++round) {
        std::vector<JTokenPtr> trees;
        for (int k = 0; k < 20; ++k) trees.push_back(JToken::Parse(doc));
        kept.push_back((*(*trees[round % trees.size()])[round * 7])["s"]);
        kept.push_back((*trees[0])[round]);
        std::thread releaser([moved = std::move(trees)]() mutable { moved.clear(); });
        for (int k = 0; k < 20; ++k) EXPECT_EQ(JToken::Parse(doc)->Count(), 300);
        releaser.join();
    }
    std::thread parser([&] { kept.push_back(JToken::Parse(doc)); });
    parser.join();
    for (size_t i = 0; i + 1 < kept.size(); i += 2) {
        EXPECT_EQ(kept[i]->AsString(), "x");
        EXPECT_EQ(kept[i + 1]->ToString(), R"({"i":)" + std::to_string(i / 2) + R"(,"s":"x"})");
    }
    EXPECT_EQ(kept.back()->Count(), 300) << "a tree parsed on a thread that has ended";
}

// A thread-local that outlives the arena's own thread-exit cleanup (it was made first, so it goes
// last) still reads and drops its tree, and parses one more: nothing is cached or held back then,
// so every block goes back to the heap (the leak checker of a sanitized arena build sees any).
struct LateHolder {
    JTokenPtr tree;
    int* seen = nullptr;
    ~LateHolder() {
        if (!tree) return;
        *seen = tree->Count() + JToken::Parse(Document(50))->Count();
        tree.reset();
    }
};

TEST(TokenArena, ReleasesAfterTheThreadsCleanup) {
    int seen = 0;
    std::thread t([&] {
        thread_local LateHolder holder;
        holder.seen = &seen;
        holder.tree = JToken::Parse(Document(300));
    });
    t.join();
    EXPECT_EQ(seen, 350);
}

}  // namespace
