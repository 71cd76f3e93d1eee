#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIGroup.h"
#include "framework/ui/UIPage.h"
#include "framework/ui/UIPool.h"

namespace framework {

// The paged stack of screens. Overlay adds a group on the top page (the groups below stay visible,
// paused); Cover starts a new page and hides the previous one; Back and BackTo remove groups and
// resume what lies under them. Every screen component on an instance's root that implements
// IUIStackBehaviour hears show, pause, resume and close, in item and component order. Callbacks
// only reach items whose instance still exists. Main thread only.
class UIStack : public UIPool {
public:
    // Whether each group gets its own stretched "Group" container under the stack's object.
    bool CreateGroupContainer = true;
    // Kept for screens that read it; canvas ordering does nothing (see UpdateCanvasOrder).
    int CanvasSortOffset = 20;
    // The Canvas on the stack's own object (fetched when the stack wakes).
    engine::Ref<engine::Canvas> ThisCanvas;

    // Adds a group of the templates on top of the current page (a page is made when there is none):
    // the old top group gets OnUIPause(false), the new one OnUIShow(args) and OnUIShowArgs. A missing
    // template is an error line and nothing changes; the result is then null.
    std::shared_ptr<UIGroup> Overlay(const std::vector<engine::TemplatePtr>& templates,
                                     const UIArgs& args = {});
    // Starts a new page with one group: every item of the old top page gets OnUIPause(true) and is
    // deactivated, then the new group is shown. destroyBefore is accepted and has no effect.
    std::shared_ptr<UIGroup> Cover(const std::vector<engine::TemplatePtr>& templates,
                                   bool destroyBefore = false, const UIArgs& args = {});
    // Removes the top group (OnUIClose, then despawned with destroy) and resumes what lies under it:
    // the page's new top group with OnUIResume(false), or, when the page emptied, the whole lower
    // page re-activated with OnUIResume(true). An empty stack is the error line "没有任何界面可以回退".
    void Back(bool destroy);
    // Removes groups until group is on top (nothing when it already is). When group is not on the
    // stack the stack ends empty. An empty stack is the error line "fail".
    void BackTo(const std::shared_ptr<UIGroup>& group, bool destroy);

    // Pages bottom to top.
    const std::vector<std::shared_ptr<UIPage>>& Pages() const { return _pages; }
    // The top page, or null.
    UIPage* TopPage() const { return _pages.empty() ? nullptr : _pages.back().get(); }
    // The top page's last group, or null.
    std::shared_ptr<UIGroup> TopGroup() const;

protected:
    void Awake() override;
    // Called after a group is built, before its show callbacks; empty.
    virtual void OnUIGroupCreated(UIGroup&) {}
    // Canvas ordering hook; empty.
    virtual void UpdateCanvasOrder() {}

private:
    std::shared_ptr<UIGroup> BuildGroup(const std::vector<engine::TemplatePtr>& templates);
    bool CheckTemplates(const std::vector<engine::TemplatePtr>& templates, const char* op) const;
    void DespawnGroup(UIGroup& group, bool destroy);
    static void SendEnterStack(const UIGroup& group, const UIArgs& args);
    static void SendPause(const UIGroup& group, bool cover);
    static void SendResume(const UIGroup& group, bool fromCover);
    static void SendClose(const UIGroup& group);
    static void SetPageActive(const UIPage& page, bool active);

    std::vector<std::shared_ptr<UIPage>> _pages;
};

}  // namespace framework
