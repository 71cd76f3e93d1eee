#pragma once
#include <cstdint>
#include <string_view>

namespace framework {

// Where the music and sound switches are stored. The application installs an adapter over the
// game's protected store; until then the plain engine preference store serves, with the same
// forms (a bool is the integer 1 or 0; GetBool reads true only for a present 1).
class AudioPrefs {
public:
    class IStore {
    public:
        virtual ~IStore() = default;
        virtual bool HasKey(std::string_view key) = 0;
        virtual std::int32_t GetInt(std::string_view key, std::int32_t def) = 0;
        virtual bool GetBool(std::string_view key, bool def) = 0;
        virtual void SetBool(std::string_view key, bool value) = 0;
    };

    // Uses store (not owned; null returns to the engine preference store).
    static void Install(IStore* store);
    static IStore& Store();
    static void Reset() { Install(nullptr); }
};

}  // namespace framework
