#include "app/GameRecorder.h"

#include <memory>

#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"

namespace app {

namespace {

// Records what reaches the presentation, then passes it on to what was installed before.
class PresentationTap final : public game::HangarPresentation {
public:
    PresentationTap(GameRecorder* rec, std::unique_ptr<game::HangarPresentation> inner)
        : rec(rec), inner(std::move(inner)) {}
    void PlaySound(game::SoundOther s, float volume) override {
        rec->AddSound("effect", GameRecorder::SoundName(int(s)), volume);
        if (inner) inner->PlaySound(s, volume);
    }
    void PlayMusic(game::MusicType m) override {
        rec->AddSound("music", GameRecorder::MusicName(int(m)), 1.0f);
        if (inner) inner->PlayMusic(m);
    }
    bool IsMusicPlaying(game::MusicType m) override { return inner && inner->IsMusicPlaying(m); }
    void ShowToast(const std::string& text) override {
        rec->AddToast(text);
        if (inner) inner->ShowToast(text);
    }
    int TopPageLayerCount() override { return inner ? inner->TopPageLayerCount() : 1; }

    GameRecorder* rec;
    std::unique_ptr<game::HangarPresentation> inner;
};

// Records analytics events, then passes them on.
class AnalyticsTap final : public game::HangarAnalytics {
public:
    AnalyticsTap(GameRecorder* rec, std::unique_ptr<game::HangarAnalytics> inner)
        : rec(rec), inner(std::move(inner)) {}
    void Event(const std::string& name, const std::map<std::string, std::string>& params) override {
        rec->AddStatEvent(name, params);
        if (inner) inner->Event(name, params);
    }

    GameRecorder* rec;
    std::unique_ptr<game::HangarAnalytics> inner;
};

game::HangarSeams* LiveSeams() {
    return game::HomeController::Ins ? &game::HomeController::Ins->seams() : nullptr;
}

}  // namespace

GameRecorder::~GameRecorder() {
    Untap();
}

void GameRecorder::Tap() {
    game::HangarSeams* seams = LiveSeams();
    if (!seams) return;
    auto* p = dynamic_cast<PresentationTap*>(&seams->Presentation());
    if (!p || p->rec != this)
        seams->SetPresentation(std::make_unique<PresentationTap>(this, seams->TakePresentation()));
    auto* a = dynamic_cast<AnalyticsTap*>(&seams->Analytics());
    if (!a || a->rec != this)
        seams->SetAnalytics(std::make_unique<AnalyticsTap>(this, seams->TakeAnalytics()));
}

void GameRecorder::Untap() {
    game::HangarSeams* seams = LiveSeams();
    if (!seams) return;
    if (auto* p = dynamic_cast<PresentationTap*>(&seams->Presentation()); p && p->rec == this)
        seams->SetPresentation(std::move(p->inner));
    if (auto* a = dynamic_cast<AnalyticsTap*>(&seams->Analytics()); a && a->rec == this)
        seams->SetAnalytics(std::move(a->inner));
}

std::string GameRecorder::SoundName(int s) {
    static const char* const NAMES[] = {"Goal", "Merge",    "Return",  "Start", "Unswap",
                                        "Buy",  "MergeNew", "LevelUp", "Run"};
    if (s >= 0 && s < int(std::size(NAMES))) return NAMES[s];
    return "Sound" + std::to_string(s);
}

std::string GameRecorder::MusicName(int m) {
    switch (m) {
        case 0:
            return "None";
        case 1:
            return "MainMusic";
        case 2:
            return "SpeedX2";
        default:
            return "Music" + std::to_string(m);
    }
}

}  // namespace app
