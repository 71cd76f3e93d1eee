#include "app/Driver.h"

#include "engine/ui/InputField.h"

#include <cfloat>
#include <cmath>
#include <istream>
#include <ostream>

#include "app/NodeLookup.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/PointerRouter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/web/Reachability.h"
#include "framework/json/JsonException.h"
#include "framework/json/JsonReader.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/RunSlotManager.h"
#include "host/DesktopHost.h"
#include "shooter/EnemySpawn.h"
#include "shooter/Mods.h"
#include "shooter/WeaponController.h"

#ifndef HM_VERSION
// Stands in when the build defines no version.
#define HM_VERSION "0.0.0"
#endif

namespace app {

using framework::JObject;
using framework::JObjectPtr;
using framework::JToken;
using framework::JTokenPtr;

namespace {

JObjectPtr Ok(const std::string& cmd) {
    auto o = std::make_shared<JObject>();
    o->Add("ok", true);
    o->Add("cmd", cmd);
    return o;
}

// A number member, or def when absent; false when present but not a number.
bool NumberArg(const JToken& c, const char* name, double& out, double def) {
    JTokenPtr v = c[name];
    if (!v || !v->IsValid()) {
        out = def;
        return true;
    }
    if (!v->IsNumber()) return false;
    out = v->AsDouble();
    // Infinity and NaN are refused like a non-number, so the callers' range checks work on finite
    // values.
    return std::isfinite(out);
}

// A coordinate that converts to a finite float.
bool FloatArg(const JTokenPtr& v, float& out) {
    if (!v->IsNumber()) return false;
    double d = v->AsDouble();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = float(d);
    return true;
}

bool PointArg(const JTokenPtr& v, engine::Vector2& out) {
    if (!v || !v->IsArray() || v->Count() != 2) return false;
    return FloatArg((*v)[0], out.x) && FloatArg((*v)[1], out.y);
}

bool Finite(engine::Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Replaces every number in t that is not finite by null: the writer would print it as a word that
// is not JSON. Returns how many it replaced.
int NullNonFinite(JToken& t) {
    auto bad = [](const JTokenPtr& v) { return v->IsNumber() && !std::isfinite(v->AsDouble()); };
    int replaced = 0;
    if (auto* o = dynamic_cast<JObject*>(&t)) {
        std::vector<std::string> names;
        for (const auto& [name, v] : o->Members())
            if (bad(v))
                names.push_back(name);
            else
                replaced += NullNonFinite(*v);
        for (const std::string& name : names) o->SetToken(name, std::make_shared<framework::JNull>());
        return replaced + int(names.size());
    }
    if (auto* a = dynamic_cast<framework::JArray*>(&t)) {
        for (int i = 0; i < a->Count(); ++i) {
            if (bad((*a)[i])) {
                a->SetToken(i, std::make_shared<framework::JNull>());
                ++replaced;
            } else {
                replaced += NullNonFinite(*(*a)[i]);
            }
        }
    }
    return replaced;
}

}  // namespace

Driver::Driver(GameSettings settings) : _settings(std::move(settings)) {
    _settings.headless = true;
    _settings.recordForDump = true;
}

Driver::~Driver() {
    StopGame();
}

bool Driver::Interactive() const {
    // Started in the arcade shooter: its scene is up once its ship fires at its spawner's enemies.
    if (_settings.scene == shooter::ModGame::SCENE)
        return shooter::GameManager::Ins && shooter::EnemySpawn::Ins && shooter::WeaponController::Ins;
    game::HomeController* home = game::HomeController::Ins;
    return home && game::ParkingManager::Ins && game::ParkingManager::Ins->PlaceCount() > 0;
}

// The clock is read before the GameApp is built, because its constructor resets process-wide
// state, and written back before Start loads the first scene. On a first start with no manual
// clock the time is DEFAULT_NOW * 1000 = 1700000000000 ms at offset 0. A running game must be
// stopped beforehand: the assignment destroys the old one after the new one is built, and that
// destructor would reset the state the new game uses.
bool Driver::StartGame(std::string& error) {
    bool manual = engine::SystemClock::isManual();
    int64_t nowMs = manual ? engine::SystemClock::NowMilliseconds() : DEFAULT_NOW * 1000;
    int offset = manual ? engine::SystemClock::UtcOffsetSeconds() : 0;
    _app = std::make_unique<GameApp>(_settings);
    // The process reset put the system clock back; the driver's clock carries on.
    engine::SystemClock::SetManualMilliseconds(nowMs, offset);
    return _app->Start(error);
}

// The mirror of StartGame: destroying the game resets the clock, so a manual time and offset are
// saved first and put back afterwards. Does nothing when no game is running.
void Driver::StopGame() {
    if (!_app) return;
    bool manual = engine::SystemClock::isManual();
    int64_t nowMs = engine::SystemClock::NowMilliseconds();
    int offset = engine::SystemClock::UtcOffsetSeconds();
    _app.reset();
    if (manual) engine::SystemClock::SetManualMilliseconds(nowMs, offset);
}

JObjectPtr Driver::Boot() {
    std::string error;
    bool stored = StartGame(error);
    engine::Reachability::SetSwitchedOff(_networkOff);
    int frames = 0;
    while (!Interactive() && frames < STARTUP_FRAMES) {
        RunFrames(1, _fps);
        ++frames;
    }
    auto o = std::make_shared<JObject>();
    o->Add("ok", Interactive());
    o->Add("event", "ready");
    o->Add("protocol", PROTOCOL);
    o->Add("version", HM_VERSION);
    o->Add("frames", frames);
    o->Add("interactive", Interactive());
    o->Add("dataDir", _settings.dataDir.string());
    o->Add("assets", engine::ResourceLoader::PackagedRoot());
    // A store that opened may still fail to commit the start-up's writes (a full disk).
    if (stored && !engine::PlayerPrefs::Saving()) {
        stored = false;
        error = engine::PlayerPrefs::Problem() + "; progress is not being saved (memory only)";
    }
    if (!stored) o->Add("warning", error);
    if (std::string restored = engine::PlayerPrefs::RestoredFrom(); !restored.empty())
        o->Add("restored", restored);
    if (!Interactive())
        o->Add("error",
               std::string(_settings.scene.empty() ? "the hangar screen" : "the scene " + _settings.scene) +
                   " did not start within " + std::to_string(STARTUP_FRAMES) + " frames");
    return o;
}

void Driver::RunFrames(int64_t n, int fps) {
    if (!_app || fps <= 0) return;
    float dt = 1.0f / float(fps);
    double msPerFrame = 1000.0 / double(fps);
    // The loop ends early once the game has quit, for instance through a host operation during a
    // step.
    for (int64_t i = 0; i < n && !_app->quit(); ++i) {
        // The clock takes whole milliseconds, so the fraction is carried to the next frame. At 60
        // frames per second a frame is 16.67 ms: the clock moves 16, 17 and 17 ms, which makes
        // exactly 50 ms over three frames. Without the carry it would fall behind game time.
        _wallCarryMs += msPerFrame;
        double whole = std::floor(_wallCarryMs);
        _wallCarryMs -= whole;
        // The clock moves before the step, so the frame already sees its new time.
        if (engine::SystemClock::isManual()) engine::SystemClock::AdvanceMilliseconds(int64_t(whole));
        _app->Step(dt);
    }
}

JObjectPtr Driver::Fail(const std::string& cmd, const std::string& error) {
    auto o = std::make_shared<JObject>();
    o->Add("ok", false);
    o->Add("cmd", cmd);
    o->Add("error", error);
    return o;
}

std::optional<engine::Vector2> Driver::Target(const JTokenPtr& t, std::string& error) {
    std::optional<engine::Vector2> p = TargetPoint(t, error);
    if (p && !Finite(*p)) {
        error = "the pointer target is at no finite screen point";
        return std::nullopt;
    }
    return p;
}

std::optional<engine::Vector2> Driver::TargetPoint(const JTokenPtr& t, std::string& error) {
    if (!t || !t->IsValid()) {
        error = "missing pointer target";
        return std::nullopt;
    }
    auto world = [&error](engine::Vector3 p) -> std::optional<engine::Vector2> {
        auto s = NodeLookup::WorldToScreen({p.x, p.y});
        if (!s) error = "no main camera";
        return s;
    };
    auto place = [&](int index) -> std::optional<engine::Vector2> {
        game::ParkingManager* pm = game::ParkingManager::Ins;
        game::ParkingPlace* p = pm ? pm->GetPlace(index) : nullptr;
        if (!p) {
            error = "no place " + std::to_string(index);
            return std::nullopt;
        }
        return world(p->node()->position());
    };
    if (t->IsNumber()) return place(t->AsInt());
    if (t->IsString()) {
        std::string name = t->AsString();
        if (name == "runway") {
            if (!game::RunSlotManager::Ins) {
                error = "no runway";
                return std::nullopt;
            }
            return world(game::RunSlotManager::Ins->node()->position());
        }
        if (name == "sell") {
            game::HomeController* home = game::HomeController::Ins;
            if (!home || !home->deleteBin) {
                error = "no sell bin";
                return std::nullopt;
            }
            return world(home->deleteBin->position());
        }
        error = "unknown target \"" + name + "\" (runway, sell, a place number or an object)";
        return std::nullopt;
    }
    if (t->IsObject()) {
        engine::Vector2 p;
        if (JTokenPtr v = (*t)["place"]; v->IsValid()) {
            if (!v->IsNumber()) {
                error = "\"place\" must be a number";
                return std::nullopt;
            }
            return place(v->AsInt());
        }
        if (JTokenPtr v = (*t)["world"]; v->IsValid()) {
            if (!PointArg(v, p)) {
                error = "\"world\" must be [x, y]";
                return std::nullopt;
            }
            return world({p.x, p.y, 0});
        }
        if (JTokenPtr v = (*t)["screen"]; v->IsValid()) {
            if (!PointArg(v, p)) {
                error = "\"screen\" must be [x, y]";
                return std::nullopt;
            }
            return p;
        }
        if (JTokenPtr v = (*t)["node"]; v->IsValid()) {
            engine::Node* n = v->IsString() ? NodeLookup::Find(v->AsString()) : nullptr;
            if (!n) {
                error = "no node \"" + v->OptString() + "\"";
                return std::nullopt;
            }
            auto s = NodeLookup::ScreenPoint(n);
            if (!s) error = "node \"" + v->OptString() + "\" has no screen position";
            return s;
        }
    }
    error =
        "a pointer target is a place number, \"runway\", \"sell\", {\"place\":i}, {\"world\":[x,y]}, "
        "{\"screen\":[x,y]} or {\"node\":path}";
    return std::nullopt;
}

JObjectPtr Driver::Advance(const JToken& c) {
    double seconds = 0, fps = 0, frames = -1;
    bool hasFrames = c["frames"]->IsValid();
    if (!NumberArg(c, "seconds", seconds, 0) || !NumberArg(c, "fps", fps, _fps) ||
        !NumberArg(c, "frames", frames, -1))
        return Fail("advance", "\"seconds\", \"frames\" and \"fps\" must be numbers");
    if (fps < 1 || fps > 1000 || fps != std::floor(fps))
        return Fail("advance", "\"fps\" must be a whole number from 1 to 1000");
    if (seconds < 0) return Fail("advance", "\"seconds\" must not be negative");
    if (hasFrames && frames < 0) return Fail("advance", "\"frames\" must not be negative");
    // Counted in doubles: the cap is checked before any conversion to an integer.
    double count = hasFrames ? std::floor(frames) : std::round(seconds * fps);
    if (!(count <= double(MAX_FRAMES)))
        return Fail("advance", "at most " + std::to_string(MAX_FRAMES) + " frames per command");
    int64_t n = int64_t(count);
    RunFrames(n, int(fps));
    auto o = Ok("advance");
    o->Add("frames", n);
    o->Add("frame", _app->Engine().clock().frameCount());
    o->Add("time", _app->Engine().clock().timeAsDouble());
    return o;
}

JObjectPtr Driver::Clock(const JToken& c) {
    double now = 0, offset = 0;
    bool hasNow = c["now"]->IsValid();
    if (!NumberArg(c, "now", now, double(engine::SystemClock::Now())) ||
        !NumberArg(c, "utcOffset", offset, double(engine::SystemClock::UtcOffsetSeconds())))
        return Fail("clock",
                    "\"now\" (Unix seconds) and \"utcOffset\" (seconds east of UTC) must be numbers");
    if (std::fabs(offset) > 14 * 3600 || offset != std::floor(offset))
        return Fail("clock", "\"utcOffset\" must be whole seconds within 14 hours of UTC");
    if (now < 0 || now > 253402300799.0) return Fail("clock", "\"now\" must lie between 1970 and 9999");
    int64_t ms = hasNow ? int64_t(std::llround(now * 1000.0)) : engine::SystemClock::NowMilliseconds();
    engine::SystemClock::SetManualMilliseconds(ms, int(offset));
    _wallCarryMs = 0;
    auto o = Ok("clock");
    o->Add("now", engine::SystemClock::Now());
    o->Add("utcOffset", engine::SystemClock::UtcOffsetSeconds());
    return o;
}

// Taps the point where the node is drawn and lets the engine decide what receives it. "hit" names
// the graphic found at that point, which can be another one lying on top; the tap still goes
// ahead, so a script should compare "hit" with "node".
JObjectPtr Driver::Tap(const JToken& c) {
    JTokenPtr path = c["path"];
    if (!path->IsString()) return Fail("tap", "\"path\" must name a node");
    engine::Node* node = NodeLookup::Find(path->AsString());
    if (!node) return Fail("tap", "no node \"" + path->AsString() + "\"");
    if (!node->activeInHierarchy()) return Fail("tap", "node \"" + path->AsString() + "\" is not active");
    std::optional<engine::Vector2> at = NodeLookup::ScreenPoint(node);
    if (!at) return Fail("tap", "node \"" + path->AsString() + "\" has no screen position");
    // Both paths are taken before any frame runs, because the tap may close a screen and destroy
    // these nodes.
    std::string fullPath = NodeLookup::PathOf(node);
    engine::Graphic* hit = engine::UIEventSystem::Raycast(*at);
    std::string hitPath = hit ? NodeLookup::PathOf(hit->node()) : std::string();
    auto& input = _app->Engine().input();
    input.PointerDown(*at);
    // Press and release fall into separate frames, so the game steps once with the pointer held
    // down.
    RunFrames(1, _fps);
    input.PointerUp(*at);
    RunFrames(1, _fps);
    auto o = Ok("tap");
    o->Add("node", fullPath);
    auto s = std::make_shared<framework::JArray>();
    s->Add(at->x);
    s->Add(at->y);
    o->Add("screen", s);
    if (hit)
        o->Add("hit", hitPath);
    else
        o->SetToken("hit", std::make_shared<framework::JNull>());
    return o;
}

JObjectPtr Driver::TypeText(const JToken& c) {
    JTokenPtr text = c["text"];
    if (!text->IsString()) return Fail("type", "\"text\" must be a string");
    if (text->AsString().size() > MAX_TYPED_BYTES)
        return Fail("type", "\"text\" is longer than " + std::to_string(MAX_TYPED_BYTES) + " bytes");
    engine::InputField* field = engine::InputField::Focused();
    if (!field) return Fail("type", "no input field has focus (tap one first)");
    JTokenPtr submit = c["submit"];
    if (submit->IsValid() && !submit->IsBool()) return Fail("type", "\"submit\" must be true or false");
    std::string path = NodeLookup::PathOf(field->node());
    engine::InputField::Type(text->AsString());
    if (submit->IsValid() && submit->AsBool()) engine::InputField::Submit();
    RunFrames(1, _fps);
    auto o = Ok("type");
    o->Add("node", path);
    return o;
}

JObjectPtr Driver::EditKeyCommand(const JToken& c) {
    static const std::pair<const char*, engine::EditKey> keys[] = {
        {"left", engine::EditKey::Left},           {"right", engine::EditKey::Right},
        {"home", engine::EditKey::Home},           {"end", engine::EditKey::End},
        {"backspace", engine::EditKey::Backspace}, {"delete", engine::EditKey::Delete},
        {"selectAll", engine::EditKey::SelectAll}, {"enter", engine::EditKey::Enter}};
    JTokenPtr key = c["key"];
    JTokenPtr shift = c["shift"];
    if (shift->IsValid() && !shift->IsBool()) return Fail("key", "\"shift\" must be true or false");
    const engine::EditKey* found = nullptr;
    if (key->IsString())
        for (const auto& [name, k] : keys)
            if (key->AsString() == name) found = &k;
    if (!found)
        return Fail("key", "\"key\" must be left, right, home, end, backspace, delete, selectAll or enter");
    if (!engine::InputField::Focused()) return Fail("key", "no input field has focus (tap one first)");
    engine::InputField::Key(*found, shift->IsValid() && shift->AsBool());
    RunFrames(1, _fps);
    return Ok("key");
}

// Sends a single pointer step and runs one frame. A press stays down across commands until a
// release, so scripts can advance time or take a screenshot in between.
JObjectPtr Driver::Pointer(const std::string& cmd, const JToken& c) {
    const char* key = cmd == "move" ? "to" : "at";
    std::string error;
    std::optional<engine::Vector2> at;
    // A release without "at" happens where the pointer already is.
    if (cmd == "release" && !c[key]->IsValid())
        at = _app->Engine().input().position();
    else
        at = Target(c[key], error);
    if (!at) return Fail(cmd, error);
    auto& input = _app->Engine().input();
    if (cmd == "press") input.PointerDown(*at);
    if (cmd == "move") input.PointerMove(*at);
    if (cmd == "release") input.PointerUp(*at);
    RunFrames(1, _fps);
    auto o = Ok(cmd);
    auto s = std::make_shared<framework::JArray>();
    s->Add(at->x);
    s->Add(at->y);
    o->Add("screen", s);
    return o;
}

JObjectPtr Driver::Drag(const JToken& c) {
    std::string error;
    auto from = Target(c["from"], error);
    if (!from) return Fail("drag", "from: " + error);
    auto to = Target(c["to"], error);
    if (!to) return Fail("drag", "to: " + error);
    double steps = 0;
    if (!NumberArg(c, "steps", steps, 6) || steps < 1 || steps > 600)
        return Fail("drag", "\"steps\" must be 1 to 600");
    auto& input = _app->Engine().input();
    input.PointerDown(*from);
    RunFrames(1, _fps);
    int n = int(steps);
    for (int i = 1; i <= n; ++i) {
        // In doubles: the difference of two finite floats may not be a finite float.
        double k = double(i) / double(n);
        auto along = [k](float a, float b) { return float(double(a) + (double(b) - double(a)) * k); };
        input.PointerMove({along(from->x, to->x), along(from->y, to->y)});
        RunFrames(1, _fps);
    }
    input.PointerUp(*to);
    RunFrames(1, _fps);
    auto o = Ok("drag");
    o->Add("frames", n + 2);
    return o;
}

JObjectPtr Driver::Screenshot(const JToken& c) {
    JTokenPtr file = c["file"];
    if (!file->IsString() || file->AsString().empty())
        return Fail("screenshot", "\"file\" must name a PNG file");
    engine::SoftwareRenderer renderer(&_app->Fonts(), _app->ScreenWidth(), _app->ScreenHeight());
    _app->Render(renderer);
    if (!renderer.SavePng(file->AsString())) return Fail("screenshot", "cannot write " + file->AsString());
    auto o = Ok("screenshot");
    o->Add("file", file->AsString());
    o->Add("width", renderer.Width());
    o->Add("height", renderer.Height());
    return o;
}

JObjectPtr Driver::Restart(const JToken& c) {
    double away = 0;
    if (!NumberArg(c, "awaySeconds", away, 0) || away < 0 || away > 10.0 * 365 * 86400)
        return Fail("restart", "\"awaySeconds\" must be a number of seconds from 0 to ten years");
    _app->Quit();
    StopGame();
    if (engine::SystemClock::isManual())
        engine::SystemClock::AdvanceMilliseconds(int64_t(std::llround(away * 1000.0)));
    JObjectPtr ready = Boot();
    if (!(*ready)["ok"]->OptBool(false))
        return Fail("restart", (*ready)["error"]->OptString("start-up failed"));
    auto o = Ok("restart");
    o->Add("frames", (*ready)["frames"]->OptInt(0));
    return o;
}

// Plays the user's part in the host's ad and checkout screens. Each action first checks that its
// screen is showing, so "pay" while only an ad is up fails instead of reaching the host.
JObjectPtr Driver::HostAction(const JToken& c) {
    std::string action = c["action"]->OptString();
    host::DesktopHost& host = _app->Host();
    if (action == "closeAd") {
        if (!host.CurrentAd()) return Fail("host", "no ad is showing");
        host.CloseAd();
    } else if (action == "pay") {
        if (!host.CurrentCheckout()) return Fail("host", "no checkout is showing");
        host.Pay();
    } else if (action == "cancelCheckout") {
        if (!host.CurrentCheckout()) return Fail("host", "no checkout is showing");
        host.CancelCheckout();
    } else {
        return Fail("host", "\"action\" must be closeAd, pay or cancelCheckout");
    }
    RunFrames(1, _fps);
    auto o = Ok("host");
    o->Add("action", action);
    return o;
}

JObjectPtr Driver::Network(const JToken& c) {
    JTokenPtr reachable = c["reachable"];
    if (!reachable->IsNone()) {
        if (!reachable->IsBool()) return Fail("network", "\"reachable\" must be true or false");
        _networkOff = !reachable->AsBool();
        engine::Reachability::SetSwitchedOff(_networkOff);
    }
    auto o = Ok("network");
    o->SetToken("network", StateDump::Network());
    return o;
}

JObjectPtr Driver::Execute(const JToken& c) {
    if (!c.IsObject()) return Fail("", "a command is a JSON object with \"cmd\"");
    JTokenPtr cmdToken = c["cmd"];
    if (!cmdToken->IsString()) return Fail("", "missing \"cmd\"");
    std::string cmd = cmdToken->AsString();
    JObjectPtr result;
    if (_finished || !_app) {
        result = Fail(cmd, "the game has quit");
    } else if (cmd == "hello") {
        result = Ok(cmd);
        result->Add("protocol", PROTOCOL);
        result->Add("version", HM_VERSION);
    } else if (cmd == "advance") {
        result = Advance(c);
    } else if (cmd == "clock") {
        result = Clock(c);
    } else if (cmd == "tap") {
        result = Tap(c);
    } else if (cmd == "press" || cmd == "move" || cmd == "release") {
        result = Pointer(cmd, c);
    } else if (cmd == "drag") {
        result = Drag(c);
    } else if (cmd == "type") {
        result = TypeText(c);
    } else if (cmd == "key") {
        result = EditKeyCommand(c);
    } else if (cmd == "pause" || cmd == "resume") {
        _app->Pause(cmd == "pause");
        RunFrames(1, _fps);
        result = Ok(cmd);
    } else if (cmd == "back") {
        _app->BackKey();
        RunFrames(1, _fps);
        result = Ok(cmd);
    } else if (cmd == "dump") {
        result = Ok(cmd);
        JObjectPtr state = StateDump::Take(*_app);
        for (const auto& [k, v] : state->Members()) result->SetToken(k, v);
    } else if (cmd == "screenshot") {
        result = Screenshot(c);
    } else if (cmd == "restart") {
        result = Restart(c);
    } else if (cmd == "host") {
        result = HostAction(c);
    } else if (cmd == "network") {
        result = Network(c);
    } else if (cmd == "quit") {
        _app->Quit();
        StopGame();
        _finished = true;
        result = Ok(cmd);
    } else {
        result = Fail(cmd, "unknown command \"" + cmd + "\"");
    }
    if (int replaced = NullNonFinite(*result))
        engine::Log::Warning("driver: " + std::to_string(replaced) + " number(s) in the answer to \"" + cmd +
                             "\" were not finite; written as null");
    if (JTokenPtr id = c["id"]; id->IsValid() || id->IsNull()) {
        // The id goes first so a reader can match answers at a glance.
        auto withId = std::make_shared<JObject>();
        withId->SetToken("id", id->Copy());
        for (const auto& [k, v] : result->Members()) withId->SetToken(k, v);
        result = withId;
    }
    return result;
}

std::string Driver::ExecuteLine(std::string_view line) {
    JObjectPtr result = ExecuteLineResult(line);
    return result ? result->ToString() : std::string();
}

JObjectPtr Driver::ExecuteLineResult(std::string_view line) {
    size_t b = line.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos || line[b] == '#') return nullptr;
    JTokenPtr cmd;
    try {
        // The commands' numbers are times and counts: "now" needs more digits than a float keeps.
        cmd = framework::JsonReader::Read(line, framework::JsonReader::Fractions::Double);
    } catch (const framework::JsonException& e) {
        return Fail("", std::string("not JSON: ") + e.what());
    }
    return Execute(*cmd);
}

int Driver::Run(std::istream& in, std::ostream& out) {
    JObjectPtr ready = Boot();
    // Flushed line by line, so a program that waits for an answer before sending its next command
    // is not left hanging.
    out << ready->ToString() << '\n' << std::flush;
    if (!(*ready)["ok"]->OptBool(false)) return 1;
    bool failed = false;
    std::string line;
    while (!_finished && std::getline(in, line)) {
        JObjectPtr result = ExecuteLineResult(line);
        if (!result) continue;
        // One failure settles the exit code, but the commands after it still run.
        if (!(*result)["ok"]->OptBool(false)) failed = true;
        out << result->ToString() << '\n' << std::flush;
    }
    // Input that ends without "quit" closes the game the same way, preferences saved.
    if (!_finished && _app) {
        _app->Quit();
        StopGame();
        _finished = true;
    }
    return failed ? 1 : 0;
}

}  // namespace app
