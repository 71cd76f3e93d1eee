#pragma once
#include <string>

#include "framework/ui/YesNoDialog.h"

namespace game {

// The rating yes/no dialog (DialogType::RateGame): yes opens the game's store page through the
// host and remembers the answer ("rate_game"); no only closes.
class RateDialog : public framework::YesNoDialog {
public:
    static constexpr const char* RATED_KEY = "rate_game";
    static constexpr const char* ANDROID_PACKAGE_ID = "com.hangarmerge.idle";
    static constexpr const char* STORE_PAGE = "https://play.google.com/store/apps/details?id=";

    // The store's app-details page of the game.
    static std::string StorePage() { return std::string(STORE_PAGE) + ANDROID_PACKAGE_ID; }
    // The player said yes once.
    static bool IsRated();
    void OnYesClick();
    void OnNoClick();

protected:
    void Awake() override;
};

}  // namespace game
