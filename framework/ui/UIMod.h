#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resource.h"
#include "framework/ui/UIStack.h"

namespace framework {

template <class T = void>
class UIMod;

// The module stack: the stack operations by resource path ("UI/AlphaBG"), templates read through
// the localized loader. UIMod<> is the plain module stack; UIMod<T> adds the class-wide T::Ins.
template <>
class UIMod<void> : public UIStack {
public:
    // The screen last named by the module; stored only.
    std::string Current;

    using UIPool::Spawn;
    using UIStack::Cover;
    using UIStack::Overlay;

    // The template at a resource path through LResources (language folder, English, plain path),
    // shared while its resource stays the same. Null after an error line when the path has no
    // template resource or its text is not a template.
    virtual engine::TemplatePtr GetTemplate(std::string_view path);
    // Spawn / Overlay / Cover on GetTemplate of each path, in order.
    virtual engine::Node* Spawn(std::string_view path);
    virtual std::shared_ptr<UIGroup> Overlay(const std::vector<std::string>& paths, const UIArgs& args = {});
    virtual std::shared_ptr<UIGroup> Cover(const std::vector<std::string>& paths, bool destroyBefore = false,
                                           const UIArgs& args = {});
    // The same for a list of literal paths: Overlay({"UI/AlphaBG", "UI/SpeedX2Dialog"}, {level}).
    std::shared_ptr<UIGroup> Overlay(std::initializer_list<const char*> paths, const UIArgs& args = {}) {
        return Overlay(std::vector<std::string>(paths.begin(), paths.end()), args);
    }
    std::shared_ptr<UIGroup> Cover(std::initializer_list<const char*> paths, bool destroyBefore = false,
                                   const UIArgs& args = {}) {
        return Cover(std::vector<std::string>(paths.begin(), paths.end()), destroyBefore, args);
    }

    // The menu module every dialog and back button uses: the UIMod<T> created last that still
    // exists, or null.
    static UIMod<void>* Main() { return _main.Get(); }
    // Forgets the main module (tests; a live UIMod<T> sets it again only when created).
    static void ResetMain() { _main.Reset(); }

protected:
    static void SetMain(UIMod<void>* mod) { _main = mod; }
    static void ClearMain(UIMod<void>* mod) {
        if (_main.Get() == mod) _main.Reset();
    }

private:
    std::vector<engine::TemplatePtr> Templates(const std::vector<std::string>& paths);
    struct Cached {
        engine::ResourcePtr source;
        engine::TemplatePtr tpl;
    };
    std::map<std::string, Cached, std::less<>> _templates;
    static inline engine::Ref<UIMod<void>> _main;
};

using UIModBase = UIMod<void>;

// A module stack with one class-wide instance T::Ins: set when its object is created, cleared when
// that same object is destroyed. It also becomes UIMod<>::Main().
template <class T>
class UIMod : public UIMod<void> {
public:
    static inline T* Ins = nullptr;

protected:
    void OnAttached() override {
        Ins = static_cast<T*>(this);
        SetMain(this);
        UIMod<void>::OnAttached();
    }
    void OnDetaching() override {
        if (Ins == static_cast<T*>(this)) Ins = nullptr;
        ClearMain(this);
        UIMod<void>::OnDetaching();
    }
};

}  // namespace framework
