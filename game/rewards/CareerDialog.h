#pragma once
#include "engine/core/Object.h"
#include "framework/ui/SingleUiBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

class StatsInfo;

// The career dialog: the player's statistics panel on its first tab and an About button that opens
// the account screen's about panel. Reports "打开窗口" with "类型" = "生涯" when shown.
class CareerDialog : public framework::SingleUiBehaviour<CareerDialog> {
public:
    static constexpr const char* RESOURCE = "UI/CareerDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";

    engine::Ref<StatsInfo> statsInfo;
    // The tab strip: one page per child; the first is the statistics.
    engine::Ref<engine::Node> tab;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> aboutButton;

    static void Show();
    // Shows page `index` of the tab strip and hides the others.
    void SelectTab(int index);
    void OnUIShow(const framework::UIArgs& args) override;
    // The About button: the account screen on its about panel, with no login callback.
    void OnFeedbackClick();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
};

}  // namespace game
