#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/SingleUiBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

class TaskItem;

// The day's task list: one row per open task, the "all done" tip once every row is taken.
class DailyTaskDialog : public framework::SingleUiBehaviour<DailyTaskDialog> {
public:
    static constexpr const char* RESOURCE = "UI/DailyTaskDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";

    std::vector<engine::Ref<TaskItem>> tasks;
    engine::Ref<engine::Node> tip;
    engine::Ref<engine::Button> closeBtn;

    // Opens the dialog over the hangar (backdrop, then the dialog) unless it is open.
    static void Show();
    // Fills the rows for today: row i shows the plane of day-of-year + 3i.
    void Refresh();
    // A row's reward was taken and the row has gone.
    void RowTaken();
    int OpenRows() const { return _taskNum; }
    // Day of the year of the local date, 1..366.
    static int DayOfYear();

    void OnUIShow(const framework::UIArgs& args) override;
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    int _taskNum = 0;
};

}  // namespace game
