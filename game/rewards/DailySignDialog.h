#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/SingleUiBehaviour.h"
#include "game/rewards/DailySign.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

class SignItem;

// The seven-day sign-in calendar: today's cell highlighted, sign in for its diamonds or watch a
// video for twice as many; once taken the buttons give way to the tip.
class DailySignDialog : public framework::SingleUiBehaviour<DailySignDialog> {
public:
    static constexpr const char* RESOURCE = "UI/DailySignDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";

    std::vector<engine::Ref<SignItem>> days;
    engine::Ref<engine::Node> buttons;
    engine::Ref<engine::Node> tip;
    engine::Ref<engine::Button> signBtn;
    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Button> closeBtn;

    // Opens the calendar over the hangar unless it is open.
    static void Show();
    // Fills the calendar from the streak (a missed day restarts it).
    void Refresh();
    // Signs in for today's amount; stat reports the plain sign-in event.
    void SignClick(bool stat);
    // A rewarded video, then a sign-in for twice today's amount.
    void AdClick();

    DailyStatus Status() const { return _status; }
    int TodayAmount() const { return _todayAmount; }
    SignItem* Today() const { return _today.Get(); }

    void OnUIShow(const framework::UIArgs& args) override;
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    DailyStatus _status = DailyStatus::None;
    int _dayNum = 0;
    engine::Ref<SignItem> _today;
    int _todayAmount = 0;
};

}  // namespace game
