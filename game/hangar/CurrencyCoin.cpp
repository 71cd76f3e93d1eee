#include "game/hangar/CurrencyCoin.h"

#include "game/hangar/CurrencyController.h"
#include "game/hangar/Utils.h"

namespace game {

void CurrencyCoin::Start() {
    if (!_text) _text = GetComponent<engine::Text>();
    if (!_text) return;
    Refresh();
    _subscription = CurrencyController::AddCoinChanged([this] { Refresh(); });
}

void CurrencyCoin::Refresh() {
    Utils::FormatCoin(_text.Get(), CurrencyController::GetTotalCoin(), 2);
}

void CurrencyCoin::OnDestroy() {
    if (_subscription) CurrencyController::RemoveCoinChanged(_subscription);
    _subscription = 0;
}

}  // namespace game
