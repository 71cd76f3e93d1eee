#pragma once
#include "game/rewards/GuideManager.h"
#include "tests/game/hangar/HangarFixture.h"

namespace hangartest {

// The real hangar screen with the recorders in its seams, except the tutorial and hint seam, which
// is the game's own (GuideManager and the HomeController's fingers).
class TutorialFixture : public HangarFixture {
protected:
    void StartWithGuide() {
        screen = BuildScreen();
        ASSERT_NE(screen, nullptr);
        screen->GetComponent<game::HangarServices>()->seams.SetGuide(game::GuideManager::MakeSeam());
        Frames(1);
        ASSERT_NE(Home(), nullptr);
        ASSERT_NE(Guide(), nullptr);
    }
    void RestartWithGuide() {
        FreshEngine();
        StartWithGuide();
    }
    // The tutorial is over before the screen starts.
    static void FinishTutorial() {
        game::Utils::SetBuyedPlane(2);
        game::Utils::SetMergedPlane();
        game::Utils::SetRunnedPlane();
        game::Utils::SetReturnedPlane();
    }

    game::GuideManager* Guide() const { return game::GuideManager::Ins; }
    int Step() const { return Guide()->ShowGuide; }
    // The hint nodes shown, as a string of the visible ones: "buy", "merge", "start", "return".
    std::string Shown() const {
        std::string s;
        auto add = [&s](const engine::Ref<engine::Node>& n, const char* name) {
            if (n && n->activeSelf()) s += s.empty() ? name : std::string(",") + name;
        };
        add(Guide()->buyGuide, "buy");
        add(Guide()->mergeGuide, "merge");
        add(Guide()->startGuide, "start");
        add(Guide()->returnGuide, "return");
        return s;
    }
    // Advances frame by frame until cond holds, at most `limit` seconds; true when it held.
    template <class F>
    bool AdvanceUntil(F cond, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (cond()) return true;
            Frames(1);
        }
        return cond();
    }
};

}  // namespace hangartest
