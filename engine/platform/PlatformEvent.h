#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Vector2.h"

namespace engine {

// What the platform tells the game, already in design pixels.
enum class PlatformEventType {
    // A finger or the left mouse button went down / moved while down / went up.
    PointerDown,
    PointerMove,
    PointerUp,
    // The back key (Escape, or the Android back button).
    Back,
    // The app lost focus or was minimised / came back.
    Pause,
    Resume,
    // The window was closed or the process asked to end.
    Quit,
    // The window changed size; the letterbox was recomputed.
    Resize,
    // Text typed or committed by an input method (text), the input method's text being composed
    // (text; empty when composing ends), an editing key (key, shift), the clipboard keys.
    TextInput,
    TextEditing,
    EditKey,
    Copy,
    Cut,
    Paste,
    // F11: the player asks to switch fullscreen on or off.
    ToggleFullscreen,
};

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::Quit;
    // Pointer position in design pixels (pointer events only).
    Vector2 position;
    // 0 for the mouse; 1 + finger index order for touches.
    int pointer = 0;
    // TextInput / TextEditing: UTF-8 text. EditKey: an engine::EditKey value and whether shift is down.
    std::string text;
    int key = 0;
    bool shift = false;
    // Milliseconds from SDL's event timestamp (for diagnostics; game time comes from the clock).
    uint32_t timestamp = 0;
};

}  // namespace engine
