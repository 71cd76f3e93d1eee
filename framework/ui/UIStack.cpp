#include "framework/ui/UIStack.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace framework {

namespace {

// Copies, so callbacks that change the stack do not disturb the walk.
std::vector<std::shared_ptr<UIGroup>> GroupsOf(const UIPage& page) {
    return page.Groups;
}

}  // namespace

void UIStack::Awake() {
    ThisCanvas = GetComponent<engine::Canvas>();
}

std::shared_ptr<UIGroup> UIStack::TopGroup() const {
    if (_pages.empty() || _pages.back()->Groups.empty()) return nullptr;
    return _pages.back()->Groups.back();
}

// Runs before anything is changed, so a missing template leaves the stack as it was. An empty list
// passes and gives a group without items.
bool UIStack::CheckTemplates(const std::vector<engine::TemplatePtr>& templates, const char* op) const {
    for (size_t i = 0; i < templates.size(); ++i) {
        if (!templates[i]) {
            engine::Log::Error(std::string("UIStack.") + op + ": template " + std::to_string(i) +
                               " is missing; nothing was shown");
            return false;
        }
    }
    return true;
}

std::shared_ptr<UIGroup> UIStack::BuildGroup(const std::vector<engine::TemplatePtr>& templates) {
    auto group = std::make_shared<UIGroup>();
    group->Stack = this;
    engine::Node* container = nullptr;
    if (CreateGroupContainer) {
        container = engine::Node::Create("Group", node());
        container->AddComponent<engine::RectTransform>()->Stretch();
        group->container = container;
    }
    for (const auto& tpl : templates) {
        engine::Node* instance = Spawn(tpl);
        if (instance && container) instance->SetParent(container, false);
        // A failed spawn still adds an item, with a null Instance, so Items keeps the positions of
        // the templates.
        group->Items.emplace_back(tpl, instance);
    }
    OnUIGroupCreated(*group);
    return group;
}

void UIStack::DespawnGroup(UIGroup& group, bool destroy) {
    for (auto& item : group.Items)
        if (item.Instance) Despawn(item.Instance.Get(), destroy);
    // The container goes last: instances kept for reuse have by then been moved back under the
    // pool's object and are not destroyed along with it.
    if (group.container) engine::Destroy(group.container.Get());
}

void UIStack::SendEnterStack(const UIGroup& group, const UIArgs& args) {
    for (const auto& item : group.Items)
        item.ForEachBehaviour([&](IUIStackBehaviour& b) {
            // Each component gets both calls before the next component gets its first.
            b.OnUIShow(args);
            b.DeliverShowArgs(args);
        });
}

void UIStack::SendPause(const UIGroup& group, bool cover) {
    for (const auto& item : group.Items)
        item.ForEachBehaviour([&](IUIStackBehaviour& b) { b.OnUIPause(cover); });
}

void UIStack::SendResume(const UIGroup& group, bool fromCover) {
    for (const auto& item : group.Items)
        item.ForEachBehaviour([&](IUIStackBehaviour& b) { b.OnUIResume(fromCover); });
}

void UIStack::SendClose(const UIGroup& group) {
    for (const auto& item : group.Items) item.ForEachBehaviour([](IUIStackBehaviour& b) { b.OnUIClose(); });
}

void UIStack::SetPageActive(const UIPage& page, bool active) {
    for (const auto& g : GroupsOf(page))
        for (const auto& item : g->Items)
            if (item.Instance) item.Instance->SetActive(active);
}

std::shared_ptr<UIGroup> UIStack::Overlay(const std::vector<engine::TemplatePtr>& templates,
                                          const UIArgs& args) {
    if (!CheckTemplates(templates, "Overlay")) return nullptr;
    if (_pages.empty()) _pages.push_back(std::make_shared<UIPage>());
    std::shared_ptr<UIPage> page = _pages.back();
    // Held here: a callback that goes back may drop the group from the page while it is walked.
    if (std::shared_ptr<UIGroup> below = page->Groups.empty() ? nullptr : page->Groups.back())
        SendPause(*below, false);
    std::shared_ptr<UIGroup> group = BuildGroup(templates);
    page->Groups.push_back(group);
    UpdateCanvasOrder();
    SendEnterStack(*group, args);
    return group;
}

std::shared_ptr<UIGroup> UIStack::Cover(const std::vector<engine::TemplatePtr>& templates,
                                        bool /*destroyBefore*/, const UIArgs& args) {
    if (!CheckTemplates(templates, "Cover")) return nullptr;
    if (!_pages.empty()) {
        std::shared_ptr<UIPage> old = _pages.back();
        for (const auto& g : GroupsOf(*old)) SendPause(*g, true);
        SetPageActive(*old, false);
    }
    auto page = std::make_shared<UIPage>();
    _pages.push_back(page);
    std::shared_ptr<UIGroup> group = BuildGroup(templates);
    page->Groups.push_back(group);
    UpdateCanvasOrder();
    SendEnterStack(*group, args);
    return group;
}

void UIStack::Back(bool destroy) {
    if (_pages.empty()) {
        engine::Log::Error("没有任何界面可以回退");
        return;
    }
    std::shared_ptr<UIPage> page = _pages.back();
    if (!page->Groups.empty()) {
        std::shared_ptr<UIGroup> group = page->Groups.back();
        // Taken off before OnUIClose, so a nested Back from that callback closes the next group
        // instead of this one again.
        page->Groups.pop_back();
        SendClose(*group);
        DespawnGroup(*group, destroy);
    }
    if (page->Groups.empty()) {
        // A callback may have popped this page or put another on top, so it is popped only if it
        // is still the last.
        if (!_pages.empty() && _pages.back() == page) _pages.pop_back();
        if (!_pages.empty()) {
            std::shared_ptr<UIPage> top = _pages.back();
            // The reverse of Cover: instances are activated first, then every group of the page is
            // resumed.
            SetPageActive(*top, true);
            for (const auto& g : GroupsOf(*top)) SendResume(*g, true);
        }
    } else {
        std::shared_ptr<UIGroup> below = page->Groups.back();
        SendResume(*below, false);
    }
    UpdateCanvasOrder();
}

// Closes groups from the top down until the target is the top one, sending resumes only at the
// end, so screens passed on the way are not woken just to be closed. A null target, or one not on
// the stack, matches nothing and empties the whole stack.
void UIStack::BackTo(const std::shared_ptr<UIGroup>& target, bool destroy) {
    // A copy: the caller's handle may live in a page this call pops.
    const std::shared_ptr<UIGroup> group = target;
    if (_pages.empty()) {
        engine::Log::Error("fail");
        return;
    }
    if (group && TopGroup() == group) return;
    bool popped = false;
    bool leftNonEmpty = false;
    while (true) {
        if (_pages.empty()) {
            UpdateCanvasOrder();
            return;
        }
        std::shared_ptr<UIPage> page = _pages.back();
        if (!page->Groups.empty() && page->Groups.back() == group) break;
        if (!page->Groups.empty()) {
            std::shared_ptr<UIGroup> top = page->Groups.back();
            page->Groups.pop_back();
            SendClose(*top);
            DespawnGroup(*top, destroy);
        }
        if (page->Groups.empty()) {
            if (!_pages.empty() && _pages.back() == page) _pages.pop_back();
            popped = true;
            // The flag describes only the page now on top, so it starts over whenever a page is
            // popped.
            leftNonEmpty = false;
        } else {
            leftNonEmpty = true;
        }
    }
    std::shared_ptr<UIPage> top = _pages.back();
    if (popped) {
        // Every group of the uncovered page comes back, not only the target, so no group stays
        // hidden on a page the stack reports as shown.
        SetPageActive(*top, true);
        for (const auto& g : GroupsOf(*top)) SendResume(*g, true);
    }
    // Undoes the overlay pause, in addition to the cover one. With pages [A, B] and [C], BackTo(A)
    // closes C and B, then A gets OnUIResume(true) for the popped page and OnUIResume(false) for
    // B.
    if (leftNonEmpty) SendResume(*group, false);
    UpdateCanvasOrder();
}

}  // namespace framework
