#pragma once
#include "framework/ui/UIBehaviour.h"

namespace framework {

// A screen class with one shown instance reachable as T::Ins: set when an instance is shown,
// cleared when that instance closes or is destroyed. Overrides of OnUIShow/OnUIClose call these.
template <class T>
class SingleUiBehaviour : public UIBehaviour {
public:
    static inline T* Ins = nullptr;

    void OnUIShow(const UIArgs& args) override {
        Ins = static_cast<T*>(this);
        UIBehaviour::OnUIShow(args);
    }
    void OnUIClose() override {
        UIBehaviour::OnUIClose();
        if (Ins == static_cast<T*>(this)) Ins = nullptr;
    }

protected:
    // An instance destroyed without closing (pool cleaned, scene unloaded) must not stay reachable.
    void OnDetaching() override {
        if (Ins == static_cast<T*>(this)) Ins = nullptr;
        UIBehaviour::OnDetaching();
    }
};

}  // namespace framework
