#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace app {

// What the game asked for through its feature seams since the last Take: toasts, analytics
// events, sounds and music, at most MAX_ENTRIES of each (the rest counted). Taps decorate the live
// hangar screen's presentation and analytics seams (passing calls on to what a feature installed
// there) and are re-applied each frame, so a rebuilt screen, or a feature installed later, is
// recorded too.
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

    // Decorates each seam of the live screen that this recorder does not tap yet (idempotent;
    // the program calls it at the start and the end of each frame).
    void Tap();
    // Removes the live screen's taps, putting back what they wrapped.
    void Untap();

    // Entries each list keeps until taken; later ones are only counted (Dropped).
    static constexpr size_t MAX_ENTRIES = 1000;
    // Entries left out of each list since it was last taken.
    struct Dropped {
        size_t toasts = 0;
        size_t stats = 0;
        size_t sounds = 0;
    };

    void AddToast(std::string text) { Keep(_toasts, _dropped.toasts, {std::move(text)}); }
    void AddStatEvent(std::string name, std::map<std::string, std::string> params) {
        Keep(_stats, _dropped.stats, {std::move(name), std::move(params)});
    }
    void AddSound(std::string kind, std::string name, float volume) {
        Keep(_sounds, _dropped.sounds, {std::move(kind), std::move(name), volume});
    }

    // The records since the last Take, oldest first; forgotten once taken, with their dropped count.
    std::vector<Toast> TakeToasts() { return Take(_toasts, _dropped.toasts); }
    std::vector<StatEvent> TakeStatEvents() { return Take(_stats, _dropped.stats); }
    std::vector<Sound> TakeSounds() { return Take(_sounds, _dropped.sounds); }
    const Dropped& DroppedCounts() const { return _dropped; }
    const std::vector<Toast>& Toasts() const { return _toasts; }
    const std::vector<StatEvent>& StatEvents() const { return _stats; }
    const std::vector<Sound>& Sounds() const { return _sounds; }

    // The name of a hangar sound effect ("Merge") or music ("MainMusic").
    static std::string SoundName(int soundOther);
    static std::string MusicName(int musicType);

private:
    template <class T>
    static void Keep(std::vector<T>& v, size_t& dropped, T entry) {
        if (v.size() < MAX_ENTRIES)
            v.push_back(std::move(entry));
        else
            ++dropped;
    }
    template <class T>
    static std::vector<T> Take(std::vector<T>& v, size_t& dropped) {
        std::vector<T> out;
        out.swap(v);
        dropped = 0;
        return out;
    }
    Dropped _dropped;
    std::vector<Toast> _toasts;
    std::vector<StatEvent> _stats;
    std::vector<Sound> _sounds;
};

}  // namespace app
