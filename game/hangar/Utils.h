#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Vector3.h"
#include "engine/decimal/decimal.h"

namespace engine {
class Node;
class Text;
class Component;
}  // namespace engine

namespace game {

// Progress values and economy rules over the protected store, with a cache in front of it that
// lives for the whole run (Reset() empties it for tests). Main thread only.
class Utils {
public:
    // Hangar places a game starts with and reaches after the last place-adding level-up.
    static constexpr int32_t MIN_PLACES = 4;
    static constexpr int32_t MAX_PLACES = 12;

    // Hangar places ("num_of_places", default 4); a stored count outside MIN_PLACES..MAX_PLACES
    // reads as the nearest of them.
    static int32_t GetNumOfPlaces();
    static void SetNumOfPlaces(int32_t n);
    // Highest plane level reached ("unlocked_plane", default 1), read within 1..the catalogue's top
    // level (the nearest of them); setting it also unlocks the level below it in the shop
    // (GameData::RefreshPlaneInfo).
    static int32_t GetUnlockedPlaneLevel();
    static void SetUnlockedPlaneLevel(int32_t level);
    // Index offered by the buy button ("curr_plane_index", default 0); an index outside the
    // catalogue reads as 0.
    static int32_t GetCurrentPlaneIndex();
    static void SetCurrentPlaneIndex(int32_t index);
    // Runway level ("unlocked_airline", default 0), an index into Const::AirlineIncreasePercent; a
    // stored level outside the table reads as the nearest one, with one error line.
    static int32_t GetUnlockedAirlineLevel();
    static void SetUnlockedAirlineLevel(int32_t level);
    // Discount level ("UnlockedDisLv", default 0), an index into Const::DisPercent; clamped the
    // same way.
    static int32_t GetUnlockedDisLevel();
    static void SetUnlockedDisLevel(int32_t level);
    // Purchases during the tutorial ("buyed_plane", default 0).
    static int32_t GetBuyedPlane();
    static void SetBuyedPlane(int32_t n);
    // One-way flags: merged once, sent a plane to fly, a plane came back (stored as 1).
    static bool GetMergedPlane();
    static void SetMergedPlane();
    static bool GetRunnedPlane();
    static void SetRunnedPlane();
    static bool GetReturnedPlane();
    static void SetReturnedPlane();
    // The tutorial is done once a plane has come back from the runway.
    static bool IsGuideDone();
    // End of the speed-x2 boost in Unix seconds ("speed_x2", default 0); setting it raises
    // SpeedX2Changed.
    static int64_t GetSpeedX2Time();
    static void SetSpeedX2Time(int64_t t);
    // now < end of the boost, with now = TimeUtil::Timestamp().
    static bool IsSpeedX2();
    // End of the boost minus now (negative once over).
    static int64_t X2SurplusTime();
    // Handlers run after every SetSpeedX2Time (the speed button refreshes itself); each listener
    // removes its own id. Adding or removing inside a handler applies from the next change.
    static int AddSpeedX2Changed(std::function<void()> handler);
    static void RemoveSpeedX2Changed(int id);

    // Current coin price of the index: the stored base after a purchase (else, or when the stored
    // text does not parse or is not positive, the catalogue price, with one error line) times
    // 1 - DisPercent[discount level], not rounded.
    static engine::decimal GetPrice(int32_t index);
    // After a coin purchase: stores truncate(GetPrice(index) * GetBuyRate(index)) as the base.
    static void SetPrice(int32_t index);
    // 1.07 for indices 0..2, 1.17 from 3 on.
    static float GetBuyRate(int32_t index);
    // 10 up to index 5, then truncate(1.2^(index-5) * 10) in float arithmetic.
    static int32_t GetPriceRuby(int32_t index);
    // Catalogue earnings per second of the index.
    static engine::decimal GetEarning(int32_t index);
    // Seconds one runway lap takes at that index without the boost: 6 - 0.125 * index.
    static float GetSpeed(int32_t index);

    // Cached reads; a miss reads the store with the default and caches the result.
    static int32_t GetInt(const std::string& key, int32_t def);
    // What an out-of-range stored integer reads as.
    enum class OutOfRange { Nearest, Default };
    // GetInt within lo..hi: a value outside reads as the nearest bound or def, with one error line
    // (the cache then holds the value read, until the key is written again).
    static int32_t GetIntInRange(const std::string& key, int32_t def, int32_t lo, int32_t hi,
                                 OutOfRange outside = OutOfRange::Nearest);
    static void SetInt(const std::string& key, int32_t value);
    static int64_t GetLong(const std::string& key, int64_t def);
    static void SetLong(const std::string& key, int64_t value);
    // A decimal kept as invariant text; the default is the text of def. A stored text that does
    // not parse gives def and one error line (until the key is written again).
    static engine::decimal GetDecimal(const std::string& key, int32_t def);
    static void SetDecimal(const std::string& key, const engine::decimal& value);

    // True with probability value %: a uniform integer in [0, 100) below value.
    static bool GetRandom(int32_t value);
    // |p1.x - p2.x| < diffX and |p1.y - p2.y| < diffY.
    static bool ComparePosition(engine::Vector3 p1, engine::Vector3 p2, float diffX, float diffY);

    // The compact coin text: below 1000 the whole number ("999"), else coin / threshold with
    // fixNum decimals and the suffix K, M, B, T, aa, ab, ac, ad (steps of 1000) or ae (10^26);
    // connectStr goes after the text when forward, before it otherwise. Half away from zero.
    static std::string FormatCoinText(const engine::decimal& coin, int fixNum = 2,
                                      std::string_view connectStr = {}, bool forward = true);
    // Writes FormatCoinText into a label; nothing when text is null.
    static void FormatCoin(engine::Text* text, const engine::decimal& coin, int fixNum = 2,
                           std::string_view connectStr = {}, bool forward = true);

    // Flies item to target on a two-key curve (a random bend at u = 0.2, the target at u = 0.4,
    // u = elapsed / speed), then destroys it. The routine runs on owner and dies with it.
    static void MoveToTarget(engine::Component* owner, engine::Node* item, engine::Vector3 target,
                             float speed);

    // The rewarded-video flow at placement ("" is the shared placement): with no video ready the
    // toast "WatchAd_NoVideo" and nothing else; otherwise the video, startCb when it starts, and
    // finishCb once, only when the answer's "Status" is the boolean true (else the toast
    // "Watch_Ad_Not_Complete"). A second answer to the same request is ignored.
    static void ShowVideoAt(const std::string& placement, std::function<void()> finishCb,
                            std::function<void()> startCb = nullptr);
    // ShowVideoAt the shared placement.
    static void ShowVideo(std::function<void()> finishCb, std::function<void()> startCb = nullptr);
    // An interstitial at placement unless the "ChannelAd" pacing refuses it (then silently nothing,
    // no callback); logs "[placement]=>ShowInter". finishCb runs when it closes, whatever happened.
    static void ShowInter(const std::string& placement, std::function<void()> startCb = nullptr,
                          std::function<void()> finishCb = nullptr);

    // Empties the cache and the hooks: a fresh process.
    static void Reset();
};

}  // namespace game
