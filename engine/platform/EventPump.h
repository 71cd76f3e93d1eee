#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>

#include "engine/platform/Letterbox.h"
#include "engine/platform/PlatformEvent.h"

union SDL_Event;

namespace engine {

// Turns SDL events into PlatformEvents in design pixels and queues them. Mouse and touch both
// drive pointers (mouse events SDL synthesises from touches are dropped so a touch counts once);
// a pointer moves only while pressed; pause and resume alternate (a second focus loss while paused
// adds nothing). Main thread only.
class EventPump {
public:
    // The window-to-design mapping and the window size in the same pixels as mouse events.
    void SetMapping(const Letterbox& letterbox, float windowWidth, float windowHeight);
    const Letterbox& Mapping() const { return _letterbox; }

    // Translates one SDL event into zero or more queued events.
    void Translate(const SDL_Event& event);
    // Drains SDL's queue through Translate.
    void Poll();

    // The next queued event; none when empty.
    std::optional<PlatformEvent> Next();
    const std::deque<PlatformEvent>& Queue() const { return _queue; }
    // Adds an event made elsewhere (the automation driver, tests).
    void Push(const PlatformEvent& event) { _queue.push_back(event); }

    // True between a Pause and the following Resume.
    bool Paused() const { return _paused; }

    // Called for a window resize before the Resize event is queued; recomputes the mapping by
    // default from the new size in window pixels.
    void OnResize(float windowWidth, float windowHeight);
    // The frame size (design pixels) that OnResize fits into the window; 1080x1920 by default.
    void SetFrameSize(Vector2 frame) { _frame = frame; }

private:
    // Editing keys (arrows, Home, End, Backspace, Delete, Enter, select all, the clipboard keys).
    void TranslateEditKey(const SDL_Event& event);
    void PushPointer(PlatformEventType type, Vector2 window, int pointer, uint32_t time);
    Letterbox _letterbox = Letterbox::Fit(1080, 1920, 1080, 1920);
    Vector2 _frame{1080, 1920};
    float _windowWidth = 1080;
    float _windowHeight = 1920;
    std::deque<PlatformEvent> _queue;
    bool _mouseDown = false;
    bool _paused = false;
    // SDL finger id -> pointer number.
    std::unordered_map<int64_t, int> _fingers;
    int _nextFinger = 1;
};

}  // namespace engine
