#pragma once
#include <string>

#include "client/ClientEvent.h"
#include "engine/template/FieldBinder.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace framework {
class AudioSource;
}

namespace shooter {

// The score label: "Score:" and the total after every kill.
class UITopScore : public engine::Component {
public:
    engine::Ref<engine::Text> scoreText;
    void DeclareFields(engine::FieldBinder& b);
    void ReflashScoreUI(client::ClientEvent& evt, const client::EventArgs& args);

protected:
    void Start() override;
    void OnDestroy() override;
};

// An explosion: plays its sound (an AudioSource on it) when it starts and removes itself after
// `life` seconds.
class Explosion : public engine::Component {
public:
    float life = 0.4f;
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Start() override;
};

// The scene's weapon controls: promote, reduce and switch (Line, Laser, Trace in turn).
class WeaponButtons : public engine::Component {
public:
    engine::Ref<engine::Button> promote;
    engine::Ref<engine::Button> reduce;
    engine::Ref<engine::Button> switchType;
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
};

}  // namespace shooter
