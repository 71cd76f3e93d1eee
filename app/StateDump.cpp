#include "app/StateDump.h"

#include "app/GameApp.h"
#include "app/NodeLookup.h"
#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ServiceBases.h"
#include "client/ads/AdsModule.h"
#include "client/ads/ZunoAdDialog.h"
#include "client/analytics/OrbalCenter.h"
#include "client/iap/IAPModule.h"
#include "client/login/LoginModule.h"
#include "client/login/ZNPassLogin.h"
#include "client/login/ZNPassUI.h"
#include "client/update/ModMenu.h"
#include "client/update/UpdateManager.h"
#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/time/SystemClock.h"
#include "engine/time/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/web/Reachability.h"
#include "framework/resources/HttpManager.h"
#include "framework/ui/DialogController.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIPage.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/Plane.h"
#include "game/hangar/PlaneLevel.h"
#include "game/hangar/PlayerLevel.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"
#include "game/rewards/AdButton.h"
#include "game/rewards/AdButtonInMain.h"
#include "game/rewards/AutoMerge.h"
#include "game/rewards/DailySign.h"
#include "game/rewards/DailyTask.h"
#include "game/rewards/FlyerDialog.h"
#include "game/rewards/GiftBoxController.h"
#include "game/rewards/GiftBoxDialog.h"
#include "game/rewards/GuideManager.h"
#include "game/rewards/LuckySpinDialog.h"
#include "game/rewards/OfflineEarning.h"
#include "game/rewards/PlaneItem.h"
#include "game/rewards/RewardConfig.h"
#include "game/rewards/ShopDialog.h"
#include "host/DesktopHost.h"
#include "shooter/EnemySpawn.h"
#include "shooter/Mods.h"
#include "shooter/Player.h"
#include "shooter/WeaponController.h"
#include "shooter/Weapons.h"

namespace app {

using framework::JArray;
using framework::JArrayPtr;
using framework::JObject;
using framework::JObjectPtr;
using framework::JToken;

namespace {

JObjectPtr Obj() {
    return std::make_shared<JObject>();
}
JArrayPtr Arr() {
    return std::make_shared<JArray>();
}

// Null until a RunSlotManager exists. The two rates are written as text through ToString, while
// the lane and plane counts stay numbers.
JObjectPtr Runway() {
    game::RunSlotManager* rs = game::RunSlotManager::Ins;
    if (!rs) return nullptr;
    auto o = Obj();
    o->Add("lanes", int(rs->listSlot.size()));
    o->Add("flying", rs->numRun);
    o->Add("earningPerSec", rs->EarningPerSec().ToString());
    o->Add("shownRate", rs->ShownRate().ToString());
    game::HomeController* home = game::HomeController::Ins;
    // The label can be missing even when the controller exists, so both are tested; the key is
    // then written as null and not left out.
    if (home && home->earningPerSecTxt)
        o->Add("rateText", home->earningPerSecTxt->text);
    else
        o->SetToken("rateText", std::make_shared<framework::JNull>());
    o->Add("speedX2", rs->hasSpeedX2);
    o->Add("level", game::Utils::GetUnlockedAirlineLevel());
    return o;
}

// The boosters' end times and seconds left, the free-diamond cooldowns and the offline dialog.
void AddBoosters(JObject& o) {
    int64_t now = engine::SystemClock::Now();
    auto left = [now](int64_t end) { return end > now ? end - now : int64_t(0); };
    int64_t x2 = game::Utils::GetSpeedX2Time();
    o.Add("speedX2End", x2);
    o.Add("speedX2Left", left(x2));
    game::AutoMerge* am = game::AutoMerge::Ins;
    int64_t amEnd = am ? am->EndTime() : game::RewardConfig::ReadAesTime(game::AutoMerge::KEY, true);
    o.Add("autoMergeEnd", amEnd);
    o.Add("autoMergeLeft", am ? am->SurplusTime() : int64_t(0));
    o.Add("autoMergeRunning", am ? am->IsRunning() : false);
    auto free = Obj();
    auto hangar = Obj();
    game::AdButtonInMain* main = nullptr;
    if (game::HomeController* home = game::HomeController::Ins)
        main = home->node()->GetComponentInChildren<game::AdButtonInMain>(true);
    hangar->Add("next", game::RewardConfig::ReadAesTime(game::AdButtonInMain::RubyAdTime, true));
    hangar->Add("offered", main ? main->IsOffered() : false);
    hangar->Add("waitLeft", main ? main->WaitLeft() : int64_t(0));
    free->Add("hangar", hangar);
    auto shop = Obj();
    // Read without the store's error line: a dump reports, it does not judge.
    int64_t watched = 0;
    if (!engine::NumberFormat::TryParseInt64(game::CPlayerPrefs::GetString(game::AdButton::WatchAdTime, "0"),
                                             watched))
        watched = 0;
    shop->Add("watched", watched);
    shop->Add("left", left(watched + game::AdButton::M20));
    free->Add("shop", shop);
    o.Add("freeDiamonds", free);
    game::OfflineEarning* off = game::OfflineEarning::Ins;
    if (!off) {
        o.SetToken("offline", std::make_shared<framework::JNull>());
        return;
    }
    auto d = Obj();
    d->Add("seconds", off->seconds());
    d->Add("base", off->base().ToString());
    d->Add("value", off->value().ToString());
    d->Add("valueText", off->valueTxt ? off->valueTxt->text : std::string());
    d->Add("rubyText", off->rubyText ? off->rubyText->text : std::string());
    o.Add("offline", d);
}

JObjectPtr Offer() {
    game::HomeController* home = game::HomeController::Ins;
    if (!home) return nullptr;
    auto o = Obj();
    int index = game::Utils::GetCurrentPlaneIndex();
    o->Add("index", index);
    o->Add("level", game::PlaneLevel::FromIndex(index));
    o->Add("price", game::Utils::GetPrice(index).ToString());
    if (home->buyPrice)
        o->Add("priceText", home->buyPrice->text);
    else
        o->SetToken("priceText", std::make_shared<framework::JNull>());
    o->Add("canBuy", home->canBuyPlane());
    return o;
}

framework::JTokenPtr Null() {
    return std::make_shared<framework::JNull>();
}

framework::JTokenPtr PlaceTarget(int place) {
    if (place < 0) return Null();
    auto t = Obj();
    t->Add("place", place);
    return t;
}

// The hint on screen: the tutorial's step hint while one shows, else the hangar's finger hint;
// "from" and "to" are driver targets (null when the hint has no such end).
framework::JTokenPtr Hint() {
    game::GuideManager* guide = game::GuideManager::Ins;
    game::HomeController* home = game::HomeController::Ins;
    if (!home) return Null();
    auto o = Obj();
    auto set = [&o](const char* kind, framework::JTokenPtr from, framework::JTokenPtr to) {
        o->Add("kind", kind);
        o->SetToken("from", std::move(from));
        o->SetToken("to", std::move(to));
    };
    auto buyButton = [] {
        auto t = Obj();
        t->Add("node", "BaseUI/Canvas/Buttons/Buy");
        return t;
    };
    const int step = guide ? guide->ShowGuide : 0;
    if (step == 1) {
        set("buy", buyButton(), Null());
    } else if (step == 2) {
        set("merge", PlaceTarget(guide->HintFromPlace()), PlaceTarget(guide->HintToPlace()));
    } else if (step == 3) {
        set("fly", PlaceTarget(guide->HintFromPlace()), JToken::Create(std::string("runway")));
    } else if (step == 4) {
        set("return", PlaceTarget(guide->HintFromPlace()), Null());
    } else {
        switch (home->tipKind()) {
            case game::HomeController::TipKind::Merge:
                set("merge", PlaceTarget(home->tipFromPlace()), PlaceTarget(home->tipToPlace()));
                break;
            case game::HomeController::TipKind::Fly:
                set("fly", PlaceTarget(home->tipFromPlace()), JToken::Create(std::string("runway")));
                break;
            case game::HomeController::TipKind::Buy:
                set("buy", buyButton(), Null());
                break;
            case game::HomeController::TipKind::None:
                return Null();
        }
    }
    o->Add("tutorial", step > 0);
    return o;
}

framework::JTokenPtr Tutorial() {
    if (!game::HomeController::Ins) return Null();
    auto o = Obj();
    o->Add("step", game::GuideManager::Ins ? game::GuideManager::Ins->ShowGuide : 0);
    o->Add("bought", game::Utils::GetBuyedPlane());
    o->Add("merged", game::Utils::GetMergedPlane());
    o->Add("flown", game::Utils::GetRunnedPlane());
    o->Add("returned", game::Utils::GetReturnedPlane());
    o->Add("done", game::Utils::IsGuideDone());
    return o;
}

// The dialog in front: a yes/no dialog of the scene dialog controller, else the top screen of the
// menu stack when it is not the hangar itself; null when none.
framework::JTokenPtr OpenDialog() {
    if (framework::DialogController* ctl = framework::DialogController::Ins)
        if (ctl->current && ctl->current->isShowing) return JToken::Create(ctl->current->node()->name());
    framework::UIModBase* menu = GameApp::Menu();
    framework::UIPage* page = menu ? menu->TopPage() : nullptr;
    if (!page || page->Groups.size() < 2) return Null();
    const auto& items = page->Groups.back()->Items;
    if (items.empty() || !items.back().Template) return Null();
    return JToken::Create(items.back().Template->name());
}

}  // namespace

JArrayPtr StateDump::Places() {
    game::ParkingManager* pm = game::ParkingManager::Ins;
    if (!pm) return nullptr;
    auto list = Arr();
    for (int i = 0; i < pm->PlaceCount(); ++i) {
        game::ParkingPlace* place = pm->GetPlace(i);
        auto o = Obj();
        o->Add("index", i);
        if (!place) {
            o->Add("content", "missing");
        } else if (game::Plane* plane = place->GetPlane()) {
            o->Add("content", "plane");
            o->Add("level", plane->level);
            o->Add("earnings", plane->earnings.ToString());
            o->Add("flying", plane->flying);
            o->Add("merging", plane->isMerging());
        } else if (game::GiftBox* box = place->GetBox()) {
            o->Add("content", "box");
            o->Add("level", game::PlaneLevel::FromIndex(box->planeIndex));
            o->Add("higher", box->IsHigher);
            o->Add("opened", box->opened());
        } else {
            o->Add("content", "empty");
        }
        list->Add(o);
    }
    return list;
}

JArrayPtr StateDump::Pages() {
    framework::UIModBase* menu = GameApp::Menu();
    if (!menu) return nullptr;
    auto pages = Arr();
    for (const auto& page : menu->Pages()) {
        auto groups = Arr();
        for (const auto& group : page->Groups) {
            auto items = Arr();
            for (const auto& item : group->Items)
                items->Add(item.Template ? item.Template->name() : std::string());
            groups->Add(items);
        }
        auto p = Obj();
        p->Add("groups", groups);
        pages->Add(p);
    }
    return pages;
}

namespace {

// The hot-update state: on or off, the local patch version (-1 without an index), the last passed
// check (Unix seconds, 0 for none this run), a check in flight, and the version label's text.
framework::JObjectPtr Update() {
    auto o = std::make_shared<framework::JObject>();
    client::UpdateManager* m = client::UpdateManager::Current();
    o->Add("enabled", m && m->isEnable());
    o->Add("patchVersion", static_cast<int64_t>(m ? m->PatchVersionCode() : -1));
    o->Add("lastCheck", client::ModMenu::passUpdateTime);
    o->Add("checking", m && m->CheckInFlight());
    o->Add("version", client::ModMenu::VersionText());
    return o;
}

// The purchase module: the products the store lists, in shop order, and the rubies of results
// that wait for the hangar to take them.
framework::JObjectPtr Purchases() {
    auto o = std::make_shared<framework::JObject>();
    client::Client* c = client::Client::Ins();
    client::IAPModule* iap = c ? c->IAP : nullptr;
    auto products = std::make_shared<framework::JArray>();
    if (iap) {
        for (const client::IAPProduct* p : iap->GetProductList()) {
            auto e = std::make_shared<framework::JObject>();
            e->Add("id", static_cast<int64_t>(p->ID));
            framework::JTokenPtr first = p->Goods && p->Goods->Count() > 0 ? (*p->Goods)[0] : nullptr;
            e->Add("diamonds", static_cast<int64_t>(first ? first->OptInt(0) : 0));
            e->Add("price", p->LocalPrice());
            e->Add("offline", p->PayOrder.isOffine);
            products->Add(e);
        }
    }
    o->Add("products", products);
    o->Add("pendingRubies", iap ? iap->PendingRubies() : int64_t(0));
    o->Add("ordersInFlight", iap ? iap->OrdersInFlight() : 0);
    o->Add("purchasedRubies", iap ? iap->PurchasedRubies() : int64_t(0));
    o->Add("backEnd", iap && iap->Backend());
    return o;
}

// House ads: TV mode, the ad the service holds (its picture and QR code loaded or not) or null,
// and whether the house-ad dialog is open.
framework::JObjectPtr HouseAd() {
    auto o = std::make_shared<framework::JObject>();
    client::Client* c = client::Client::Ins();
    o->Add("tvMode", c && c->Config && c->Config->TVMode);
    client::ZunoAdInfoPtr ad = c && c->Ads ? c->Ads->CurrentZunoAd() : nullptr;
    if (ad) {
        auto a = std::make_shared<framework::JObject>();
        a->Add("id", static_cast<int64_t>(ad->ID));
        a->Add("type", static_cast<int64_t>(ad->ADType));
        a->Add("rewarded", ad->IsRewarded);
        a->Add("picture", ad->ADTexture != nullptr);
        a->Add("qr", ad->QRCodeTexture != nullptr);
        o->Add("ad", a);
    } else {
        o->SetToken("ad", std::make_shared<framework::JNull>());
    }
    o->Add("dialogOpen", client::ZunoAdDialog::Opened() != nullptr);
    return o;
}

}  // namespace

JObjectPtr StateDump::Centre() {
    using client::OrbalCenter;
    auto o = Obj();
    o->Add("started", OrbalCenter::Started());
    if (OrbalCenter::SessionID().empty())
        o->SetToken("sessionId", std::make_shared<framework::JNull>());
    else
        o->Add("sessionId", OrbalCenter::SessionID());
    o->Add("sessionStart", OrbalCenter::SessionStart());
    if (OrbalCenter::CurUid().empty())
        o->SetToken("uid", std::make_shared<framework::JNull>());
    else
        o->Add("uid", OrbalCenter::CurUid());
    o->Add("logEntries", OrbalCenter::LogCount());
    o->Add("pending", OrbalCenter::PendingCount());
    o->Add("logFiles", static_cast<int>(OrbalCenter::LogFiles().size()));
    o->Add("uploading", OrbalCenter::IsSendingLog());
    o->Add("uploadsSent", OrbalCenter::UploadsSent());
    o->Add("heartbeat", OrbalCenter::HbInterval());
    o->Add("alivesSent", OrbalCenter::AlivesSent());
    return o;
}

JObjectPtr StateDump::Login() {
    auto o = Obj();
    client::Client* c = client::Client::Ins();
    framework::JObjectPtr data = c && c->Login ? c->Login->LoginData : nullptr;
    const bool zuno = data && (*data)["type"]->OptString() == client::ZNPassLogin::ZNPASS_NAME;
    if (!data)
        o->SetToken("provider", std::make_shared<framework::JNull>());
    else
        o->Add("provider", zuno ? "zuno" : "host");
    const std::string openId = zuno   ? client::ZNPassLogin::OpenID
                               : data ? (*data)["openid"]->OptString()
                                      : "";
    o->Add("openId", !openId.empty());
    o->Add("bound", zuno && client::ZNPassLogin::isBindCard);
    o->Add("useZuno", c && c->Config && c->Config->UseZuno);
    static const char* const panels[] = {"UserAgreement", "Login",    "Register",
                                         "FindPassword",  "BindCard", "About"};
    if (client::ZNPassUI* ui = client::ZNPassUI::Current())
        o->Add("screen", panels[static_cast<int>(ui->uiType())]);
    else
        o->SetToken("screen", std::make_shared<framework::JNull>());
    client::WaitTip* wait = client::WaitTip::Instance();
    o->Add("waiting", wait && wait->node()->activeSelf());
    return o;
}

JObjectPtr StateDump::Network() {
    auto o = Obj();
    const std::string& origin = engine::Reachability::Origin();
    if (origin.empty())
        o->SetToken("origin", std::make_shared<framework::JNull>());
    else
        o->Add("origin", origin);
    o->Add("switchedOff", engine::Reachability::SwitchedOff());
    o->Add("reachable", engine::Reachability::IsReachable());
    framework::HttpManager* http = framework::HttpManager::Current();
    o->Add("requests", http ? static_cast<int>(http->Count()) : 0);
    const client::ServiceBases& bases = client::ServiceBases::Current();
    auto services = Obj();
    for (auto [name, base] : {std::pair<const char*, const std::string*>{"center", &bases.center},
                              {"account", &bases.account},
                              {"houseAds", &bases.houseAds},
                              {"patch", &bases.patch}}) {
        if (base->empty())
            services->SetToken(name, std::make_shared<framework::JNull>());
        else
            services->Add(name, *base);
    }
    o->Add("services", services);
    return o;
}

void StateDump::Rewards(JObject& out) {
    auto null = [] { return std::make_shared<framework::JNull>(); };
    game::GameData* data = game::GameData::Ins;
    game::HomeController* home = game::HomeController::Ins;
    if (!data || !home) {
        for (const char* k :
             {"shop", "airline", "giftBoxes", "flyer", "giftBoxOffer", "flyerOffer", "fiveRate"})
            out.SetToken(k, null());
        return;
    }
    double now = engine::Engine::Get().clock().timeAsDouble();
    auto shop = Obj();
    shop->Add("open", game::ShopDialog::Open() != nullptr);
    shop->Add("videoReady", data->CanAdBuy);
    shop->Add("videoCooldownEnd", game::GameData::AdBuyEnd());
    auto planes = Arr();
    for (const game::PlaneInfo& row : data->PlaneInfos) {
        auto r = Obj();
        r->Add("level", game::PlaneLevel::FromIndex(row.Index));
        std::string kind = game::PlaneItem::BuyKind(row);
        r->Add("buy", kind);
        if (kind == "coins")
            r->Add("price", game::Utils::GetPrice(row.Index).ToString());
        else if (kind == "rubies")
            r->Add("price", game::Utils::GetPriceRuby(row.Index));
        else
            r->SetToken("price", null());
        planes->Add(r);
    }
    shop->Add("planes", planes);
    out.Add("shop", shop);

    auto airline = Obj();
    int a = game::ShopDialog::RunwayLevel(), d = game::ShopDialog::DiscountLevel();
    airline->Add("runway", a);
    airline->Add("discount", d);
    auto rows = Arr();
    for (const game::AirlineInfo& info : game::ShopDialog::BuildAirlineRows(a, d)) {
        auto r = Obj();
        r->Add("kind", info.IsCoinBuff ? "runway" : "discount");
        r->Add("level", info.Level);
        static const char* const states[] = {"owned", "buyable", "locked"};
        r->Add("state", states[info.UnlockType]);
        r->Add("cost", info.Cost);
        r->Add("percent", info.IncreaseVal);
        rows->Add(r);
    }
    airline->Add("rows", rows);
    out.Add("airline", airline);

    game::GiftBoxController* boxes = game::GiftBoxController::Ins;
    if (boxes) {
        auto g = Obj();
        g->Add("paused", boxes->pause);
        g->Add("nextDrop", boxes->nextBoxAt() >= 0 ? boxes->nextBoxAt() - now : 0.0);
        out.Add("giftBoxes", g);
        auto f = Obj();
        f->Add("visible", boxes->flyerVisible());
        double next = boxes->nextFlyerAt();
        if (next >= 0)
            f->Add("next", next - now);
        else
            f->SetToken("next", null());
        f->Add("interval", double(boxes->flyerInterval()));
        f->Add("waitTime", double(boxes->flyerWaitTime()));
        f->Add("fiveEarnP", boxes->FiveEarnP);
        out.Add("flyer", f);
    } else {
        out.SetToken("giftBoxes", null());
        out.SetToken("flyer", null());
    }
    // The open higher-box and flyer offers: what they hold and which buttons show.
    framework::UIModBase* menu = framework::UIModBase::Main();
    engine::Node* stack = menu ? menu->node() : nullptr;
    auto* boxDialog = stack ? stack->GetComponentInChildren<game::GiftBoxDialog>() : nullptr;
    if (boxDialog) {
        auto g = Obj();
        g->Add("content", boxDialog->isSpeedX2() ? "speedX2" : "senior");
        auto shown = [](const engine::Ref<engine::Node>& n) { return n && n->activeSelf(); };
        g->Add("video", shown(boxDialog->adButton));
        g->Add("rubies", shown(boxDialog->rubyButton));
        g->Add("free", shown(boxDialog->receiveButton));
        out.Add("giftBoxOffer", g);
    } else {
        out.SetToken("giftBoxOffer", null());
    }
    auto* flyerDialog = stack ? stack->GetComponentInChildren<game::FlyerDialog>() : nullptr;
    if (flyerDialog)
        out.Add("flyerOffer", flyerDialog->isFiveEarn() ? "fiveRate" : "diamonds");
    else
        out.SetToken("flyerOffer", null());

    auto five = Obj();
    double end = game::HomeController::FiveRateEnd();
    five->Add("on", game::HomeController::IsFiveRate);
    if (end >= 0)
        five->Add("endsIn", end - now);
    else
        five->SetToken("endsIn", null());
    out.Add("fiveRate", five);
}

JObjectPtr StateDump::Shooter() {
    shooter::GameManager* gm = shooter::GameManager::Ins;
    if (!gm) return nullptr;
    auto o = Obj();
    shooter::Player* ship = nullptr;
    if (shooter::WeaponController* wc = shooter::WeaponController::Ins)
        ship = wc->GetComponent<shooter::Player>();
    auto pos = Arr();
    if (ship) {
        engine::Vector3 p = ship->node()->position();
        pos->Add(double(p.x));
        pos->Add(double(p.y));
        o->Add("ship", pos);
        o->Add("pressed", ship->isPress);
    } else {
        o->SetToken("ship", std::make_shared<framework::JNull>());
        o->Add("pressed", false);
    }
    o->Add("timeScale", double(engine::Time::timeScale()));
    shooter::Weapon* w =
        shooter::WeaponController::Ins ? shooter::WeaponController::Ins->usingWeapon.Get() : nullptr;
    if (w) {
        o->Add("weaponType", std::string(shooter::WeaponTypeName(w->weaponType)));
        o->Add("weaponLevel", w->Level);
    } else {
        o->SetToken("weaponType", std::make_shared<framework::JNull>());
        o->SetToken("weaponLevel", std::make_shared<framework::JNull>());
    }
    o->Add("enemiesAlive", shooter::EnemySpawn::Ins ? shooter::EnemySpawn::Ins->AliveCount() : 0);
    o->Add("score", gm->Score);
    return o;
}

JObjectPtr StateDump::Daily() {
    auto o = Obj();
    if (game::DailyTask* tasks = game::DailyTask::Ins) {
        auto list = Arr();
        for (const auto& [type, info] : tasks->TaskInfos()) {
            auto t = Obj();
            t->Add("type", type);
            t->Add("name", game::TaskInfo::TypeName(type));
            t->Add("progress", info.Progress);
            t->Add("target", info.Target);
            t->Add("complete", info.IsComplete());
            t->Add("claimed", info.IsReceive);
            list->Add(t);
        }
        o->Add("tasks", list);
        o->Add("completeNotClaimed", tasks->TaskCompleteNum());
    } else {
        o->SetToken("tasks", std::make_shared<framework::JNull>());
        o->SetToken("completeNotClaimed", std::make_shared<framework::JNull>());
    }
    if (game::DailySign* sign = game::DailySign::Ins) {
        auto g = Obj();
        g->Add("streak", sign->DayNum());
        g->Add("todayTaken", !sign->CanSign());
        g->Add("lastSignTime", sign->LastSignTime());
        o->Add("sign", g);
    } else {
        o->SetToken("sign", std::make_shared<framework::JNull>());
    }
    auto spin = Obj();
    const game::LastSpin& last = game::LuckySpinDialog::Last();
    if (last.sector >= 0) {
        spin->Add("sector", last.sector);
        spin->Add("prize", last.prize);
    } else {
        spin->SetToken("sector", std::make_shared<framework::JNull>());
        spin->SetToken("prize", std::make_shared<framework::JNull>());
    }
    game::LuckySpinDialog* wheel = game::LuckySpinDialog::Ins;
    spin->Add("open", wheel != nullptr);
    spin->Add("spinning", wheel ? wheel->IsSpinning() : false);
    if (wheel && wheel->circle)
        spin->Add("angle", double(wheel->circle->localRotation()));
    else
        spin->SetToken("angle", std::make_shared<framework::JNull>());
    o->Add("spin", spin);
    return o;
}

JObjectPtr StateDump::Take(GameApp& app) {
    auto o = Obj();
    engine::Engine& eng = app.Engine();
    o->Add("frame", eng.clock().frameCount());
    o->Add("time", eng.clock().timeAsDouble());
    o->Add("wallClock", engine::SystemClock::Now());
    o->Add("utcOffset", engine::SystemClock::UtcOffsetSeconds());
    o->Add("coins", game::CurrencyController::GetTotalCoin().ToString());
    o->Add("rubies", game::CurrencyController::GetRuby());
    auto player = Obj();
    player->Add("level", game::PlayerLevel::GetPlayerLevel());
    player->Add("experience", game::PlayerLevel::GetXPPoint());
    player->Add("required", game::PlayerLevel::GetPassLevelPoint());
    o->Add("player", player);
    o->Add("unlockedLevel", game::Utils::GetUnlockedPlaneLevel());
    AddBoosters(*o);
    auto orNull = [&o](const char* key, framework::JTokenPtr v) {
        if (v)
            o->SetToken(key, std::move(v));
        else
            o->SetToken(key, std::make_shared<framework::JNull>());
    };
    orNull("offer", Offer());
    orNull("places", Places());
    orNull("runway", Runway());
    Rewards(*o);
    auto ui = Obj();
    {
        JArrayPtr pages = Pages();
        if (pages)
            ui->Add("pages", pages);
        else
            ui->SetToken("pages", std::make_shared<framework::JNull>());
        game::HomeController* home = game::HomeController::Ins;
        ui->Add("dialogOpen", home ? game::HomeController::IsDialogShowed() : false);
        ui->Add("planeHeld", home ? home->PlaneIsPress : false);
        // The focused input field as the player sees it: a password shows only its stars.
        if (engine::InputField* f = engine::InputField::Focused()) {
            auto field = Obj();
            field->Add("node", NodeLookup::PathOf(f->node()));
            field->Add("shown", f->textComponent ? f->textComponent->text : f->DisplayText());
            field->Add("caret", static_cast<int64_t>(f->caretPosition()));
            field->Add("anchor", static_cast<int64_t>(f->anchorPosition()));
            field->Add("password", f->contentType == engine::InputField::ContentType::Password);
            ui->Add("focusedField", field);
        } else {
            ui->SetToken("focusedField", std::make_shared<framework::JNull>());
        }
        ui->SetToken("dialog", OpenDialog());
    }
    o->Add("ui", ui);
    o->SetToken("tutorial", Tutorial());
    o->SetToken("hint", Hint());
    o->SetToken("network", Network());
    o->SetToken("update", Update());
    o->SetToken("purchases", Purchases());
    o->SetToken("houseAd", HouseAd());
    o->SetToken("login", Login());
    orNull("shooter", Shooter());
    o->SetToken("centre", Centre());
    o->Add("daily", Daily());

    // Read before taking: taking a list starts its dropped count again.
    GameRecorder* rec = app.Recorder();
    const GameRecorder::Dropped dropped = rec ? rec->DroppedCounts() : GameRecorder::Dropped{};
    const size_t droppedCalls = app.HostRecorder().DroppedCalls();
    auto toasts = Arr();
    for (auto& t : rec ? rec->TakeToasts() : std::vector<GameRecorder::Toast>{}) toasts->Add(t.text);
    o->Add("toasts", toasts);
    auto stats = Arr();
    for (auto& s : rec ? rec->TakeStatEvents() : std::vector<GameRecorder::StatEvent>{}) {
        auto e = Obj();
        e->Add("event", s.name);
        auto params = Obj();
        for (auto& [k, v] : s.params) params->Add(k, v);
        e->Add("params", params);
        stats->Add(e);
    }
    o->Add("analytics", stats);
    auto calls = Arr();
    for (auto& c : app.HostRecorder().TakeCalls()) {
        auto e = Obj();
        e->Add("method", c.method);
        auto args = Arr();
        for (auto& a : c.args) args->Add(a);
        e->Add("args", args);
        calls->Add(e);
    }
    o->Add("hostCalls", calls);
    auto sounds = Arr();
    for (auto& s : rec ? rec->TakeSounds() : std::vector<GameRecorder::Sound>{}) {
        auto e = Obj();
        e->Add("kind", s.kind);
        e->Add("name", s.name);
        e->Add("volume", double(s.volume));
        sounds->Add(e);
    }
    o->Add("sounds", sounds);
    auto lost = Obj();
    lost->Add("toasts", static_cast<int64_t>(dropped.toasts));
    lost->Add("analytics", static_cast<int64_t>(dropped.stats));
    lost->Add("hostCalls", static_cast<int64_t>(droppedCalls));
    lost->Add("sounds", static_cast<int64_t>(dropped.sounds));
    o->Add("dropped", lost);

    host::DesktopHost& host = app.Host();
    if (const auto* ad = host.CurrentAd()) {
        auto a = Obj();
        a->Add("rewarded", ad->rewarded);
        a->Add("placement", ad->placement);
        a->Add("remaining", double(ad->Remaining()));
        a->Add("canSkip", ad->CanSkip());
        o->Add("ad", a);
    } else {
        o->SetToken("ad", std::make_shared<framework::JNull>());
    }
    if (const auto* c = host.CurrentCheckout()) {
        auto a = Obj();
        a->Add("order", c->orderJson);
        o->Add("checkout", a);
    } else {
        o->SetToken("checkout", std::make_shared<framework::JNull>());
    }
    auto notes = Arr();
    for (const auto& n : host.Notifications()) {
        auto e = Obj();
        e->Add("title", n.title);
        e->Add("message", n.message);
        e->Add("time", n.time);
        e->Add("repeatDay", n.repeatDay);
        notes->Add(e);
    }
    o->Add("notifications", notes);
    return o;
}

}  // namespace app
