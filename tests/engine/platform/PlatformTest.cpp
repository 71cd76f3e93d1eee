#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/Display.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Window.h"
#include "engine/ui/InputField.h"

using namespace engine;

TEST(LetterboxTest, FitsThePortraitDesignIntoAnyWindow) {
    struct Case {
        float w, h;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f, 0, 0},           // exact
        {540, 960, 0.5f, 0, 0},             // same aspect, smaller
        {1920, 1080, 0.5625f, 656.25f, 0},  // landscape: bars left and right
        {1080, 2400, 1.0f, 0, 240},         // taller phone: bars top and bottom
        {2160, 1920, 1.0f, 540, 0},
        {0, 600, 0.0f, 0, 0},  // minimised
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.w << "x" << k.h);
        Letterbox box = Letterbox::Fit(1080, 1920, k.w, k.h);
        EXPECT_FLOAT_EQ(box.scale, k.scale);
        EXPECT_FLOAT_EQ(box.offsetX, k.offsetX);
        EXPECT_FLOAT_EQ(box.offsetY, k.offsetY);
        if (k.scale == 0) continue;
        // The design corners land on the design area's corners, and map back.
        EXPECT_EQ(box.DesignToWindow({0, 0}), Vector2(k.offsetX, k.offsetY));
        Vector2 far = box.DesignToWindow({1080, 1920});
        EXPECT_FLOAT_EQ(far.x, k.offsetX + box.width);
        EXPECT_FLOAT_EQ(far.y, k.offsetY + box.height);
        Vector2 back = box.WindowToDesign(box.DesignToWindow({333, 1444}));
        EXPECT_NEAR(back.x, 333, 1e-3);
        EXPECT_NEAR(back.y, 1444, 1e-3);
        EXPECT_TRUE(box.Inside(box.DesignToWindow({540, 960})));
        EXPECT_TRUE(box.Inside({k.offsetX, k.offsetY}));
        EXPECT_FALSE(box.Inside({k.offsetX - 1, k.offsetY}));
        EXPECT_FALSE(box.Inside({k.offsetX + box.width, k.offsetY}));
    }
}

namespace {

// SDL_Event is a union whose motion and button members are laid out differently, so the fields
// must be filled through the member that matches the type.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, where mouse events carry pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The two data fields matter for a size change, where they carry the new width and height.
SDL_Event WindowEvent(Uint8 which, int d1 = 0, int d2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.data1 = d1;
    e.window.data2 = d2;
    return e;
}

// SDL sets repeat on the extra key-down events of a held key.
SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Pointer 0 is the mouse, and fingers count from 1. Events without a position keep the zeros,
// which are compared as well.
struct Expected {
    PlatformEventType type;
    float x = 0, y = 0;
    int pointer = 0;
};

using T = PlatformEventType;

}  // namespace

TEST(EventPumpTest, TranslatesSdlEventsIntoDesignPixelEvents) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> input;
        std::vector<Expected> output;
    };
    // A 1080x960 window: scale 0.5, design area from x 270 to 810.
    const Case cases[] = {
        {"mouse press, drag, release",
         {Mouse(SDL_MOUSEBUTTONDOWN, 270, 0), Mouse(SDL_MOUSEMOTION, 540, 480),
          Mouse(SDL_MOUSEBUTTONUP, 810, 960)},
         {{T::PointerDown, 0, 0}, {T::PointerMove, 540, 960}, {T::PointerUp, 1080, 1920}}},
        {"hover moves and other buttons are ignored",
         {Mouse(SDL_MOUSEMOTION, 300, 300), Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, 0, SDL_BUTTON_RIGHT)},
         {}},
        {"a release without a press is ignored", {Mouse(SDL_MOUSEBUTTONUP, 300, 300)}, {}},
        {"mouse events made from touches are dropped",
         {Mouse(SDL_MOUSEBUTTONDOWN, 540, 480, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)},
         {{T::PointerDown, 540, 960, 1}}},
        {"two fingers get their own pointers",
         {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.0f), Finger(SDL_FINGERDOWN, 9, 0.75f, 1.0f),
          Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, 0.25f, 0.0f)},
         {{T::PointerDown, 0, 0, 1},
          {T::PointerDown, 1080, 1920, 2},
          {T::PointerMove, 540, 960, 2},
          {T::PointerUp, 0, 0, 1}}},
        {"escape is back, once per press",
         {Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, true), Key(SDLK_a), Key(SDLK_AC_BACK)},
         {{T::Back}, {T::Back}}},
        {"F11 toggles fullscreen, once per press",
         {Key(SDLK_F11), Key(SDLK_F11, true), Key(SDLK_F11)},
         {{T::ToggleFullscreen}, {T::ToggleFullscreen}}},
        {"focus loss and minimise pause once; restore resumes once",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{T::Pause}, {T::Resume}}},
        {"gaining focus while running is no resume", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
        {"close and quit", {WindowEvent(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}}, {{T::Quit}, {T::Quit}}},
        {"resize remaps later pointers",
         {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 540, 960), Mouse(SDL_MOUSEBUTTONDOWN, 270, 480)},
         {{T::Resize}, {T::PointerDown, 540, 960}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EventPump pump;
        pump.OnResize(1080, 960);
        for (const SDL_Event& e : k.input) pump.Translate(e);
        ASSERT_EQ(pump.Queue().size(), k.output.size());
        for (const Expected& want : k.output) {
            auto got = pump.Next();
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(got->type, want.type);
            EXPECT_NEAR(got->position.x, want.x, 1e-3);
            EXPECT_NEAR(got->position.y, want.y, 1e-3);
            EXPECT_EQ(got->pointer, want.pointer);
        }
        EXPECT_FALSE(pump.Next().has_value());
    }
}

namespace {

// A clock that advances only by sleeps and by simulated work.
struct FakeTime {
    // The start value is arbitrary, since the tests look only at differences between readings.
    double now = 10.0;
    std::vector<double> sleeps;
    // Both lambdas hold a pointer to this object, so it must outlive the pacer and stay where it
    // is. The tests declare it first, so it is destroyed last.
    FramePacer Pacer(int fps) {
        return FramePacer([this] { return now; },
                          [this](double s) {
                              // Time moves by exactly the amount asked for, so a wait ends
                              // precisely on the deadline.
                              sleeps.push_back(s);
                              now += s;
                          },
                          fps);
    }
};

}  // namespace

TEST(EventPumpTest, TextKeysAndTheClipboardKeysBecomeEditingEvents) {
    auto key = [](SDL_Keycode k, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e = Key(k, repeat);
        e.key.keysym.mod = mod;
        return e;
    };
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "\xe4\xb8\xad");
    SDL_Event composing{};
    composing.type = SDL_TEXTEDITING;
    std::snprintf(composing.edit.text, sizeof composing.edit.text, "%s", "zh");
    EventPump pump;
    for (const SDL_Event& e :
         {typed, composing, key(SDLK_LEFT, KMOD_LSHIFT), key(SDLK_BACKSPACE, KMOD_NONE, true), key(SDLK_a),
          key(SDLK_a, KMOD_LCTRL), key(SDLK_c, KMOD_RCTRL), key(SDLK_v, KMOD_LCTRL), key(SDLK_KP_ENTER),
          key(SDLK_F5)})
        pump.Translate(e);
    struct Want {
        T type;
        const char* text;
        int key;
        bool shift;
    } wants[] = {{T::TextInput, "\xe4\xb8\xad", 0, false},
                 {T::TextEditing, "zh", 0, false},
                 {T::EditKey, "", int(EditKey::Left), true},
                 {T::EditKey, "", int(EditKey::Backspace), false},  // held keys repeat
                 {T::EditKey, "", int(EditKey::SelectAll), false},  // a plain "a" is text, not a key
                 {T::Copy, "", 0, false},
                 {T::Paste, "", 0, false},
                 {T::EditKey, "", int(EditKey::Enter), false}};
    for (const Want& w : wants) {
        auto e = pump.Next();
        ASSERT_TRUE(e) << w.text;
        EXPECT_EQ(e->type, w.type);
        EXPECT_EQ(e->text, w.text);
        if (w.type == T::EditKey) {
            EXPECT_EQ(e->key, w.key);
            EXPECT_EQ(e->shift, w.shift);
        }
    }
    EXPECT_FALSE(pump.Next());
}

TEST(FramePacerTest, HoldsTheTargetRateOnAFakeClock) {
    FakeTime t;
    FramePacer pacer = t.Pacer(50);  // 20 ms frames
    struct Step {
        double work;
        double delta;
    };
    const Step steps[] = {
        {0.005, 0.020},                  // short frame: waits out the period
        {0.019, 0.020}, {0.020, 0.020},  // exactly on time: no wait
        {0.030, 0.030},                  // late by less than a frame: next deadline stays on the schedule
        {0.005, 0.010},                  // ... so this frame is short
        {0.100, 0.100},                  // far behind: no catching up
        {0.005, 0.020}, {1.000, FramePacer::MAX_DELTA},  // a stall is capped
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.work);
        t.now += s.work;
        EXPECT_NEAR(pacer.Wait(), s.delta, 1e-9);
    }
    for (double s : t.sleeps) EXPECT_GT(s, 0.0);
}

TEST(FramePacerTest, UnpacedLoopNeverSleeps) {
    FakeTime t;
    // A rate of 0 switches pacing off, and Wait then only measures.
    FramePacer pacer = t.Pacer(0);
    t.now += 0.001;
    pacer.Wait();
    t.now += 0.003;
    EXPECT_NEAR(pacer.Wait(), 0.003, 1e-9);
    EXPECT_TRUE(t.sleeps.empty());
    // The rate can change on a running pacer: 0.001 of work is followed by 0.009 of sleep to fill
    // the 0.010 period.
    pacer.SetTargetFps(100);
    t.now += 0.001;
    EXPECT_NEAR(pacer.Wait(), 0.010, 1e-9);
}

TEST(DisplayTest, DummyDriverCountsAsNoDisplay) {
    // Set before the probe, and it stays set for the rest of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    DisplayStatus status = ProbeDisplay();
    EXPECT_FALSE(status.available);
    // The message must name the driver and the headless option, and fit on a single line.
    std::string line = NoDisplayMessage(status);
    EXPECT_NE(line.find("dummy"), std::string::npos);
    EXPECT_NE(line.find("--headless"), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(WindowTest, SdlRendererDrawsIntoTheLetterboxedDesignArea) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = Window::Open("test", nullptr);
    // Opening can fail because of the machine rather than the code, so the test is skipped instead
    // of failed.
    if (!window) GTEST_SKIP() << "SDL cannot open a window with the dummy driver";
    // A square window forces bars at the sides: at 400x400 the scale is 400 / 1920 = 0.208, and
    // the design area is 225 wide with 87.5 on each side.
    SDL_SetWindowSize(window->Handle(), 400, 400);
    window->PollEvents();
    DrawList list;
    list.clearColor = Color::blue();
    // The red rectangle covers the design centre and leaves (100, 100) to the blue clear colour,
    // so the two samples tell them apart.
    ImageCommand rect;
    rect.place.position = {540, 960};
    rect.place.size = {540, 960};
    rect.paint.color = Color::red();
    list.Add(rect);
    window->Renderer().Render(list);
    // Taken from the renderer rather than computed here, so the checks hold for whatever size the
    // window really got.
    const Letterbox& box = window->Renderer().Mapping();
    ASSERT_GT(box.scale, 0.0f);
    // Maps a design point to the window, reads that one pixel back, and masks off the alpha byte,
    // so red reads as 0xFF0000.
    auto pixel = [&](Vector2 design) {
        Vector2 p = box.DesignToWindow(design);
        SDL_Rect r{int(p.x), int(p.y), 1, 1};
        uint32_t px = 0;
        SDL_RenderReadPixels(window->Renderer().Handle(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        return px & 0xFFFFFF;
    };
    EXPECT_EQ(pixel({540, 960}), 0xFF0000u);
    EXPECT_EQ(pixel({100, 100}), 0x0000FFu);
    // Outside the design area (the bar left of it) stays black.
    Vector2 bar = box.DesignToWindow({0, 960});
    // Samples two pixels left of the design area, which exists only if the bar is at least that
    // wide.
    if (bar.x >= 2) {
        SDL_Rect r{int(bar.x) - 2, int(bar.y), 1, 1};
        uint32_t px = 0;
        SDL_RenderReadPixels(window->Renderer().Handle(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        EXPECT_EQ(px & 0xFFFFFF, 0u);
    }
    // Mouse events follow the same mapping.
    Vector2 centre = box.DesignToWindow({540, 960});
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = int(centre.x);
    down.button.y = int(centre.y);
    // Opening and resizing may have queued events. They are drained so that Next below returns the
    // press.
    while (window->Events().Next()) {
    }
    window->Events().Translate(down);
    auto e = window->Events().Next();
    ASSERT_TRUE(e.has_value());
    // The cast to int drops up to one window pixel, which is 1 / scale design pixels. At a scale
    // of 0.208, the tolerance of 2 / scale is about 9.6.
    EXPECT_NEAR(e->position.x, 540, 2.0f / box.scale);
    EXPECT_NEAR(e->position.y, 960, 2.0f / box.scale);
}

TEST(WindowPlacementTest, AKeptPlacementIsFittedToTheScreensOfNow) {
    const std::vector<ScreenArea> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        WindowPlacement saved;
        std::vector<ScreenArea> displays;
        WindowPlacement want;  // width 0: not kept
    };
    const Case cases[] = {
        {"kept as it was", {100, 50, 540, 960, false}, two, {100, 50, 540, 960, false}},
        {"on the second screen", {2000, 10, 500, 900, true}, two, {2000, 10, 500, 900, true}},
        {"taller than its screen: clamped and moved up", {1950, 300, 600, 1200}, two, {1950, 0, 600, 1024}},
        {"half off the right edge: moved in", {3000, 100, 540, 960}, two, {2660, 64, 540, 960}},
        {"its screen is gone: onto the one it overlaps",
         {1800, 100, 540, 900},
         {{0, 0, 1920, 1040}},
         {1380, 100, 540, 900}},
        {"off every screen", {-5000, -5000, 540, 960}, two, {0, 0, 0, 0}},
        {"smaller than the minimum", {10, 10, 20, 30}, two, {10, 10, Window::MIN_WIDTH, Window::MIN_HEIGHT}},
        {"no size", {10, 10, 0, 960}, two, {0, 0, 0, 0}},
        {"no screen", {10, 10, 540, 960}, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement got = Window::Fit(c.saved, c.displays);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        if (c.want.width > 0) {
            EXPECT_EQ(got.x, c.want.x);
            EXPECT_EQ(got.y, c.want.y);
        }
        EXPECT_EQ(got.fullscreen, c.saved.fullscreen);
    }
}

TEST(WindowTest, OpensAtAKeptPlacementAndKeepsItsWindowedGeometryThroughFullscreen) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const WindowPlacement saved{20, 30, 300, 500, false};
    auto window = Window::Open("test", nullptr, &saved);
    if (!window) GTEST_SKIP() << "SDL cannot open a window with the dummy driver";
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    const WindowPlacement want = Window::Fit(saved, {{usable.x, usable.y, usable.w, usable.h}});
    ASSERT_GT(want.width, 0);
    EXPECT_EQ(w, want.width);
    EXPECT_EQ(h, want.height);
    window->ToggleFullscreen();
    window->PollEvents();
    WindowPlacement p = window->Placement();
    EXPECT_EQ(p.width, want.width);
    EXPECT_EQ(p.height, want.height);
    EXPECT_EQ(p.fullscreen, window->Fullscreen());
    window->ToggleFullscreen();
    EXPECT_FALSE(window->Fullscreen());
    EXPECT_FALSE(window->Placement().fullscreen);
}
