#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace engine {
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

// What a hangar reward button pays.
enum class AdsRewardType { Diamond = 0, Coin = 1 };

// A hangar reward button: a rewarded video every M5 seconds. The next allowed time is stored in
// the AES store (CoinAdTime / RubyAdTime); after a video the offer (adObj, which holds the
// button) hides for a full M5 seconds while timeObj shows the wait left.
class AdButtonInMain : public engine::Component {
public:
    static constexpr const char* CoinAdTime = "CoinAdTime";
    static constexpr const char* RubyAdTime = "RubyAdTime";
    static constexpr int64_t M5 = 300;

    engine::Ref<engine::Node> adObj;
    AdsRewardType reward = AdsRewardType::Diamond;
    // The countdown shown while the offer is hidden (optional).
    engine::Ref<engine::Node> timeObj;
    engine::Ref<engine::Text> time;

    // The analytics event, then the video paying the type's reward (no cooldown check: the offer
    // is hidden while cooling down).
    void AdBtnClick();
    // Shows the offer, or hides it and shows it again M5 seconds later.
    void SetState(bool show);
    // The offer is shown.
    bool IsOffered() const;
    // Seconds until the offer shows again (0 while shown).
    int64_t WaitLeft() const;
    // The stored next allowed time of this button's type.
    int64_t NextTime() const;

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Hidden();
    void AdFinish(bool ruby);
    const char* Key() const;
    engine::RoutineHandle _hidden;
    int64_t _waitLeft = 0;
    int64_t _coinWatchTime = 0;
    int64_t _rubyWatchTime = 0;
};

}  // namespace game
