#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "framework/ui/SingleUiBehaviour.h"
#include "tests/framework/ui/UITestSupport.h"

using namespace uitest;
using framework::UIArgs;

namespace {

// A level-up style screen: one int.
class LevelScreen : public framework::UIBehaviour {
public:
    void OnUIShow(const UIArgs& args) override {
        Events().push_back("Show(" + std::to_string(args.size()) + ")");
    }
    bool DeliverShowArgs(const UIArgs& args) override {
        return framework::InvokeShowArgs(this, &LevelScreen::OnUIShowArgs, args);
    }

private:
    void OnUIShowArgs(int level) { Events().push_back("Args(" + std::to_string(level) + ")"); }
};

// A screen whose OnUIShowArgs is declared on its base class and takes several kinds.
class MixedBase : public framework::UIBehaviour {
protected:
    void OnUIShowArgs(float seconds, const std::string& name, std::function<void()> done,
                      engine::Node* target) {
        Events().push_back("Args(" + std::to_string(int(seconds * 10)) + "," + name + "," +
                           (target ? target->name() : "null") + ")");
        if (done) done();
    }
};
class MixedScreen : public MixedBase {
public:
    bool DeliverShowArgs(const UIArgs& args) override {
        // The method is protected in MixedBase, so it has to be named through MixedScreen. The
        // resulting pointer still has MixedBase as its class, which InvokeShowArgs must accept
        // together with a MixedScreen object.
        return framework::InvokeShowArgs(this, &MixedScreen::OnUIShowArgs, args);
    }
};

// A screen with an unsigned and a signed number.
class CountScreen : public framework::UIBehaviour {
public:
    bool DeliverShowArgs(const UIArgs& args) override {
        return framework::InvokeShowArgs(this, &CountScreen::OnUIShowArgs, args);
    }

private:
    void OnUIShowArgs(unsigned count, int level) {
        // OnUIShow is not overridden to record here, so a refused call leaves Events empty.
        Events().push_back("Args(" + std::to_string(count) + "," + std::to_string(level) + ")");
    }
};

class ShownOnce : public framework::SingleUiBehaviour<ShownOnce> {};

class ShowArgs : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Templates::RegisterBehaviour<LevelScreen>("LevelScreen");
        engine::Templates::RegisterBehaviour<MixedScreen>("MixedScreen");
        engine::Templates::RegisterBehaviour<ShownOnce>("ShownOnce");
        engine::Templates::RegisterBehaviour<CountScreen>("CountScreen");
    }
    engine::TemplatePtr With(const std::string& type) {
        return engine::Template::Parse(
            "UI/" + type, R"({"name": ")" + type + R"(", "components": [{"type": ")" + type + R"("}]})");
    }
};

TEST_F(ShowArgs, OnUIShowRunsFirstThenOnUIShowArgsWithTheValue) {
    mod->Overlay({With("LevelScreen")}, {7});
    // Show(1) carries the number of arguments and Args(7) the converted value. Comparing the whole
    // vector also pins their order.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Show(1)", "Args(7)"}));
}

TEST_F(ShowArgs, ArgumentsAreConvertedOnlyWhenTheValueSurvives) {
    struct Case {
        const char* name;
        UIArgs args;
        const char* expected;  // the Args event, or nullptr when the call must be refused
        const char* error;     // part of the error line when refused
    };
    int calls = 0;
    std::function<void()> done = [&calls] { ++calls; };
    engine::Node* plane = engine::Node::Create("Plane07");
    const Case cases[] = {
        {"exact kinds", {1.5f, std::string("gift"), done, plane}, "Args(15,gift,Plane07)", nullptr},
        {"int and text literal widen", framework::MakeUIArgs(2, "box", done, plane), "Args(20,box,Plane07)",
         nullptr},
        {"null pointer", {0.5, std::string("x"), done, nullptr}, "Args(5,x,null)", nullptr},
        {"too few", {1.0f, std::string("x")}, nullptr, "expects 4 arguments, got 2"},
        {"text for a number", {std::string("1"), std::string("x"), done, plane}, nullptr, "argument 0"},
        {"pointer of another class",
         {1.0f, std::string("x"), done, canvas->GetComponent<engine::Canvas>()},
         nullptr,
         "argument 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        calls = 0;
        engine::LogCapture log;
        auto group = mod->Overlay({With("MixedScreen")}, c.args);
        ASSERT_NE(group, nullptr);
        if (c.expected) {
            EXPECT_EQ(Events(), (std::vector<std::string>{c.expected}));
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        } else {
            EXPECT_TRUE(Events().empty());
            EXPECT_EQ(calls, 0);
            ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
            EXPECT_NE(log.Lines()[0].text.find("MixedScreen.OnUIShowArgs: "), std::string::npos)
                << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find(c.error), std::string::npos) << log.Lines()[0].text;
        }
        mod->Back(true);
    }
}

TEST_F(ShowArgs, NumbersThatWouldChangeOnTheWayAreRefused) {
    struct Case {
        const char* name;
        UIArgs args;
        const char* expected;  // the Args event, or nullptr when refused
    };
    // Each refused value would turn into a different number under a plain cast: -1 would become
    // 4294967295 as unsigned, 4.5 would become 4, and 3000000000 is above the int limit of
    // 2147483647. NaN compares false with both bounds, so a check that merely rejects values below
    // or above the range would let it through.
    const Case cases[] = {
        {"ints", {3, 4}, "Args(3,4)"},
        {"sizes and longs", {size_t(5), 6L}, "Args(5,6)"},
        {"whole doubles", {3.0, -2.0f}, "Args(3,-2)"},
        {"negative int for unsigned", {-1, 4}, nullptr},
        {"negative long for unsigned", {-7L, 4}, nullptr},
        {"too large for int", {3, 3000000000LL}, nullptr},
        {"unsigned above int", {3, 4000000000u}, nullptr},
        {"fraction", {3, 4.5}, nullptr},
        {"double beyond every int", {3, 1e20}, nullptr},
        {"not a number", {3, std::numeric_limits<double>::quiet_NaN()}, nullptr},
        {"infinity", {std::numeric_limits<float>::infinity(), 4}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        engine::LogCapture log;
        ASSERT_NE(mod->Overlay({With("CountScreen")}, c.args), nullptr);
        if (c.expected) {
            EXPECT_EQ(Events(), (std::vector<std::string>{c.expected}));
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        } else {
            EXPECT_TRUE(Events().empty()) << (Events().empty() ? "" : Events()[0]);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        }
        mod->Back(true);
    }
}

TEST_F(ShowArgs, ScreensWithoutOnUIShowArgsTakeAnyArguments) {
    engine::LogCapture log;
    mod->Overlay({Tpl("A")}, {1, std::string("two")});
    // Probe does not override DeliverShowArgs. The two values still reach OnUIShow, and nothing is
    // logged at any level.
    EXPECT_EQ(Events(), (std::vector<std::string>{"A.Spawned", "A.Show(2)"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShowArgs, SingleUiBehaviourPointsAtTheShownInstanceUntilItCloses) {
    EXPECT_EQ(ShownOnce::Ins, nullptr);
    auto first = mod->Overlay({With("ShownOnce")});
    ShownOnce* a = first->Items[0].Instance->GetComponent<ShownOnce>();
    EXPECT_EQ(ShownOnce::Ins, a);
    auto second = mod->Overlay({With("ShownOnce")});
    ShownOnce* b = second->Items[0].Instance->GetComponent<ShownOnce>();
    // The newest instance takes over Ins although the first one is still on the stack.
    EXPECT_EQ(ShownOnce::Ins, b);
    mod->BackTo(first, true);  // b closes
    // Closing b clears Ins; it does not fall back to a, which is still shown.
    EXPECT_EQ(ShownOnce::Ins, nullptr);
    // A close of an instance that is not Ins leaves Ins alone.
    auto third = mod->Overlay({With("ShownOnce")});
    ShownOnce* c = third->Items[0].Instance->GetComponent<ShownOnce>();
    ShownOnce::Ins = c;
    mod->Back(true);
    EXPECT_EQ(ShownOnce::Ins, nullptr);
    mod->Overlay({With("ShownOnce")});
    EXPECT_NE(ShownOnce::Ins, nullptr);
    // Destroyed without a close (pool cleaned): Ins must not dangle.
    mod->Clean(true);
    // Destroys are deferred to the end of a frame, so Ins is checked after one has run.
    Frame();
    EXPECT_EQ(ShownOnce::Ins, nullptr);
}

}  // namespace
