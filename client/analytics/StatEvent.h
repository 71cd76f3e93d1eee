#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "client/analytics/AnalytcsModule.h"

namespace client {

// A named game event of the fixed analytics catalogue; its name is its id. Raising one reports
// it through the live client's analytics module (nothing without a client).
class StatEvent {
public:
    explicit constexpr StatEvent(const char* id) : _id(id) {}
    const char* id() const { return _id; }
    // Client::Ins()->Analytcs->Event(id, no label, param).
    void Trigger(const std::optional<StatParams>& param = std::nullopt) const;

    // Buying a plane with coins: "解锁等级" = unlocked plane level as text.
    static const StatEvent QuickBuy;
    // Claiming a daily task: "任务类型" = the task type's name.
    static const StatEvent DailyTask;
    // Spinning the lucky wheel: "消耗" = "钻石" or "视频".
    static const StatEvent LuckyWheel;
    // Daily sign-in: "类型" = "正常签到" or "视频双倍".
    static const StatEvent SignIn;
    // Starting speed x2: "开启类型" = "观看视频" or "首次免费".
    static const StatEvent DoubleFire;
    // Starting auto merge: "开启类型" = "观看视频" or "首次免费".
    static const StatEvent AutoMerge;
    // The flyer reward: "视频领取" = "5倍收益" or "钻石"; or "出现次数" = "领取" or "未领取".
    static const StatEvent FlyerReward;
    // The hangar's rewarded button: "类型" = "金币" or "钻石".
    static const StatEvent HomeReward;
    // Offline earnings: "离线次数" = 1; or "视频领取" = 1; or "加倍方式" = "钻石3倍".
    static const StatEvent OfflineDouble;
    // The level-up bonus: "等级" = level as text.
    static const StatEvent PlayerLevel;
    // Opening a screen: "类型" = its name.
    static const StatEvent OpenWindow;
    // A ruby balance change ("获得钻石" or "消耗钻石" = the signed change) or spending ("消耗途径").
    static const StatEvent Diamond;
    // Selling a plane: "解锁等级" = unlocked plane level as text.
    static const StatEvent PlaneSell;
    // A rewarded-video button: "位置" = "商店", "免费升级" or "高级箱子".
    static const StatEvent WatchVideo;
    // Pressing a ruby product: "内购ID" = the product id.
    static const StatEvent IapStat;

    // The whole catalogue.
    static const std::array<const StatEvent*, 15>& All();
    // The catalogue entry of that id, or null.
    static const StatEvent* Find(std::string_view id);

private:
    const char* _id;
};

}  // namespace client
