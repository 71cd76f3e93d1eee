#pragma once
#include "engine/core/Component.h"

namespace engine {

// Base of scene controllers reached through T::Ins: set when the component is created (replacing an
// earlier one), cleared when that same component is destroyed.
template <class T>
class Singleton : public Component {
public:
    static inline T* Ins = nullptr;

protected:
    void OnAttached() override {
        Ins = static_cast<T*>(this);
        _insOwner = this;
    }
    void OnDetaching() override {
        if (_insOwner == this) {
            Ins = nullptr;
            _insOwner = nullptr;
        }
    }

private:
    static inline Singleton* _insOwner = nullptr;
};

}  // namespace engine
