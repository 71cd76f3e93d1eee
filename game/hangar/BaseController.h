#pragma once
#include <string>

#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "game/hangar/GameMaster.h"
#include "game/hangar/HangarSeams.h"

namespace game {

// Base of a scene's controller: a singleton that makes sure one persistent GameMaster exists
// (from the gameMaster template) and starts the scene's music.
template <class T>
class BaseController : public engine::Singleton<T> {
public:
    engine::TemplatePtr gameMaster;
    std::string sceneName;
    MusicType music = MusicType::None;

    void DeclareBaseFields(engine::FieldBinder& b) {
        b.Asset("gameMaster", gameMaster);
        b.Value("sceneName", sceneName);
        b.Enum("music", music,
               {{"None", MusicType::None},
                {"MainMusic", MusicType::MainMusic},
                {"SpeedX2", MusicType::SpeedX2}});
    }

protected:
    void Awake() override {
        if (!GameMaster::Ins && gameMaster) engine::Instantiate(gameMaster, nullptr);
    }
    void Start() override {
        if (music == MusicType::None) return;
        HangarPresentation& presentation = HangarSeams::Of(*this).Presentation();
        if (!presentation.IsMusicPlaying(music)) presentation.PlayMusic(music);
    }
};

}  // namespace game
