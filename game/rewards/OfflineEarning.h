#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/decimal/decimal.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Text;
}  // namespace engine

namespace framework {
class UIGroup;
}

namespace game {

// The offline-earnings dialog: on opening it credits what the runway earned while the player was
// away (at offlineEarningRate percent of its rate, for at most MAX_SECONDS) and offers to add
// twice as much again for a rewarded video or RubyCost diamonds.
class OfflineEarning : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/OfflineEarning";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr const char* PLACEMENT = "ADPlace_5";
    static constexpr int32_t RubyCost = 10;
    static constexpr int32_t MAX_SECONDS = 7200;

    engine::Ref<engine::Text> valueTxt;
    engine::Ref<engine::Text> rubyText;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Button> rubyBtn;

    // The open dialog, or null.
    static inline OfflineEarning* Ins = nullptr;

    // Opens the dialog over the hangar for `time` seconds away.
    static void Show(int32_t time);
    // The base amount for `time` seconds away at the runway's current rate (0 for no time).
    static engine::decimal BaseAmount(int32_t time);
    // Credits the base amount at once and shows it.
    void OnUIShowArgs(int32_t time);
    bool DeliverShowArgs(const framework::UIArgs& args) override;
    // Closes the dialog; nothing more is credited.
    void ClaimClick();
    // A video at PLACEMENT that adds twice the base; the dialog closes 0.5 s after it pays.
    void AdClick();
    // RubyCost diamonds for twice the base (refused with a toast below RubyCost).
    void RubyClick();
    // The amount held: the base, or twice the base once a doubling was paid.
    const engine::decimal& value() const { return _value; }
    // The base amount credited on opening, and the seconds away it was opened for.
    const engine::decimal& base() const { return _base; }
    int32_t seconds() const { return _seconds; }

    void DeclareFields(engine::FieldBinder& b);
    // Back to a fresh process.
    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AddDouble();
    engine::decimal _value;
    engine::decimal _base;
    int32_t _seconds = 0;
    bool _doubled = false;
    static inline std::weak_ptr<framework::UIGroup> _group;
};

}  // namespace game
