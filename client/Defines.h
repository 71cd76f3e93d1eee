/*
 * Fixed strings that let separate pieces of code agree on one spelling. They are compile-time
 * constants and implicitly inline, so the header can be included anywhere without a separate
 * definition.
 */
#pragma once

namespace client {

// String constants shared by the shell and the game: host event names, share keys, stored keys.
struct Defines {
    // These are plain C strings: comparing two with == compares addresses, so compare the text
    // through std::string or strcmp. Changing a value cuts off data saved under the old text.
    static constexpr const char* SettingUDID = "UDID";
    static constexpr const char* LogoutEvent = "User.Logout";
    static constexpr const char* IAPUpdateEvent = "IAP.Update";
    static constexpr const char* IAPResultEvent = "IAP.Result";
    static constexpr const char* ConfigUpdateEvent = "Config.Update";
    static constexpr const char* ShareAssetsImage = "AssetImage";
    static constexpr const char* ShareMarketUrl = "MarketURL";
    static constexpr const char* NumOfPlaces = "num_of_places";
    static constexpr const char* CurrentPlane = "curr_plane_index";
    static constexpr const char* UnlockedPlaneLv = "unlocked_plane";
    static constexpr const char* PlayerLevel = "player_level";
    static constexpr const char* PassLevelPoint = "pass_level_point";
    // The text differs from the constant's name, so search saved data for e_point.
    static constexpr const char* XPPoint = "e_point";
    static constexpr const char* UnlockedAirlineLv = "unlocked_airline";
    static constexpr const char* UnlockedDisLv = "UnlockedDisLv";
    static constexpr const char* BuyedPlane = "buyed_plane";
    static constexpr const char* MergedPlane = "merged_plane";
    // The trailing underscore belongs to the value, here and in PlanePrice, so joined text needs
    // no separator: adding "3" gives "plane_buy_num_3".
    static constexpr const char* PlaneBuyNum = "plane_buy_num_";
    static constexpr const char* PlanePrice = "plane_price_";
    static constexpr const char* SpeedX2 = "speed_x2";
    static constexpr const char* FreeUpgradeAdTime = "FreeUpgradeAdTime";
    static constexpr const char* LastSignTime = "LastSignTime";
    static constexpr const char* SignDayNum = "SignDayNum";
    static constexpr const char* FlushTaskTime = "FlushTaskTime";
    static constexpr const char* TaskStatus = "TaskStatus";
    static constexpr const char* PushRepeat = "PushRepeat";
    static constexpr const char* TaskCompleteNum = "TaskCompleteNum";
    static constexpr const char* AutoMergeTime = "AutoMergeTime";
    static constexpr const char* AutoMergeHelp = "AutoMergeHelp";
    static constexpr const char* SpeedX2Help = "SpeedX2Help";
};

}  // namespace client
