#include "app/Simulator.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "app/Driver.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"

namespace app {

namespace {

using framework::JObject;
using framework::JObjectPtr;
using framework::JTokenPtr;

constexpr const char* BUY = "BaseUI/Canvas/Buttons/Buy";
// Dialogs the hangar opens on its own, with the button that closes each.
constexpr std::pair<const char*, const char*> DIALOGS[] = {
    {"UI/MergePlane", "MergePlane/Panel/Close"},       {"UI/LevelUpBonus", "LevelUpBonus/Panel/Claim"},
    {"UI/FreeUpgrade", "FreeUpgrade/Panel/Close"},     {"UI/GiftBoxDialog", "GiftBoxDialog/Panel/Close"},
    {"UI/FlyerDialog", "FlyerDialog/Panel/Close"},     {"UI/OfflineEarning", "OfflineEarning/Panel/ClaimBtn"},
    {"UI/SpeedX2Dialog", "SpeedX2Dialog/Panel/Close"}, {"UI/AutoMergeDialog", "AutoMergeDialog/Panel/Close"},
    {"UI/AutoMergeHelp", "AutoMergeHelp/Block"},       {"UI/SpeedX2Help", "SpeedX2Help/Block"}};
// Purchases one look makes at most: a full hangar stops them sooner.
constexpr int MAX_BUYS_PER_LOOK = 24;

// A fresh data directory under the temporary folder, removed with its contents.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hangar-merge-sim-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

struct Place {
    int index = 0;
    std::string content;
    int level = 0;
    bool flying = false;
    bool merging = false;
};

class Bot {
public:
    explicit Bot(Driver& driver) : _driver(driver) {}

    const std::string& Error() const { return _error; }
    int64_t purchases = 0;
    int64_t merges = 0;

    // Runs a command; false (with the error kept) when it fails.
    JObjectPtr Run(JObjectPtr command) {
        JObjectPtr r = _driver.Execute(*command);
        if (!r || !(*r)["ok"]->OptBool(false)) {
            if (_error.empty()) _error = command->ToString() + " -> " + (r ? r->ToString() : "no answer");
            return nullptr;
        }
        return r;
    }
    JObjectPtr Cmd(const char* name) {
        auto c = std::make_shared<JObject>();
        c->Add("cmd", name);
        return c;
    }
    JObjectPtr Dump() { return Run(Cmd("dump")); }
    bool Advance(int64_t frames) {
        if (frames <= 0) return true;
        JObjectPtr c = Cmd("advance");
        c->Add("frames", frames);
        c->Add("fps", Simulator::FPS);
        return Run(c) != nullptr;
    }
    bool Drag(JTokenPtr from, JTokenPtr to) {
        JObjectPtr c = Cmd("drag");
        c->SetToken("from", std::move(from));
        c->SetToken("to", std::move(to));
        c->Add("steps", 2);
        return Run(c) != nullptr;
    }
    bool Tap(const char* path) {
        JObjectPtr c = Cmd("tap");
        c->Add("path", path);
        return Run(c) != nullptr;
    }
    bool TapPlace(int index) {
        JObjectPtr press = Cmd("press");
        press->Add("at", index);
        JObjectPtr release = Cmd("release");
        release->Add("at", index);
        return Run(press) && Run(release);
    }

    static std::vector<Place> Places(const JObjectPtr& dump) {
        std::vector<Place> out;
        JTokenPtr places = (*dump)["places"];
        for (int i = 0; i < places->Count(); ++i) {
            JTokenPtr p = (*places)[i];
            out.push_back({(*p)["index"]->OptInt(i), (*p)["content"]->OptString(), (*p)["level"]->OptInt(0),
                           (*p)["flying"]->OptBool(false), (*p)["merging"]->OptBool(false)});
        }
        return out;
    }
    static int Count(const std::vector<Place>& places, const char* content) {
        int n = 0;
        for (const Place& p : places) n += p.content == content;
        return n;
    }

    // One look at the game: dialogs, boxes, merges, take-offs, purchases. False when a command failed.
    bool Look() {
        JObjectPtr d = Dump();
        if (!d || !CloseDialogs(d)) return false;
        std::vector<Place> places = Places(d);
        bool opened = false;
        for (const Place& p : places)
            if (p.content == "box") {
                if (!TapPlace(p.index)) return false;
                opened = true;
            }
        if (opened && (!Advance(Simulator::FPS) || !(d = Dump()) || !CloseDialogs(d))) return false;
        if (!MergeAll(d)) return false;
        bool sold = false;
        if (!SellForBetter(d, sold) || (sold && !(d = Dump()))) return false;
        // What was bought merges and flies in the same look.
        bool bought = false;
        if (!BuyAll(d, bought) || (bought && !MergeAll(d))) return false;
        return TakeOff(d);
    }

private:
    // Closes every dialog the hangar opened; d is refreshed when one was closed.
    bool CloseDialogs(JObjectPtr& d) {
        // An interstitial the hangar asked for covers the screen until it is closed, as a player would.
        if ((*d)["ad"]->IsObject()) {
            JObjectPtr close = Cmd("host");
            close->Add("action", "closeAd");
            if (!Run(close) || !(d = Dump())) return false;
        }
        for (int round = 0; round < 4 && (*(*d)["ui"])["dialogOpen"]->OptBool(false); ++round) {
            const std::string pages = (*(*d)["ui"])["pages"]->ToString();
            bool closed = false;
            for (const auto& [screen, button] : DIALOGS)
                if (pages.find(screen) != std::string::npos) {
                    if (!Tap(button)) return false;
                    closed = true;
                }
            if (!closed) break;
            if (!Advance(Simulator::FPS / 2) || !(d = Dump())) return false;
        }
        return true;
    }

    // Drags equal planes together, highest level first, until no pair is left; the merges counted
    // are the planes that went away.
    bool MergeAll(JObjectPtr& d) {
        for (int round = 0; round < 12; ++round) {
            std::vector<Place> places = Places(d);
            std::vector<const Place*> planes;
            for (const Place& p : places)
                if (p.content == "plane" && !p.merging) planes.push_back(&p);
            std::stable_sort(planes.begin(), planes.end(),
                             [](const Place* a, const Place* b) { return a->level > b->level; });
            int dragged = 0;
            for (size_t i = 0; i + 1 < planes.size();) {
                if (planes[i]->level == planes[i + 1]->level) {
                    // The idle plane moves onto the other, so a flying one keeps its lane.
                    const Place* from = planes[i]->flying ? planes[i + 1] : planes[i];
                    const Place* to = from == planes[i] ? planes[i + 1] : planes[i];
                    if (!Drag(JObject::Create(from->index), JObject::Create(to->index))) return false;
                    ++dragged;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (dragged == 0) return true;
            const int before = Count(places, "plane");
            if (!Advance(Simulator::FPS) || !(d = Dump()) || !CloseDialogs(d)) return false;
            const int gone = before - Count(Places(d), "plane");
            if (gone > 0) merges += gone;
            if (gone <= 0) return true;
        }
        return true;
    }

    // A full hangar without a pair sells its lowest idle plane when the offer is a higher one.
    bool SellForBetter(const JObjectPtr& d, bool& sold) {
        std::vector<Place> places = Places(d);
        if (Count(places, "empty") > 0) return true;
        const Place* lowest = nullptr;
        for (const Place& p : places)
            if (p.content == "plane" && !p.flying && !p.merging && (!lowest || p.level < lowest->level))
                lowest = &p;
        if (!lowest || lowest->level >= (*(*d)["offer"])["level"]->OptInt(0)) return true;
        if (!Drag(JObject::Create(lowest->index), JObject::Create("sell"))) return false;
        sold = true;
        return true;
    }

    // Sends idle planes to the runway while it has free lanes.
    bool TakeOff(const JObjectPtr& d) {
        JTokenPtr runway = (*d)["runway"];
        int free = (*runway)["lanes"]->OptInt(0) - (*runway)["flying"]->OptInt(0);
        std::vector<Place> places = Places(d);
        std::stable_sort(places.begin(), places.end(),
                         [](const Place& a, const Place& b) { return a.level > b.level; });
        for (const Place& p : places) {
            if (free <= 0) break;
            if (p.content != "plane" || p.flying || p.merging) continue;
            if (!Drag(JObject::Create(p.index), JObject::Create("runway"))) return false;
            --free;
        }
        return true;
    }

    // Buys while the offer goes through and a place is free; purchases are the places filled. d is
    // kept up to date.
    bool BuyAll(JObjectPtr& d, bool& bought) {
        for (int i = 0; i < MAX_BUYS_PER_LOOK; ++i) {
            std::vector<Place> places = Places(d);
            if (!(*(*d)["offer"])["canBuy"]->OptBool(false) || Count(places, "empty") == 0 ||
                (*(*d)["ui"])["dialogOpen"]->OptBool(false))
                return true;
            const int filled = int(places.size()) - Count(places, "empty");
            if (!Tap(BUY) || !(d = Dump())) return false;
            std::vector<Place> now = Places(d);
            if (int(now.size()) - Count(now, "empty") <= filled) return true;
            ++purchases;
            bought = true;
        }
        return true;
    }

    Driver& _driver;
    std::string _error;
};

void WriteRow(std::ostream& out, int64_t minute, const JObjectPtr& d, const Bot& bot) {
    JTokenPtr places = (*d)["places"];
    out << minute << ',' << (*d)["coins"]->OptString() << ',' << (*d)["rubies"]->ToString() << ','
        << (*(*d)["runway"])["earningPerSec"]->OptString() << ',' << (*d)["unlockedLevel"]->OptInt(0) << ','
        << (*(*d)["player"])["level"]->OptInt(0) << ',' << places->Count() << ',' << bot.purchases << ','
        << bot.merges << '\n';
}

}  // namespace

std::optional<Simulator::Strategy> Simulator::ParseStrategy(const std::string& name) {
    if (name == "greedy") return Strategy::Greedy;
    if (name == "idle") return Strategy::Idle;
    if (name == "casual") return Strategy::Casual;
    return std::nullopt;
}

double Simulator::LookInterval(Strategy strategy) {
    switch (strategy) {
        case Strategy::Greedy:
            return 5.0;
        case Strategy::Casual:
            return 600.0;
        case Strategy::Idle:
            return 3600.0;
    }
    return 5.0;
}

bool Simulator::Run(const Settings& settings, std::ostream& csv, std::string& error) {
    ScratchDir scratch;
    GameSettings game;
    game.dataDir = settings.dataDir.empty() ? scratch.Path() : settings.dataDir;
    if (game.dataDir.empty()) {
        error = "no temporary data directory can be made";
        return false;
    }
    game.seed = settings.seed;
    game.assets = settings.assets;
    bool ok = true;
    {
        Driver driver(game);
        JObjectPtr ready = driver.Boot();
        if (!(*ready)["ok"]->OptBool(false)) {
            error = "the game did not start: " + ready->ToString();
            ok = false;
        }
        Bot bot(driver);
        csv << HEADER << '\n';
        // Game time is counted in frames, so looks and rows fall on exact frames whatever the length.
        const int64_t framesPerMinute = 60 * FPS;
        const int64_t lookFrames = std::max<int64_t>(1, std::llround(LookInterval(settings.strategy) * FPS));
        const int64_t minutes = static_cast<int64_t>(std::floor(settings.hours * 60.0 + 1e-9));
        int64_t frame = 0, nextLook = 0;
        for (int64_t minute = 1; ok && minute <= minutes; ++minute) {
            const int64_t rowAt = minute * framesPerMinute;
            while (ok && nextLook < rowAt) {
                ok = bot.Advance(nextLook - frame) && bot.Look();
                frame = nextLook;
                nextLook += lookFrames;
            }
            ok = ok && bot.Advance(rowAt - frame);
            frame = rowAt;
            JObjectPtr d = ok ? bot.Dump() : nullptr;
            if (!d) ok = false;
            if (ok) WriteRow(csv, minute, d, bot);
        }
        if (!ok && error.empty()) error = "a bot command failed: " + bot.Error();
    }
    engine::SystemClock::UseSystem();
    if (!csv.good() && ok) {
        error = "the CSV output cannot be written";
        ok = false;
    }
    return ok;
}

}  // namespace app
