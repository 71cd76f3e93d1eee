#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIAction.h"

namespace engine {

// A clickable control: a press and release over it while interactable runs onClick.
class Button : public Selectable {
public:
    UIAction<> onClick;
    // Runs onClick as a click would (nothing when not interactable). Automation and tests use it.
    void Click();

    void OnUIPointerClick(const UIPointerEvent&) override;
};

// Binds a click of button to action on owner (a member function pointer, or a callable taking the
// owner), run only while the owner lives; a null button binds nothing.
template <typename T, typename Action>
void BindClick(Button* button, T* owner, Action action) {
    if (!button) return;
    Ref<T> ref(owner);
    button->onClick.AddListener([ref, action] {
        if (T* o = ref.Get()) std::invoke(action, *o);
    });
}
template <typename T, typename Action>
void BindClick(const Ref<Button>& button, T* owner, Action action) {
    BindClick(button.Get(), owner, std::move(action));
}

}  // namespace engine
