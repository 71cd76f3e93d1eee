#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

// Ruby label: shows the balance as a plain integer ("1250") from Start on, again on every change;
// nothing without a label.
class CurrencyRuby : public engine::Component {
public:
    // The label; the Text on the same node when not set.
    engine::Ref<engine::Text> _text;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    int _subscription = 0;
};

}  // namespace game
