#include "app/GameRecorder.h"

#include <functional>

#include "game/hangar/HomeHooks.h"

namespace app {

namespace {

using game::HomeHooks;

// Each tap records into its recorder, then calls what the seam held before.
struct ToastTap {
    GameRecorder* rec;
    std::function<void(const std::string&)> inner;
    void operator()(const std::string& text) const {
        rec->AddToast(text);
        if (inner) inner(text);
    }
};
struct StatTap {
    GameRecorder* rec;
    std::function<void(const std::string&, const std::map<std::string, std::string>&)> inner;
    void operator()(const std::string& name, const std::map<std::string, std::string>& params) const {
        rec->AddStatEvent(name, params);
        if (inner) inner(name, params);
    }
};
struct SoundTap {
    GameRecorder* rec;
    std::function<void(game::SoundOther, float)> inner;
    void operator()(game::SoundOther s, float volume) const {
        rec->AddSound("effect", GameRecorder::SoundName(int(s)), volume);
        if (inner) inner(s, volume);
    }
};
struct MusicTap {
    GameRecorder* rec;
    std::function<void(game::MusicType)> inner;
    void operator()(game::MusicType m) const {
        rec->AddSound("music", GameRecorder::MusicName(int(m)), 1.0f);
        if (inner) inner(m);
    }
};

template <class TapT, class Slot>
void Wrap(Slot& slot, GameRecorder* rec) {
    if (auto* t = slot.template target<TapT>(); t && t->rec == rec) return;
    slot = TapT{rec, std::move(slot)};
}

template <class TapT, class Slot>
void Unwrap(Slot& slot, GameRecorder* rec) {
    if (auto* t = slot.template target<TapT>(); t && t->rec == rec) {
        auto inner = std::move(t->inner);
        slot = std::move(inner);
    }
}

}  // namespace

GameRecorder::~GameRecorder() {
    Untap();
}

void GameRecorder::Tap() {
    Wrap<ToastTap>(HomeHooks::showToast, this);
    Wrap<StatTap>(HomeHooks::statEvent, this);
    Wrap<SoundTap>(HomeHooks::playSound, this);
    Wrap<MusicTap>(HomeHooks::playMusic, this);
}

void GameRecorder::Untap() {
    Unwrap<ToastTap>(HomeHooks::showToast, this);
    Unwrap<StatTap>(HomeHooks::statEvent, this);
    Unwrap<SoundTap>(HomeHooks::playSound, this);
    Unwrap<MusicTap>(HomeHooks::playMusic, this);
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
