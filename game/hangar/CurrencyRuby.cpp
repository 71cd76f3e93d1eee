/*
 * Keeps a ruby label in step with CurrencyController: Start draws the balance and subscribes,
 * changes redraw it through Refresh, and OnDestroy ends the subscription because its callback
 * captures this object.
 */
#include "game/hangar/CurrencyRuby.h"

#include <string>

#include "game/hangar/CurrencyController.h"

namespace game {

void CurrencyRuby::Start() {
    if (!_text) _text = GetComponent<engine::Text>();
    if (!_text) return;
    Refresh();
    _subscription = CurrencyController::AddRubyChanged([this] { Refresh(); });
}

void CurrencyRuby::Refresh() {
    if (engine::Text* t = _text.Get()) t->text = std::to_string(CurrencyController::GetRuby());
}

void CurrencyRuby::OnDestroy() {
    if (_subscription) CurrencyController::RemoveRubyChanged(_subscription);
    _subscription = 0;
}

}  // namespace game
