#pragma once
#include <map>
#include <string>
#include <vector>

namespace app {

// What the game asked for through its feature seams since the last Take: toasts, analytics
// events, sounds and music. Taps wrap the seams (keeping whatever a feature installed there) and
// are re-applied each frame, so a feature that fills its seam later is recorded too.
class GameRecorder {
public:
    struct Toast {
        std::string text;
    };
    struct StatEvent {
        std::string name;
        std::map<std::string, std::string> params;
    };
    struct Sound {
        // "effect" or "music".
        std::string kind;
        std::string name;
        float volume = 1.0f;
    };

    GameRecorder() = default;
    ~GameRecorder();
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;

    // Wraps each seam that is not yet tapped by this recorder (idempotent; once per frame).
    void Tap();
    // Removes the taps, putting back what they wrapped.
    void Untap();

    void AddToast(std::string text) { _toasts.push_back({std::move(text)}); }
    void AddStatEvent(std::string name, std::map<std::string, std::string> params) {
        _stats.push_back({std::move(name), std::move(params)});
    }
    void AddSound(std::string kind, std::string name, float volume) {
        _sounds.push_back({std::move(kind), std::move(name), volume});
    }

    // The records since the last Take, oldest first; forgotten once taken.
    std::vector<Toast> TakeToasts() { return Take(_toasts); }
    std::vector<StatEvent> TakeStatEvents() { return Take(_stats); }
    std::vector<Sound> TakeSounds() { return Take(_sounds); }
    const std::vector<Toast>& Toasts() const { return _toasts; }
    const std::vector<StatEvent>& StatEvents() const { return _stats; }
    const std::vector<Sound>& Sounds() const { return _sounds; }

    // The name of a hangar sound effect ("Merge") or music ("MainMusic").
    static std::string SoundName(int soundOther);
    static std::string MusicName(int musicType);

private:
    template <class T>
    static std::vector<T> Take(std::vector<T>& v) {
        std::vector<T> out;
        out.swap(v);
        return out;
    }
    std::vector<Toast> _toasts;
    std::vector<StatEvent> _stats;
    std::vector<Sound> _sounds;
};

}  // namespace app
