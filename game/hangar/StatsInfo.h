#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
class Image;
class Text;
}  // namespace engine

namespace game {

// The statistics panel of the career dialog: highest plane, player level, coin balance and the
// shown earnings per second.
class StatsInfo : public engine::Component {
public:
    engine::Ref<engine::Image> unlockedPlane;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Text> earningPerSecondTxt;
    engine::Ref<engine::Text> totalEarningTxt;
    bool hasSpeedX2 = false;

    // Fills every line.
    void UpdateInfo();
    // Rewrites the coin line.
    void CoinChanged();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Start() override;
    engine::FrameHook frameHooks() const override { return engine::FrameHook::FixedUpdate; }
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void WriteRate();
    int _coinListener = 0;
};

}  // namespace game
