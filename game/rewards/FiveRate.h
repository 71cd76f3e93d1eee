#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

// The x5 badge that pops in and flies to the hangar's earnings label, then closes and calls its
// completion (the five-fold rate starts then).
class FiveRate : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/FiveRate";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr float POP_TIME = 0.3f;
    static constexpr float HOLD_TIME = 0.3f;
    static constexpr float FLY_TIME = 0.8f;

    engine::Ref<engine::Node> icon, p500;

    static void Show(std::function<void()> fin);
    void OnUIShowArgs(std::function<void()> fin);
    bool DeliverShowArgs(const framework::UIArgs& args) override;
    // The completion still runs when the dialog is closed before its animation ends (back key).
    void OnUIClose() override;

    void DeclareFields(engine::FieldBinder& b);

private:
    void Fly();
    void Done();

    std::function<void()> _fin;
};

}  // namespace game
