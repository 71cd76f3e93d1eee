#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "tests/framework/ui/UITestSupport.h"

using namespace uitest;
using framework::CommonTip;

namespace {

// The packaged "UI/CommonTip" template, under the fixture's "Canvas".
class Toast : public UIFixture {
protected:
    float Alpha() { return CommonTip::Instance()->group->alpha; }
    bool Shown() { return CommonTip::Instance()->node()->activeSelf(); }
};

TEST_F(Toast, IsBuiltOnceUnderTheCanvasInFrontOfItsSiblings) {
    engine::Node::Create("Later", canvas);
    CommonTip::Show("one");
    CommonTip* tip = CommonTip::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->node()->parent(), canvas);
    EXPECT_EQ(tip->node()->GetSiblingIndex(), int(canvas->childCount()) - 1);
    EXPECT_EQ(tip->node()->localScale(), engine::Vector3::one());
    EXPECT_EQ(tip->node()->localPosition(), engine::Vector3());
    ASSERT_TRUE(tip->text);
    EXPECT_EQ(tip->text->text, "one");
    // A newer sibling takes the last place, so the second Show must move the existing toast to the
    // front again and not just change its text.
    engine::Node::Create("Newer", canvas);
    CommonTip::Show("two");
    EXPECT_EQ(CommonTip::Instance(), tip);
    EXPECT_EQ(tip->node()->GetSiblingIndex(), int(canvas->childCount()) - 1);
    EXPECT_EQ(tip->text->text, "two");
}

TEST_F(Toast, FadesInHoldsAndFadesOutOnTheGameClock) {
    // Sample points in seconds after Show, for two time scales: game time drives the fade.
    struct Sample {
        float at;
        float alpha;
        bool shown;
    };
    const Sample samples[] = {{0.0f, 0.0f, true},  {0.1f, 0.5f, true}, {0.2f, 1.0f, true},
                              {1.3f, 1.0f, true},  {1.4f, 1.0f, true}, {1.7f, 0.5f, true},
                              {2.0f, 0.0f, false}, {2.5f, 0.0f, false}};
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE("timeScale " + std::to_string(scale));
        eng->clock().SetTimeScale(scale);
        CommonTip::Show("Not enough coins");
        float game = 0.0f;
        for (const Sample& s : samples) {
            while (game + 1e-4f < s.at) {
                Frame();
                game += scale / 60.0f;
            }
            EXPECT_NEAR(Alpha(), s.alpha, 0.02f) << "at " << s.at;
            EXPECT_EQ(Shown(), s.shown) << "at " << s.at;
        }
    }
}

TEST_F(Toast, ASecondToastRestartsFromTransparentWithTheNewText) {
    CommonTip::Show("first");
    Advance(1.0f);
    ASSERT_NEAR(Alpha(), 1.0f, 1e-4f);
    CommonTip::Show("second");
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(CommonTip::Instance()->text->text, "second");
    Advance(0.1f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
    // The first fade would have ended at 2.0 s; the restarted one is still holding.
    Advance(1.0f);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    EXPECT_TRUE(Shown());
    // Makes 0.1 + 1.0 + 0.9 = 2.0 s since the second Show, the end of its fade-out.
    Advance(0.9f);
    EXPECT_FALSE(Shown());
    // Shown again after it went out: active and fading in again.
    CommonTip::Show("third");
    EXPECT_TRUE(Shown());
    Advance(0.2f);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
}

TEST_F(Toast, IsRebuiltWhenItsCanvasIsGoneAndWarnsWithoutACanvas) {
    CommonTip::Show("a");
    // The toast is a child of the canvas and goes with it. The capture starts after that, so the
    // warning found must come from the next Show, which builds the toast without a parent.
    engine::Destroy(canvas);
    Frame();
    EXPECT_EQ(CommonTip::Instance(), nullptr);
    engine::LogCapture log;
    CommonTip::Show("b");
    ASSERT_NE(CommonTip::Instance(), nullptr);
    EXPECT_EQ(CommonTip::Instance()->node()->parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Canvas"));
    EXPECT_EQ(CommonTip::Instance()->text->text, "b");
}

}  // namespace
