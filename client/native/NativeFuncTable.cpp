/*
 * Translates between the operation names used by the bridge and the numeric ids it hands to the
 * host's GetFunc. One constant map serves both directions: IdOf uses its key order, NameOf scans
 * the values. The numbers are a contract with the host, so changing one asks the host for a
 * different method.
 */
#include "client/native/NativeFuncTable.h"

namespace client {

const std::map<std::string, int, std::less<>>& NativeFuncTable::Map() {
    static const std::map<std::string, int, std::less<>> table = {
        {"ins", 0},
        {"setCallback", 1},
        {"reportEvent", 2},
        {"getChannelName", 3},
        {"getPkgType", 4},
        {"getDeviceID", 5},
        {"getDeviceInfo", 6},
        {"init", 10},
        {"login", 11},
        {"logout", 12},
        {"order", 13},
        {"restore", 14},
        {"openUserCenter", 15},
        {"quit", 16},
        {"openWebView", 17},
        {"review", 18},
        {"moreGame", 19},
        {"initAds", 20},
        {"isVideoAdsReady", 21},
        {"showVideoAds", 22},
        {"showInterAds", 23},
        {"showBannerAds", 24},
        {"hideBannerAds", 25},
        {"showNativeAds", 26},
        {"hideNativeAds", 27},
        {"showFloatAds", 28},
        {"hideFloatAds", 29},
        {"initLeaderboard", 30},
        {"showLeaderboard", 31},
        {"reportLeaderboard", 32},
        {"share", 33},
        {"vibrator", 34},
        {"connectSNS", 35},
        {"localNotification", 36},
        {"cleanNotification", 37},
        {"updatePrice", 38},
        {"home", 39},
        {"checkSubscription", 40},
        {"showBoxAds", 41},
        {"hideBoxAds", 42},
        {"cameraScan", 43},
        {"savePhoto", 44},
        {"checkCloudArchive", 45},
        {"uploadCloudArchive", 46},
        {"downloadCloudArchive", 47},
        {"updateAdsConfig", 48},
    };
    return table;
}

int NativeFuncTable::IdOf(std::string_view name) {
    const auto& m = Map();
    // std::less<> lets find take the string_view without building a std::string.
    auto it = m.find(name);
    return it == m.end() ? -1 : it->second;
}

std::string_view NativeFuncTable::NameOf(int id) {
    // A linear scan, as the map is ordered by name only: 11 gives "login", while 7 matches
    // nothing. The returned view points into the static table, so it stays valid after the call.
    for (const auto& [name, value] : Map())
        if (value == id) return name;
    return {};
}

}  // namespace client
