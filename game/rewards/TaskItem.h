#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/rewards/TaskInfo.h"

namespace engine {
class Button;
class FieldBinder;
class Image;
class Text;
}  // namespace engine

namespace game {

class DailyTaskDialog;

// One row of the task dialog: the task's progress, its reward and the take button.
class TaskItem : public engine::Component {
public:
    static constexpr float SHRINK_TIME = 0.2f;

    int taskType = 0;
    engine::Ref<engine::Text> progress;
    engine::Ref<engine::Text> reward;
    engine::Ref<engine::Text> receive;
    engine::Ref<engine::Text> receiveHui;
    engine::Ref<engine::Image> planeIcon;
    engine::Ref<engine::Image> rewardImg;
    engine::Ref<engine::Image> progressImg;
    engine::Ref<engine::Image> buttonImg;
    engine::Ref<engine::Button> button;
    engine::SpritePtr rubySprite;
    engine::SpritePtr grayBtn;

    // Fills the row for a date whose pictures start at day days; false (row hidden) when the
    // reward was taken or the table has no such task.
    bool SetInfo(int days);
    // Takes a complete task's reward, greys the button and shrinks the row away.
    void ReceiveClick();
    // The plane picture of a day: index days mod 30.
    static int PlaneIndexForDay(int days) { return ((days % 30) + 30) % 30; }

    bool IsComplete() const { return _complete; }
    bool IsReceived() const { return _receive; }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    void Grey();
    bool _complete = false;
    bool _receive = false;
};

}  // namespace game
