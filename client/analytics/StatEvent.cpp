#include "client/analytics/StatEvent.h"

#include "client/Client.h"

namespace client {

const StatEvent StatEvent::QuickBuy("快速购买");
const StatEvent StatEvent::DailyTask("每日任务");
const StatEvent StatEvent::LuckyWheel("幸运转盘");
const StatEvent StatEvent::SignIn("签到");
const StatEvent StatEvent::DoubleFire("双倍火力");
const StatEvent StatEvent::AutoMerge("自动合成");
const StatEvent StatEvent::FlyerReward("飞行物奖励");
const StatEvent StatEvent::HomeReward("首页激励");
const StatEvent StatEvent::OfflineDouble("离线奖励加倍");
const StatEvent StatEvent::PlayerLevel("玩家等级");
const StatEvent StatEvent::OpenWindow("打开窗口");
const StatEvent StatEvent::Diamond("钻石");
const StatEvent StatEvent::PlaneSell("飞机出售");
const StatEvent StatEvent::WatchVideo("观看视频");
const StatEvent StatEvent::IapStat("内购统计");

void StatEvent::Trigger(const std::optional<StatParams>& param) const {
    Client* c = Client::Ins();
    if (c && c->Analytcs) c->Analytcs->Event(_id, std::nullopt, param);
}

const std::array<const StatEvent*, 15>& StatEvent::All() {
    static const std::array<const StatEvent*, 15> all = {
        &QuickBuy,   &DailyTask,   &LuckyWheel, &SignIn,        &DoubleFire,
        &AutoMerge,  &FlyerReward, &HomeReward, &OfflineDouble, &PlayerLevel,
        &OpenWindow, &Diamond,     &PlaneSell,  &WatchVideo,    &IapStat};
    return all;
}

const StatEvent* StatEvent::Find(std::string_view id) {
    for (const StatEvent* e : All())
        if (id == e->id()) return e;
    return nullptr;
}

}  // namespace client
