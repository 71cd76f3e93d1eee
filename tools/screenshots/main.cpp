// screenshots OUT_DIR [--full]: renders the hangar screenshots headless. Each picture runs the real game
// (GameApp, as the window program does) on a fresh data directory with a manual wall clock, draws
// one frame with the software renderer at the window's size (1080x1920 portrait unless a picture
// asks for another shape) and writes it as PNG at half size (540x960; --full keeps the frame's size).
// The plane contact sheet is drawn straight from the two plane atlases. Exit code 1 when any
// picture could not be made.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameApp.h"
#include "app/NodeLookup.h"
#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ads/AdsModule.h"
#include "client/ads/ZunoAdDialog.h"
#include "client/ads/ZunoAds.h"
#include "client/login/ZNPassUI.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/PointerRouter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecycleScrollList.h"
#include "engine/ui/Toggle.h"
#include "framework/json/JToken.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/resources/SpriteBytes.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CUtils.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/PlayerLevel.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/SaveObject.h"
#include "game/hangar/Utils.h"
#include "game/rewards/AutoMerge.h"
#include "game/rewards/AutoMergeHelp.h"
#include "game/rewards/DailySign.h"
#include "game/rewards/DailyTask.h"
#include "game/rewards/FlyerDialog.h"
#include "game/rewards/FreeUpgrade.h"
#include "game/rewards/GiftBoxController.h"
#include "game/rewards/GiftBoxDialog.h"
#include "game/rewards/LevelUpBonus.h"
#include "game/rewards/LuckySpinDialog.h"
#include "game/rewards/RubyShop.h"
#include "game/rewards/ShopDialog.h"
#include "game/rewards/SpeedX2Dialog.h"
#include "host/DesktopHost.h"
#include "shooter/Enemy.h"
#include "shooter/EnemySpawn.h"
#include "shooter/Mods.h"
#include "shooter/WeaponController.h"

namespace fs = std::filesystem;

namespace {

// 2026-01-01 00:00 UTC: every run starts on the same wall clock.
constexpr int64_t NOW_MS = 1767225600LL * 1000;
constexpr int FPS = 60;
constexpr int PLANE_LEVELS = 41;

// Set by --full: pictures are written at the frame's own size (for looking closely).
bool gFullSize = false;

// Writes the frame box-filtered to half its size (each output pixel the mean of 2x2 pixels), or
// as it is with --full.
bool SaveHalfPng(const engine::SoftwareRenderer& frame, const std::string& file) {
    if (gFullSize) return frame.SavePng(file);
    const int w = frame.Width() / 2, h = frame.Height() / 2;
    const std::vector<uint32_t>& src = frame.Pixels();
    std::vector<uint32_t> half(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    uint32_t p = src[static_cast<size_t>(2 * y + dy) * frame.Width() + 2 * x + dx];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) out |= ((sum[c] + 2) / 4) << (8 * c);
            half[static_cast<size_t>(y) * w + x] = out;
        }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(half.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        engine::Log::Error(std::string("screenshots: cannot wrap the frame: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) engine::Log::Error("screenshots: cannot write " + file + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

// One run of the game on its own fresh data directory, driven frame by frame.
class Session {
public:
    Session(const fs::path& dataDir, const std::string& lang, int width = 1080, int height = 1920,
            const std::string& scene = "")
        : _dir(dataDir) {
        std::error_code ec;
        fs::remove_all(_dir, ec);
        fs::create_directories(_dir, ec);
        app::GameSettings settings;
        settings.dataDir = _dir;
        settings.lang = lang;
        settings.screenWidth = width;
        settings.screenHeight = height;
        settings.scene = scene;
        _app = std::make_unique<app::GameApp>(settings);
        // The app's process reset put the clock back to the system's; pictures need a fixed one.
        engine::SystemClock::SetManualMilliseconds(NOW_MS, 0);
    }
    ~Session() {
        _app.reset();
        engine::SystemClock::UseSystem();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Starts the game; seed runs on the open store before the first frame. Then frames until the
    // hangar takes input. False when it never did.
    bool Boot(const std::function<void()>& seed) {
        std::string error;
        if (!_app->Start(error)) {
            engine::Log::Error("screenshots: " + error);
            return false;
        }
        if (seed) seed();
        for (int i = 0; i < 600 && !Interactive(); ++i) Frames(1);
        if (!Interactive()) engine::Log::Error("screenshots: the hangar did not start");
        return Interactive();
    }
    void Frames(int n) {
        for (int i = 0; i < n && !_app->quit(); ++i) {
            engine::SystemClock::AdvanceMilliseconds(_carry.Step());
            _app->Step(1.0f / FPS);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * FPS + 0.5f)); }
    // A finger drag from the centre of place `from` to the centre of place `to`.
    bool DragPlace(int from, int to) {
        auto a = PlaceOnScreen(from), b = PlaceOnScreen(to);
        if (!a || !b) return false;
        engine::PointerRouter& input = _app->Engine().input();
        input.PointerDown(*a);
        Frames(1);
        for (int i = 1; i <= 8; ++i) {
            float k = static_cast<float>(i) / 8.0f;
            input.PointerMove({a->x + (b->x - a->x) * k, a->y + (b->y - a->y) * k});
            Frames(1);
        }
        input.PointerUp(*b);
        Frames(1);
        return true;
    }
    // Closes the desktop host's simulated ad, if one shows (the box opened at start asks for an
    // interstitial once the player is past level 3).
    void CloseAd() {
        if (!_app->Host().CurrentAd()) return;
        _app->Host().CloseAd();
        Frames(1);
    }
    engine::PointerRouter& Input() { return _app->Engine().input(); }
    // A finger drag from the centre of place `from` onto the runway.
    bool DragToRunway(int from) {
        auto a = PlaceOnScreen(from);
        if (!a || !game::RunSlotManager::Ins) return false;
        engine::Vector3 w = game::RunSlotManager::Ins->node()->position();
        auto b = app::NodeLookup::WorldToScreen({w.x, w.y});
        return b && DragScreen(*a, *b);
    }
    // A tap on the centre of place `index`.
    bool TapPlace(int index) {
        auto a = PlaceOnScreen(index);
        if (!a) return false;
        engine::PointerRouter& input = _app->Engine().input();
        input.PointerDown(*a);
        Frames(1);
        input.PointerUp(*a);
        Frames(1);
        return true;
    }
    // The back key (Escape).
    void Back() {
        _app->BackKey();
        Frames(1);
    }
    // A finger drag between two screen points, in eight moves.
    bool DragScreen(engine::Vector2 from, engine::Vector2 to) {
        const engine::Vector2* a = &from;
        const engine::Vector2* b = &to;
        engine::PointerRouter& input = _app->Engine().input();
        input.PointerDown(*a);
        Frames(1);
        for (int i = 1; i <= 8; ++i) {
            float k = static_cast<float>(i) / 8.0f;
            input.PointerMove({a->x + (b->x - a->x) * k, a->y + (b->y - a->y) * k});
            Frames(1);
        }
        input.PointerUp(*b);
        Frames(1);
        return true;
    }
    bool Shoot(const std::string& file) {
        engine::SoftwareRenderer renderer(&_app->Fonts(), _app->ScreenWidth(), _app->ScreenHeight());
        _app->Render(renderer);
        return SaveHalfPng(renderer, file);
    }

private:
    // Whole milliseconds of 1/60 s frames, the remainder carried so 60 frames are one second.
    struct Carry {
        double ms = 0.0;
        int64_t Step() {
            ms += 1000.0 / FPS;
            auto whole = static_cast<int64_t>(ms);
            ms -= static_cast<double>(whole);
            return whole;
        }
    };
    static bool Interactive() {
        if (shooter::GameManager::Ins) return shooter::EnemySpawn::Ins && shooter::WeaponController::Ins;
        return game::HomeController::Ins && game::ParkingManager::Ins &&
               game::ParkingManager::Ins->PlaceCount() > 0;
    }
    static std::optional<engine::Vector2> PlaceOnScreen(int index) {
        game::ParkingManager* pm = game::ParkingManager::Ins;
        game::ParkingPlace* p = pm ? pm->GetPlace(index) : nullptr;
        if (!p) return std::nullopt;
        engine::Vector3 w = p->node()->position();
        return app::NodeLookup::WorldToScreen({w.x, w.y});
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _app;
    Carry _carry;
};

// A hangar played for a while: `places` places, the guide done, planes parked and flying.
void StoreHangar(int places, int unlockedLevel, int runwayLevel, const game::SaveObject& save) {
    game::Utils::SetNumOfPlaces(places);
    game::Utils::SetReturnedPlane();
    game::Utils::SetUnlockedPlaneLevel(unlockedLevel);
    game::Utils::SetUnlockedAirlineLevel(runwayLevel);
    game::CPlayerPrefs::SetString(game::SaveObject::KEY, save.ToJson());
    // Signed in today, so the calendar does not open over the picture by itself.
    framework::PlayerPrefsAES::SetLong(game::DailySign::LAST_SIGN_TIME, NOW_MS / 1000);
    framework::PlayerPrefsAES::SetInt(game::DailySign::SIGN_DAY_NUM, 1);
}

// A small hangar for the daily dialogs to open over.
void StoreSmallHangar() {
    game::SaveObject save;
    save.listPlanes = {{6, true, 0}, {5, true, 1}, {4, false, 2}, {3, false, 3}};
    StoreHangar(8, 6, 1, save);
    game::CurrencyController::SetRuby(500);
}

// The task list: merging under way, buying complete and waiting, the free-diamond video taken.
bool TasksDialog(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    bool ok = s.Boot([] {
        StoreSmallHangar();
        framework::PlayerPrefsAES::SetLong(game::DailyTask::FLUSH_TASK_TIME, NOW_MS / 1000 + 1);
        framework::PlayerPrefsAES::SetString(game::DailyTask::TASK_STATUS,
                                             R"({"1001":{"Progress":3,"IsReceive":false},)"
                                             R"("1002":{"Progress":5,"IsReceive":false},)"
                                             R"("1003":{"Progress":2,"IsReceive":true}})");
        framework::PlayerPrefsAES::SetInt(game::DailyTask::TASK_COMPLETE_NUM, 1);
    });
    if (!ok || !game::HomeController::Ins) return false;
    game::HomeController::Ins->seams().Dialogs().ShowTasks();
    s.Seconds(1.0f);
    return s.Shoot(file);
}

// The calendar on the third day of a streak: days 1 and 2 taken, day 3 lit; it opens by itself.
bool SignDialog(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    bool ok = s.Boot([] {
        StoreSmallHangar();
        framework::PlayerPrefsAES::SetLong(game::DailySign::LAST_SIGN_TIME, NOW_MS / 1000 - 12 * 3600);
        framework::PlayerPrefsAES::SetInt(game::DailySign::SIGN_DAY_NUM, 2);
    });
    if (!ok) return false;
    s.Seconds(1.5f);
    return s.Shoot(file);
}

// The prize wheel two seconds into a spin for diamonds, and once it has stopped on its prize.
bool SpinDialog(const fs::path& work, const std::string& midFile, const std::string& endFile) {
    Session s(work, "en");
    if (!s.Boot(StoreSmallHangar) || !game::HomeController::Ins) return false;
    game::HomeController::Ins->seams().Dialogs().ShowLuckySpin();
    s.Seconds(0.5f);
    game::LuckySpinDialog* wheel = game::LuckySpinDialog::Ins;
    if (!wheel || !wheel->spinBtn) return false;
    wheel->spinBtn->Click();
    s.Seconds(1.5f);
    if (!s.Shoot(midFile)) return false;
    s.Seconds(2.8f);
    return s.Shoot(endFile);
}

// Daily features with something to collect.
class CollectableDaily final : public game::HangarDaily {
public:
    bool CanSign() override { return true; }
    bool TaskShowsRedPoint() override { return true; }
    void AddTask(game::TaskType, int) override {}
    void SaveTasks() override {}
};

// The daily sign-in and the task list have something to collect: their red dots show.
void ShowRedDots() {
    game::HomeController* home = game::HomeController::Ins;
    if (!home) return;
    home->seams().SetDaily(std::make_unique<CollectableDaily>());
    home->CheckSignRedPoint();
    home->CheckTaskRedPoint();
}

// Ten planes of tiers 1..6 flying, one parked, one gift box; the x5 bonus running.
bool BusyHangar(const fs::path& work, const std::string& lang, const std::string& file, int width = 1080,
                int height = 1920) {
    Session s(work, lang, width, height);
    bool ok = s.Boot([] {
        game::SaveObject save;
        const int levels[] = {3, 9, 14, 20, 26, 31, 7, 17, 23, 29, 33};
        for (int i = 0; i < 11; ++i) save.listPlanes.push_back({levels[i], i != 4, i});
        save.listBoxes = {{5, 11, false}};
        StoreHangar(12, 33, 3, save);
        game::PlayerLevel::SetPlayerLevel(14);
        game::PlayerLevel::SetPassLevelPoint(1000);
        game::PlayerLevel::SetXPPoint(620);
    });
    if (!ok) return false;
    ShowRedDots();
    if (game::HomeController::Ins) game::HomeController::Ins->StartFiveRate();
    // Take-offs are staggered; after 4.3 s every copy is out on the track.
    s.Seconds(4.3f);
    s.CloseAd();
    return s.Shoot(file);
}

bool NewGame(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    if (!s.Boot(nullptr)) return false;
    s.Seconds(1.5f);
    return s.Shoot(file);
}

// Two level-12 planes merged by a drag: level 13 is new, so the new-plane dialog opens.
bool MergeDialog(const fs::path& work, const std::string& file, int width = 1080, int height = 1920) {
    Session s(work, "en", width, height);
    bool ok = s.Boot([] {
        game::SaveObject save;
        save.listPlanes = {{12, false, 0}, {12, false, 1}, {10, false, 2},
                           {11, true, 3},  {9, true, 4},   {8, false, 5}};
        StoreHangar(6, 12, 1, save);
        game::CurrencyController::SetTotalCoin(*engine::decimal::Parse("3400000"));
    });
    if (!ok || !s.DragPlace(0, 1)) return false;
    // The dialog's merge animation (1 s) and its bars (0.5 s) have finished.
    s.Seconds(2.0f);
    return s.Shoot(file);
}

// Six planes flying, the player back after an hour: the offline dialog the hangar opens by itself.
bool OfflineDialog(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    bool ok = s.Boot([] {
        game::SaveObject save;
        const int levels[] = {8, 10, 12, 13, 14, 15};
        for (int i = 0; i < 6; ++i) save.listPlanes.push_back({levels[i], true, i});
        StoreHangar(6, 15, 2, save);
        game::CurrencyController::SetRuby(25);
        engine::PlayerPrefs::SetString(
            std::string(game::HomeController::OFFLINE_ACTION) + "_time",
            game::CPlayerPrefs::DoubleToString(game::CUtils::CurrentTime() - 3600));
    });
    if (!ok) return false;
    s.Seconds(3.0f);
    return s.Shoot(file);
}

// A running boost extended by one video: 6:40 left, the needle and the bar at a third.
bool SpeedX2DialogShot(const fs::path& work, const std::string& lang, const std::string& file) {
    Session s(work, lang);
    bool ok = s.Boot([] {
        game::SaveObject save;
        save.listPlanes = {{6, true, 0}, {7, true, 1}, {5, false, 2}, {4, false, 3}};
        StoreHangar(6, 8, 1, save);
        game::GameData::SetSpeedX2Help(true);
        game::GameData::SetAutoMergeHelp(true);
        game::Utils::SetSpeedX2Time(engine::SystemClock::Now() + 400);
    });
    if (!ok) return false;
    s.Seconds(1.0f);
    game::SpeedX2Dialog::Show();
    s.Seconds(1.5f);
    return s.Shoot(file);
}

// Auto merge running: equal planes sliding together, the button counting down.
bool AutoMergeShot(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    bool ok = s.Boot([] {
        game::SaveObject save;
        save.listPlanes = {{3, false, 0}, {3, false, 1}, {5, false, 2}, {9, true, 3},
                           {5, false, 4}, {7, false, 5}, {7, false, 6}, {11, true, 7}};
        StoreHangar(9, 11, 2, save);
        game::GameData::SetSpeedX2Help(true);
        game::GameData::SetAutoMergeHelp(true);
    });
    if (!ok || !game::AutoMerge::Ins) return false;
    s.Seconds(1.0f);
    game::AutoMerge::Ins->AddMergeTime(game::AutoMerge::AutoMergeTime);
    // Mid-slide: each pair's second plane moves onto the first over 0.2 s.
    s.Seconds(0.12f);
    return s.Shoot(file);
}

// The banner of a boost just started from the dialog's free button.
bool SpeedBannerShot(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    bool ok = s.Boot([] {
        game::SaveObject save;
        save.listPlanes = {{6, true, 0}, {7, true, 1}, {5, false, 2}};
        StoreHangar(4, 8, 1, save);
        game::GameData::SetAutoMergeHelp(true);
    });
    if (!ok) return false;
    s.Seconds(1.0f);
    game::SpeedX2Dialog::Show();
    s.Seconds(0.5f);
    if (!game::SpeedX2Dialog::Ins || !game::SpeedX2Dialog::Ins->isFirst()) return false;
    game::SpeedX2Dialog::Ins->FreeClick();
    s.Seconds(0.45f);
    return s.Shoot(file);
}

// A fresh game in lang on a width x height window: a second after the start, act runs (false
// when what it opened is not there), then the frame is shot.
bool FreshGameShot(const fs::path& work, const std::string& lang, const std::function<bool(Session&)>& act,
                   const std::string& file, int width = 1080, int height = 1920) {
    Session s(work, lang, width, height);
    if (!s.Boot(nullptr)) return false;
    s.Seconds(1.0f);
    if (!act(s)) return false;
    return s.Shoot(file);
}

// The ruby shop over a fresh hangar: the free video and the packaged products.
bool OpenRubyShop(Session& s) {
    game::RubyShop::Show();
    s.Seconds(1.0f);
    return game::RubyShop::Ins != nullptr;
}

// The auto-merge hint in a landscape window: finger and tip on the bottom bar's button.
bool AutoMergeHelpShot(const fs::path& work, const std::string& file) {
    return FreshGameShot(
        work, "en",
        [](Session& s) {
            game::AutoMergeHelp::Show();
            s.Seconds(0.6f);
            return true;
        },
        file, 1920, 1080);
}

// The desktop store's checkout over the ruby shop, after the 300-diamond product was pressed.
bool CheckoutShot(const fs::path& work, const std::string& file) {
    return FreshGameShot(
        work, "en",
        [](Session& s) {
            if (!OpenRubyShop(s)) return false;
            engine::Node* cell = game::RubyShop::Ins->scroller->CellAt(1);
            auto* item = cell ? cell->GetComponent<game::RubyItem>() : nullptr;
            if (!item) return false;
            item->OnClick();
            s.Seconds(0.5f);
            return true;
        },
        file);
}

// The account screen over a fresh hangar on one panel; `fill` types into its fields first.
bool AccountScreen(const fs::path& work, client::ZNPassUIType panel, const std::function<void()>& fill,
                   const std::string& file) {
    return FreshGameShot(
        work, "en",
        [panel, &fill](Session& s) {
            client::ZNPassUI::Show("hangar-merge", nullptr, panel);
            s.Seconds(0.5f);
            if (fill) fill();
            s.Seconds(0.2f);
            return true;
        },
        file);
}

// The house-ad dialog in TV mode over a fresh hangar: an install ad with the development
// back-end's first picture and the QR code of its link, the back button shown after 3 s.
bool HouseAdShot(const fs::path& work, const std::string& file) {
    return FreshGameShot(
        work, "en",
        [](Session& s) {
            client::Client* c = client::Client::Ins();
            std::ifstream in(fs::path(HM_SOURCE_DIR) / "backend/assets/houseads/ad1.png", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto info = std::make_shared<client::ZunoAdInfo>(*framework::JObject::Parse(
                R"({"id":1,"type":1,"url":"https://hangar-merge.example/apps/sky-tycoon","img":""})"));
            info->ADTexture = framework::DecodeSprite(bytes, "ad1");
            info->MergeQRCode();
            if (!c || !info->ADTexture || !info->QRCodeTexture) return false;
            c->Config->TVMode = true;
            auto service = std::make_unique<client::ZunoAds>();
            service->AdInfo = info;
            c->Ads->SetHouseAds(std::move(service));
            c->Ads->ShowZunoAd(nullptr);
            s.Seconds(3.3f);
            return client::ZunoAdDialog::Opened() != nullptr;
        },
        file);
}

// Types text into the account screen's field at path (relative to the screen) and leaves it focused.
void TypeInto(const char* path, const char* text) {
    client::ZNPassUI* ui = client::ZNPassUI::Current();
    engine::Node* n = ui ? ui->node()->Find(path) : nullptr;
    auto* field = n ? n->GetComponent<engine::InputField>() : nullptr;
    if (!field) return;
    field->ActivateInputField();
    engine::InputField::Type(text);
}

// The arcade shooter mid-fight: the finger down, the two-bullet fan firing, three enemies on
// screen.
bool ShooterFight(const fs::path& work, const std::string& file) {
    Session s(work, "en", 1080, 1920, "Game");
    if (!s.Boot(nullptr)) return false;
    s.Input().PointerDown(
        app::NodeLookup::WorldToScreen({-0.6f, -3.2f}).value_or(engine::Vector2{540, 1500}));
    shooter::WeaponController::Ins->PromoteWeapon(1);
    s.Seconds(4.0f);
    // On to a moment with three enemies on screen, one of them well down it.
    auto busy = [] {
        int shown = 0;
        bool low = false;
        for (auto& e : shooter::EnemySpawn::Ins->allBoardEnemy) {
            if (!e || e->node()->IsDestroying()) continue;
            float y = e->node()->position().y;
            if (y < 4.8f) ++shown;
            if (y < 2.0f) low = true;
        }
        return shown >= 3 && low;
    };
    for (int i = 0; i < 60 * 30 && !busy(); ++i) s.Frames(1);
    return s.Shoot(file);
}

// Clicks a hangar button (a field of the HomeController).
void Press(engine::Ref<engine::Button> game::HomeController::*button) {
    game::HomeController* home = game::HomeController::Ins;
    if (home && home->*button) (home->*button)->Click();
}

// A new player at tutorial step `step` (1 buy, 2 merge, 3 runway, 4 call back), played there by
// the player's own actions.
bool TutorialStep(const fs::path& work, int step, const std::string& file) {
    Session s(work, "en");
    if (!s.Boot(nullptr)) return false;
    s.Seconds(0.8f);
    if (step >= 2) {
        Press(&game::HomeController::buyButton);
        s.Frames(1);
        Press(&game::HomeController::buyButton);
        s.Seconds(1.3f);
    }
    if (step >= 3) {
        if (!s.DragPlace(1, 0)) return false;
        s.Seconds(1.0f);
        s.Back();  // the new-plane dialog
        s.Seconds(1.3f);
    }
    if (step >= 4) {
        if (!s.DragToRunway(0)) return false;
        s.Seconds(3.4f);
    }
    s.Seconds(0.35f);
    return s.Shoot(file);
}

// After the tutorial: two level-4 planes on the ground, the merge finger between them.
bool MergeHint(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    bool ok = s.Boot([] {
        game::SaveObject save;
        save.listPlanes = {{4, false, 0}, {2, true, 1}, {4, false, 3}};
        StoreHangar(4, 4, 0, save);
    });
    if (!ok) return false;
    s.Seconds(2.0f);
    return s.Shoot(file);
}

// A dialog opened from the hangar of a player past the tutorial, in lang: three planes flying, one
// free place, too few coins for the offer.
bool HangarDialog(const fs::path& work, const std::string& lang, const std::function<void(Session&)>& open,
                  const std::string& file) {
    Session s(work, lang);
    bool ok = s.Boot([] {
        game::SaveObject save;
        save.listPlanes = {{6, true, 0}, {5, true, 1}, {4, true, 3}};
        StoreHangar(4, 6, 1, save);
        game::CurrencyController::SetTotalCoin(*engine::decimal::Parse("420"));
    });
    if (!ok) return false;
    s.Seconds(1.0f);
    open(s);
    s.Seconds(0.6f);
    return s.Shoot(file);
}

// Every plane level, side view above top view, with its level under it.
bool ContactSheet(const std::string& file) {
    engine::FontLibrary fonts;
    fonts.SetLanguage("en");
    framework::Localization::Reset();
    framework::LocalizedDict::Reset();
    framework::Localization::Init(framework::LanguageEnum::en);
    framework::LocalizedDict::Ins().Load("ClientScriptText");
    const std::string root = engine::ResourceLoader::PackagedRoot();
    auto sprite = [&](const std::string& rel) -> engine::SpritePtr {
        engine::TexturePtr t = engine::TextureCache::Load(root + "/" + rel);
        return t ? engine::Sprite::FromTexture(t, rel) : nullptr;
    };
    engine::DrawList list;
    list.clearColor = engine::Color{0.16f, 0.2f, 0.29f, 1.0f};
    if (auto bg = sprite("Sprites/Hangar/Background.svg")) {
        engine::ImageCommand c;
        c.sprite = bg;
        c.place.position = {540, 960};
        list.Add(c);
    }
    constexpr int COLS = 6, ROWS = 7;
    constexpr float LEFT = 40, TOP = 110, CELL_W = 1000.0f / COLS, CELL_H = (1840.0f - TOP) / ROWS;
    engine::TextCommand title;
    title.text = "Planes 1 - 41";
    title.style.fontSize = 52;
    title.style.alignment = engine::TextAnchor::MiddleCenter;
    title.place.position = {540, 70};
    title.place.size = {1000, 70};
    title.outlineWidth = 3;
    title.outlineColor = engine::Color{0.14f, 0.19f, 0.29f, 1.0f};
    list.Add(title);
    auto panel = sprite("Sprites/UI/PanelInner.svg");
    bool ok = true;
    for (int i = 0; i < PLANE_LEVELS; ++i) {
        char side[64], top[64];
        std::snprintf(side, sizeof side, "Atlas/SidePlane/plane%02d.svg", i);
        std::snprintf(top, sizeof top, "Atlas/UpPlane/planetop%02d.svg", i);
        engine::SpritePtr sideSprite = sprite(side), topSprite = sprite(top);
        if (!sideSprite || !topSprite) ok = false;
        float cx = LEFT + CELL_W * (static_cast<float>(i % COLS) + 0.5f);
        float cy = TOP + CELL_H * static_cast<float>(i / COLS);
        if (panel) {
            engine::ImageCommand c;
            c.sprite = panel;
            c.type = engine::ImageType::Sliced;
            c.place.position = {cx, cy + CELL_H / 2};
            c.place.size = {CELL_W - 10, CELL_H - 10};
            list.Add(c);
        }
        auto plane = [&](engine::SpritePtr s, float y, float scale) {
            engine::ImageCommand c;
            c.sprite = std::move(s);
            c.place.position = {cx, y};
            c.place.scale = {scale, scale};
            list.Add(c);
        };
        plane(sideSprite, cy + 54, 0.58f);
        plane(topSprite, cy + 148, 0.58f);
        engine::TextCommand label;
        label.text = framework::LocalizedUtil::t("Level", i + 1);
        label.style.fontSize = 28;
        label.style.alignment = engine::TextAnchor::MiddleCenter;
        label.place.position = {cx, cy + CELL_H - 28};
        label.place.size = {CELL_W - 16, 36};
        label.paint.color = engine::Color{0.14f, 0.19f, 0.29f, 1.0f};
        list.Add(label);
    }
    engine::SoftwareRenderer renderer(&fonts);
    renderer.Render(list);
    framework::LocalizedDict::Reset();
    framework::Localization::Reset();
    return SaveHalfPng(renderer, file) && ok;
}

// A mid-game hangar for the reward dialogs: eight places, highest level 12, some diamonds.
bool RewardsHangar(Session& s, int runwayLevel = 2, int discountLevel = 1) {
    return s.Boot([runwayLevel, discountLevel] {
        game::SaveObject save;
        save.listPlanes = {{11, true, 0}, {10, true, 1}, {9, false, 2}, {8, false, 3}, {6, false, 5}};
        StoreHangar(8, 12, runwayLevel, save);
        game::Utils::SetUnlockedDisLevel(discountLevel);
        game::CurrencyController::SetTotalCoin(*engine::decimal::Parse("2450000"));
        game::CurrencyController::SetRuby(740);
        game::PlayerLevel::SetPlayerLevel(8);
    });
}

bool ShopShot(const fs::path& work, const std::string& file, bool airline) {
    Session s(work, "en");
    if (!RewardsHangar(s)) return false;
    game::ShopDialog::Show();
    s.Frames(1);
    game::ShopDialog* shop = game::ShopDialog::Open();
    if (!shop) return false;
    if (airline && shop->tab.size() > 1 && shop->tab[1]) shop->tab[1]->SetIsOn(true);
    s.Seconds(0.5f);
    return s.Shoot(file);
}

bool GiftBoxShot(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    if (!RewardsHangar(s)) return false;
    game::ParkingPlace* place = game::ParkingManager::Ins->GetPlace(4);
    // The content is random: open boxes until a senior box shows.
    for (int i = 0; i < 200; ++i) {
        game::GiftBox* box = game::HomeController::Ins->SpawnABox(place, 7, true);
        s.Frames(1);
        game::GiftBoxDialog::Show(box);
        s.Frames(1);
        framework::UIModBase* menu = framework::UIModBase::Main();
        engine::Node* top = menu ? menu->node() : nullptr;
        game::GiftBoxDialog* d = top ? top->GetComponentInChildren<game::GiftBoxDialog>() : nullptr;
        if (!d) return false;
        if (!d->isSpeedX2()) break;
        d->CloseDialog();
        s.Frames(1);
    }
    s.Seconds(0.5f);
    return s.Shoot(file);
}

bool FlyerShot(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    if (!RewardsHangar(s)) return false;
    game::GiftBoxController* boxes = game::GiftBoxController::Ins;
    if (!boxes) return false;
    boxes->StartFlyer();
    s.Seconds(3.0f);
    boxes->ShowFlyerDialog();
    s.Seconds(0.5f);
    return s.Shoot(file);
}

bool FlyerInSky(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    if (!RewardsHangar(s)) return false;
    game::GiftBoxController* boxes = game::GiftBoxController::Ins;
    if (!boxes) return false;
    boxes->StartFlyer();
    s.Seconds(8.0f);
    return s.Shoot(file);
}

bool LevelUpShot(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    if (!RewardsHangar(s)) return false;
    game::LevelUpBonus::Show(8);
    s.Seconds(0.5f);
    return s.Shoot(file);
}

bool FreeUpgradeShot(const fs::path& work, const std::string& file) {
    Session s(work, "en");
    if (!RewardsHangar(s)) return false;
    game::ParkingPlace* place = game::ParkingManager::Ins->GetPlace(3);
    game::FreeUpgrade::Show(7, place ? place->GetPlane() : nullptr, true);
    s.Seconds(0.5f);
    return s.Shoot(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[2]) == "--full") gFullSize = true;
    if (argc != 2 && !gFullSize) {
        std::fprintf(stderr, "usage: %s OUT_DIR [--full]\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path work = fs::temp_directory_path() / ("hm-screenshots-" + std::to_string(::getpid()));
    struct Shot {
        const char* file;
        std::function<bool(const std::string&)> make;
    };
    const std::vector<Shot> shots = {
        {"new-game.png", [&](const std::string& f) { return NewGame(work, f); }},
        {"busy-hangar.png", [&](const std::string& f) { return BusyHangar(work, "en", f); }},
        {"merge-dialog.png", [&](const std::string& f) { return MergeDialog(work, f); }},
        {"planes-contact-sheet.png", [&](const std::string& f) { return ContactSheet(f); }},
        {"hangar-zh.png", [&](const std::string& f) { return BusyHangar(work, "zh", f); }},
        {"hangar-vi.png", [&](const std::string& f) { return BusyHangar(work, "vi", f); }},
        {"hangar-fr.png", [&](const std::string& f) { return BusyHangar(work, "fr", f); }},
        {"offline-earning.png", [&](const std::string& f) { return OfflineDialog(work, f); }},
        {"speed-x2-dialog.png", [&](const std::string& f) { return SpeedX2DialogShot(work, "en", f); }},
        {"speed-x2-dialog-fr.png", [&](const std::string& f) { return SpeedX2DialogShot(work, "fr", f); }},
        {"speed-x2-banner.png", [&](const std::string& f) { return SpeedBannerShot(work, f); }},
        {"auto-merge.png", [&](const std::string& f) { return AutoMergeShot(work, f); }},
        {"ruby-shop.png", [&](const std::string& f) { return FreshGameShot(work, "en", OpenRubyShop, f); }},
        {"ruby-shop-zh.png",
         [&](const std::string& f) { return FreshGameShot(work, "zh", OpenRubyShop, f); }},
        {"auto-merge-help-landscape.png", [&](const std::string& f) { return AutoMergeHelpShot(work, f); }},
        {"checkout.png", [&](const std::string& f) { return CheckoutShot(work, f); }},
        {"account-login.png",
         [&](const std::string& f) {
             return AccountScreen(
                 work, client::ZNPassUIType::Login, [] { TypeInto("Panel/Login/Name", "captain_ava"); }, f);
         }},
        {"account-register.png",
         [&](const std::string& f) {
             return AccountScreen(
                 work, client::ZNPassUIType::Register,
                 [] {
                     TypeInto("Panel/Register/Name", "captain_ava");
                     TypeInto("Panel/Register/Password", "secret1");
                 },
                 f);
         }},
        {"account-bind.png",
         [&](const std::string& f) {
             return AccountScreen(work, client::ZNPassUIType::BindCard, nullptr, f);
         }},
        {"account-about.png",
         [&](const std::string& f) { return AccountScreen(work, client::ZNPassUIType::About, nullptr, f); }},
        {"house-ad.png", [&](const std::string& f) { return HouseAdShot(work, f); }},
        {"shop-planes.png", [&](const std::string& f) { return ShopShot(work, f, false); }},
        {"shop-airline.png", [&](const std::string& f) { return ShopShot(work, f, true); }},
        {"gift-box-dialog.png", [&](const std::string& f) { return GiftBoxShot(work, f); }},
        {"flyer.png", [&](const std::string& f) { return FlyerInSky(work, f); }},
        {"flyer-dialog.png", [&](const std::string& f) { return FlyerShot(work, f); }},
        {"level-up-bonus.png", [&](const std::string& f) { return LevelUpShot(work, f); }},
        {"free-upgrade.png", [&](const std::string& f) { return FreeUpgradeShot(work, f); }},
        {"hangar-square.png", [&](const std::string& f) { return BusyHangar(work, "en", f, 1440, 1440); }},
        {"hangar-landscape.png", [&](const std::string& f) { return BusyHangar(work, "en", f, 1920, 1080); }},
        {"merge-dialog-landscape.png",
         [&](const std::string& f) { return MergeDialog(work, f, 1920, 1080); }},
        {"shooter-fight.png", [&](const std::string& f) { return ShooterFight(work, f); }},
        {"hangar-tall.png", [&](const std::string& f) { return BusyHangar(work, "en", f, 1080, 2520); }},
        {"daily-tasks.png", [&](const std::string& f) { return TasksDialog(work, f); }},
        {"daily-sign-day3.png", [&](const std::string& f) { return SignDialog(work, f); }},
        {"lucky-spin.png",
         [&](const std::string& f) { return SpinDialog(work, f, (out / "lucky-spin-prize.png").string()); }},
        {"tutorial-1-buy.png", [&](const std::string& f) { return TutorialStep(work, 1, f); }},
        {"tutorial-2-merge.png", [&](const std::string& f) { return TutorialStep(work, 2, f); }},
        {"tutorial-3-runway.png", [&](const std::string& f) { return TutorialStep(work, 3, f); }},
        {"tutorial-4-return.png", [&](const std::string& f) { return TutorialStep(work, 4, f); }},
        {"merge-hint.png", [&](const std::string& f) { return MergeHint(work, f); }},
        {"settings-en.png",
         [&](const std::string& f) {
             return HangarDialog(
                 work, "en", [](Session&) { Press(&game::HomeController::settingsButton); }, f);
         }},
        {"settings-zh.png",
         [&](const std::string& f) {
             return HangarDialog(
                 work, "zh", [](Session&) { Press(&game::HomeController::settingsButton); }, f);
         }},
        {"no-money.png",
         [&](const std::string& f) {
             return HangarDialog(
                 work, "en", [](Session&) { Press(&game::HomeController::buyButton); }, f);
         }},
        {"career.png",
         [&](const std::string& f) {
             return HangarDialog(
                 work, "en", [](Session&) { Press(&game::HomeController::careerButton); }, f);
         }},
        {"quit-dialog.png",
         [&](const std::string& f) {
             return HangarDialog(
                 work, "en", [](Session& s) { s.Back(); }, f);
         }},
    };
    int failures = 0;
    for (const Shot& shot : shots) {
        std::string file = (out / shot.file).string();
        bool ok = shot.make(file);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
        if (!ok) ++failures;
    }
    fs::remove_all(work, ec);
    return failures == 0 ? 0 : 1;
}
