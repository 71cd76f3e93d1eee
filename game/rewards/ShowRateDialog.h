#pragma once

namespace game {

// The rating prompt: offered until the player has said yes once.
class ShowRateDialog {
public:
    // Seconds between the request and the prompt.
    static constexpr float DELAY = 0.3f;
    // Nothing when "rate_game" is set; otherwise the scene dialog controller shows the RateGame
    // dialog DELAY seconds later (replacing the current one).
    static void Show();
};

}  // namespace game
