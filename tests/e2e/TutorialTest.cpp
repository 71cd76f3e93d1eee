// A brand-new player who only does what the hints on screen point at (read from `dump`), closing
// any dialog that comes up with the back key.
#include <string>
#include <vector>

#include "tests/e2e/DriverFixture.h"

namespace e2e {
namespace {

class Tutorial : public DriverFixture {
protected:
    static bool IsNull(const framework::JTokenPtr& t) { return !t || t->Type() == framework::JType::Null; }
    // A dump target as command text: objects as they are, names quoted.
    static std::string Target(const framework::JTokenPtr& t) {
        return t->Type() == framework::JType::String ? "\"" + t->OptString() + "\"" : t->ToString();
    }
};

TEST_F(Tutorial, ANewPlayerFollowingOnlyTheHintsFinishesItAndThenSeesAHint) {
    std::vector<std::string> steps;  // hint kinds of the tutorial, each once in the order first seen
    bool done = false;
    for (int i = 0; i < 600 && !done; ++i) {
        auto d = Dump();
        done = (*(*d)["tutorial"])["done"]->OptBool(false);
        if (done) break;
        if (!IsNull((*(*d)["ui"])["dialog"])) {
            Do(R"({"cmd":"back"})");
            continue;
        }
        auto hint = (*d)["hint"];
        if (IsNull(hint)) {
            Advance(0.25);
            continue;
        }
        ASSERT_TRUE((*hint)["tutorial"]->OptBool(false))
            << "only tutorial hints before it is done: " << d->ToString();
        std::string kind = (*hint)["kind"]->OptString();
        if (steps.empty() || steps.back() != kind) steps.push_back(kind);
        std::string from = Target((*hint)["from"]);
        std::string to = Target((*hint)["to"]);
        if (kind == "merge" || kind == "fly") {
            Do(R"({"cmd":"drag","from":)" + from + R"(,"to":)" + to + "}");
        } else if (kind == "buy" || kind == "return") {
            // A tap on what the finger points at: the buy button, the flying plane.
            Do(R"({"cmd":"press","at":)" + from + "}");
            Do(R"({"cmd":"release"})");
        } else {
            FAIL() << "unknown hint " << hint->ToString();
        }
        Advance(0.25);
    }
    ASSERT_TRUE(done) << Dump()->ToString();
    EXPECT_EQ(steps, (std::vector<std::string>{"buy", "merge", "fly", "return"}));
    auto end = Dump();
    EXPECT_EQ((*(*end)["tutorial"])["step"]->OptInt(-1), 0);

    // Standing still: the hangar's own hint comes within 2 s.
    std::string seen;
    for (int i = 0; i < 20 && seen.empty(); ++i) {
        Advance(0.1);
        auto hint = (*Dump())["hint"];
        if (!IsNull(hint)) {
            EXPECT_FALSE((*hint)["tutorial"]->OptBool(true));
            seen = (*hint)["kind"]->OptString();
        }
    }
    EXPECT_TRUE(seen == "merge" || seen == "buy" || seen == "fly") << "no hint within 2 s: " << seen;
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

class Prompts : public DriverFixture {
protected:
    static std::string Dialog(const framework::JObjectPtr& d) {
        return (*(*d)["ui"])["dialog"]->OptString("<none>");
    }
};

// The back key asks before quitting and closes again; the rating prompt's yes opens the store page
// through the host and is not offered again.
TEST_F(Prompts, QuitAndRatingPromptsThroughTheDriver) {
    Advance(1.0);
    Do(R"({"cmd":"back"})");
    EXPECT_EQ(Dialog(Dump()), "QuitGameDialog");
    Do(R"({"cmd":"back"})");
    EXPECT_EQ(Dialog(Dump()), "<none>");

    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Settings"})");
    EXPECT_EQ(Dialog(Dump()), "UI/SettingDialog");
    Do(R"({"cmd":"tap","path":"SettingDialog/Panel/Rate"})");
    Advance(0.4);
    EXPECT_EQ(Dialog(Dump()), "RateDialog");
    Do(R"({"cmd":"tap","path":"RateDialog/Panel/Yes"})");
    auto d = Dump();
    EXPECT_EQ(Dialog(d), "UI/SettingDialog");
    bool opened = false;
    for (int i = 0; i < (*d)["hostCalls"]->Count(); ++i) {
        auto call = (*(*d)["hostCalls"])[i];
        if ((*call)["method"]->OptString() == "openWebView")
            opened = (*(*call)["args"])[0]->OptString().find("details?id=") != std::string::npos;
    }
    EXPECT_TRUE(opened) << d->ToString();
    Do(R"({"cmd":"tap","path":"SettingDialog/Panel/Rate"})");
    Advance(0.4);
    EXPECT_EQ(Dialog(Dump()), "UI/SettingDialog") << "rated once: no second prompt";
    Do(R"({"cmd":"back"})");
    EXPECT_EQ(Dialog(Dump()), "<none>");
}

}  // namespace
}  // namespace e2e
