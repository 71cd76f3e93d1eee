#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace framework {

class JToken;

// Avatar pictures by number (a sprite of the packaged "Avatars" atlas) or by URL (downloaded
// once, then kept in memory). Static for the process; Reset() empties it. Main thread only.
class AvatarManager {
public:
    using AvatarCallback = std::function<void(engine::SpritePtr sprite)>;

    // Downloaded avatars by URL: kept ones for the whole run, cleanable ones until cleanAvatars.
    static inline std::map<std::string, engine::SpritePtr, std::less<>> keepAvatars;
    static inline std::map<std::string, engine::SpritePtr, std::less<>> cleanableAvatars;

    // A number: the atlas sprite of that name, at once. A string: the URL's avatar, at once when
    // held, else after its download (placeholder "0" when it fails or is no picture). Any other
    // token logs an error and never calls back.
    static void GetAvatar(const JToken& urlOrNum, AvatarCallback onDone, bool keep);
    // Shows the placeholder on image, then the avatar once it arrives while image still exists.
    static void SetAvatarForImage(engine::Image* image, const JToken& urlOrNum, AvatarCallback onDone,
                                  bool keep);
    // The held avatar of url (kept first, then cleanable), or null.
    static engine::SpritePtr TryGetAvatar(std::string_view url);
    // Drops every cleanable avatar; kept ones stay.
    static void cleanAvatars();
    // The "Avatars" atlas sprite "0", or null when the atlas is missing (the atlas is loaded once).
    static engine::SpritePtr Placeholder();
    static void Reset();
};

}  // namespace framework
