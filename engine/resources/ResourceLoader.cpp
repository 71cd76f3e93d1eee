#include "engine/resources/ResourceLoader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <variant>

#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteAsset.h"

namespace engine {
namespace fs = std::filesystem;

std::string_view KindName(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Any:
            return "any";
        case ResourceKind::Text:
            return "text";
        case ResourceKind::Data:
            return "data";
        case ResourceKind::Template:
            return "template";
        case ResourceKind::Sprite:
            return "sprite";
        case ResourceKind::Atlas:
            return "atlas";
        case ResourceKind::Font:
            return "font";
        case ResourceKind::AudioClip:
            return "audio clip";
    }
    return "?";
}

namespace {

struct Ending {
    std::string ext;
    ResourceKind kind;
};

// Every ending a plain path may carry, in the order an untyped load tries them.
const std::vector<Ending>& AnyEndings() {
    static const std::vector<Ending> endings = {
        {".json", ResourceKind::Text},        {".txt", ResourceKind::Text},
        {".xml", ResourceKind::Text},         {".bytes", ResourceKind::Text},
        {".atlas.json", ResourceKind::Atlas}, {".svg", ResourceKind::Sprite},
        {".png", ResourceKind::Sprite},       {".font", ResourceKind::Font},
        {".ttf", ResourceKind::Font},         {".otf", ResourceKind::Font},
        {".wav", ResourceKind::AudioClip},    {".ogg", ResourceKind::AudioClip},
    };
    return endings;
}

// An explicit kind is taken as it is, whatever the ending; only Any is worked out from the file
// name. An ending not in the list falls back to Text.
ResourceKind KindOfFile(const std::string& file, ResourceKind asked) {
    if (asked != ResourceKind::Any) return asked;
    // Longest ending first so "x.atlas.json" is an atlas, not a text.
    ResourceKind best = ResourceKind::Text;
    size_t bestLen = 0;
    for (const Ending& e : AnyEndings()) {
        // The list is not sorted by length, so the strict comparison keeps the longest match: for
        // "x.atlas.json", ".json" (5 characters) is taken first and ".atlas.json" (11) then
        // replaces it.
        if (file.size() >= e.ext.size() && e.ext.size() > bestLen &&
            file.compare(file.size() - e.ext.size(), e.ext.size(), e.ext) == 0) {
            best = e.kind;
            bestLen = e.ext.size();
        }
    }
    return best;
}

// An empty file gives an empty string, not nullopt: inserting nothing sets the fail bit on out,
// while only the state of in is tested.
std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

// The casts matter where char is signed: a raw 0xEF byte would then be negative and never equal
// the constant.
void StripBom(std::string& text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        text.erase(0, 3);
    }
}

// The path is ignored here and in the other decoders, because Decode fills in path, file and kind
// on whatever they return.
ResourcePtr DecodeText(const std::string&, const std::string& file) {
    auto bytes = ReadFile(file);
    if (!bytes) {
        Log::Error("cannot read resource file " + file);
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->text = std::move(*bytes);
    StripBom(asset->text);
    return asset;
}

// Only a ".font" file is opened and read. A file with another ending is just marked as a font
// file, so a damaged one is not noticed here.
ResourcePtr DecodeFont(const std::string&, const std::string& file) {
    auto asset = std::make_shared<FontAsset>();
    if (file.size() >= 5 && file.compare(file.size() - 5, 5, ".font") == 0) {
        auto bytes = ReadFile(file);
        if (!bytes) {
            Log::Error("cannot read resource file " + file);
            return nullptr;
        }
        StripBom(*bytes);
        // Only the first line counts. Without a line break find_first_of gives npos and substr
        // takes the whole text.
        std::string line = bytes->substr(0, bytes->find_first_of("\r\n"));
        size_t b = line.find_first_not_of(" \t");
        size_t e = line.find_last_not_of(" \t");
        // Trims blanks at both ends: " Sans " has b = 1 and e = 4, so 4 characters remain. A line
        // of blanks has no b and becomes an empty family, which is refused below.
        asset->family = b == std::string::npos ? "" : line.substr(b, e - b + 1);
        if (asset->family.empty()) {
            Log::Error("font file names no family: " + file);
            return nullptr;
        }
    } else {
        asset->isFontFile = true;
    }
    return asset;
}

ResourcePtr DecodeBinary(const std::string&, const std::string& file) {
    auto bytes = ReadFile(file);
    if (!bytes) {
        Log::Error("cannot read resource file " + file);
        return nullptr;
    }
    auto asset = std::make_shared<BinaryAsset>();
    asset->bytes = std::move(*bytes);
    return asset;
}

// Going through TextureCache lets the sprite share its texture with other users of the same file.
// The sprite is named after the file without directory and last extension, "UI/Star.svg" giving
// "Star".
ResourcePtr DecodeSprite(const std::string&, const std::string& file) {
    TexturePtr texture = TextureCache::Load(file);
    if (!texture) return nullptr;
    auto asset = std::make_shared<SpriteAsset>();
    asset->sprite = Sprite::FromTexture(texture, fs::path(file).stem().string());
    return asset->sprite ? asset : nullptr;
}

std::map<ResourceKind, ResourceLoader::Decoder> DefaultDecoders() {
    return {
        {ResourceKind::Text, DecodeText},        {ResourceKind::Data, DecodeText},
        {ResourceKind::Template, DecodeText},    {ResourceKind::Atlas, DecodeText},
        {ResourceKind::Font, DecodeFont},        {ResourceKind::Sprite, DecodeSprite},
        {ResourceKind::AudioClip, DecodeBinary},
    };
}

struct Request {
    std::string path;
    ResourceKind kind = ResourceKind::Any;
    // The alternative held must agree with streaming: Pump picks the std::get type by that flag,
    // and a mismatch would throw.
    std::variant<ResourceLoader::Callback, ResourceLoader::TextCallback> onDone;
    bool streaming = false;
};

std::string DefaultRoot() {
#ifdef HM_SOURCE_DIR
    return std::string(HM_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}

struct LoaderState {
    std::string root = DefaultRoot();
    std::string patch;
    std::map<ResourceKind, ResourceLoader::Decoder> decoders = DefaultDecoders();
    // Keyed by kind and file, so one file loaded as Text and as Data gives two resources. Weak
    // pointers keep nothing alive; an expired entry stays until the next successful decode
    // overwrites it.
    std::map<std::pair<ResourceKind, std::string>, std::weak_ptr<Resource>> cache;
    std::vector<Request> queue;
    size_t decodeCount = 0;
    // Generation of the end-of-frame hook installed on the live engine; 0 when none is known.
    uint64_t hookGeneration = 0;
};

// Kept outside LoaderState so that Reset does not restart the count, and a hook from before a
// Reset cannot share its number with a later one.
uint64_t g_nextHookGeneration = 1;

const ProcessState::Registration g_loaderReset("engine::ResourceLoader", &ResourceLoader::Reset);

LoaderState& State() {
    static LoaderState state;
    return state;
}

// Clears the installed flag when the engine drops the hook (engine destroyed), so the next
// asynchronous request installs one on the engine alive then.
struct HookGuard {
    uint64_t generation;
    ~HookGuard();
};

// Without a live engine nothing is installed and the request stays queued, until Pump is called
// directly or a later request finds an engine.
void EnsurePumpHook() {
    LoaderState& s = State();
    Engine* engine = Engine::Current();
    if (s.hookGeneration != 0 || !engine) return;
    // The temporary HookGuard is destroyed at the end of this statement and runs its destructor.
    // That changes nothing because hookGeneration is still 0; setting it before this line would
    // let the temporary clear it again.
    auto guard = std::make_shared<HookGuard>(HookGuard{g_nextHookGeneration++});
    s.hookGeneration = guard->generation;
    // The lambda captures guard only to own it: when the engine drops its last copy of the hook,
    // the guard's destructor runs.
    engine->AddFrameHook(FramePhase::EndOfFrame, [guard] { ResourceLoader::Pump(); });
}

// The error_code overload does not throw, so a missing or inaccessible path simply counts as no
// file.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The ending is appended, not substituted, so "a.b" is looked up as "a.b.svg". An empty dir means
// none is set; without the check the search would run in the working directory.
std::optional<std::string> FindIn(const std::string& dir, std::string_view path, ResourceKind kind) {
    if (dir.empty()) return std::nullopt;
    for (const std::string& ext : ResourceLoader::Extensions(kind)) {
        fs::path candidate = fs::path(dir) / (std::string(path) + ext);
        if (IsFile(candidate)) return candidate.string();
    }
    return std::nullopt;
}

// The patch directory holds a file either at its path or flat, every "/" of the path spelled
// "_!_" (the form hot updates download into).
std::optional<std::string> FindPatched(const std::string& dir, std::string_view path, ResourceKind kind) {
    if (auto nested = FindIn(dir, path, kind)) return nested;
    if (dir.empty() || path.find('/') == std::string_view::npos) return std::nullopt;
    std::string flat;
    for (char c : path) flat += c == '/' ? std::string("_!_") : std::string(1, c);
    return FindIn(dir, flat, kind);
}

bool CheckPath(std::string_view path) {
    if (ResourceLoader::IsSafePath(path)) return true;
    Log::Warning("refused unsafe resource path \"" + std::string(path) + "\"");
    return false;
}

// The cache is searched with the resolved kind, so an untyped load that finds a ".json" file
// shares with a Text load of it. A shared resource keeps the path of the request that first
// decoded it.
ResourcePtr Decode(std::string_view path, const std::string& file, ResourceKind asked) {
    LoaderState& s = State();
    ResourceKind kind = KindOfFile(file, asked);
    auto key = std::make_pair(kind, file);
    auto hit = s.cache.find(key);
    if (hit != s.cache.end()) {
        if (ResourcePtr alive = hit->second.lock()) return alive;
    }
    auto dec = s.decoders.find(kind);
    if (dec == s.decoders.end() || !dec->second) return nullptr;
    // Counted before the decoder runs, so a failed attempt counts and a cache hit does not.
    ++s.decodeCount;
    ResourcePtr res = dec->second(std::string(path), file);
    if (!res) return nullptr;
    res->kind = kind;
    res->path = std::string(path);
    res->file = file;
    // Only successes are stored; after a failure the next load tries the file again.
    s.cache[key] = res;
    return res;
}

// Clears the mark only if it is still this guard's own: if hook 2 was installed after a Reset, the
// late end of hook 1 leaves the 2 in place.
HookGuard::~HookGuard() {
    if (State().hookGeneration == generation) State().hookGeneration = 0;
}

}  // namespace

void ResourceLoader::SetPackagedRoot(std::string dir) {
    State().root = std::move(dir);
}
const std::string& ResourceLoader::PackagedRoot() {
    return State().root;
}
void ResourceLoader::SetPatchDir(std::string dir) {
    State().patch = std::move(dir);
}
const std::string& ResourceLoader::PatchDir() {
    return State().patch;
}

bool ResourceLoader::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // Compares whole segments, so "a/../b" is refused but "a..b" passes. The <= admits the empty
    // segment after a trailing slash, where substr at size() is still valid.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

const std::vector<std::string>& ResourceLoader::Extensions(ResourceKind kind) {
    static const std::map<ResourceKind, std::vector<std::string>> table = [] {
        std::map<ResourceKind, std::vector<std::string>> t;
        for (const Ending& e : AnyEndings()) t[ResourceKind::Any].push_back(e.ext);
        t[ResourceKind::Text] = {".json", ".txt", ".xml", ".bytes"};
        t[ResourceKind::Data] = {".json"};
        t[ResourceKind::Template] = {".json"};
        t[ResourceKind::Sprite] = {".svg", ".png"};
        t[ResourceKind::Atlas] = {".atlas.json"};
        t[ResourceKind::Font] = {".font", ".ttf", ".otf"};
        t[ResourceKind::AudioClip] = {".wav", ".ogg"};
        return t;
    }();
    // The table has an entry for every enumerator; a new kind needs one too, or at() throws.
    return table.at(kind);
}

std::optional<std::string> ResourceLoader::FindFile(std::string_view path, ResourceKind kind) {
    if (!CheckPath(path)) return std::nullopt;
    if (auto patched = FindPatched(State().patch, path, kind)) return patched;
    return FindIn(State().root, path, kind);
}

std::optional<std::string> ResourceLoader::FindPatchedFile(std::string_view path, ResourceKind kind) {
    if (!CheckPath(path)) return std::nullopt;
    return FindPatched(State().patch, path, kind);
}

ResourcePtr ResourceLoader::Load(std::string_view path, ResourceKind kind) {
    auto file = FindFile(path, kind);
    if (!file) return nullptr;
    return Decode(path, *file, kind);
}

ResourcePtr ResourceLoader::LoadFile(std::string_view relativeFile, ResourceKind kind) {
    if (!CheckPath(relativeFile)) return nullptr;
    for (const std::string* dir : {&State().patch, &State().root}) {
        if (dir->empty()) continue;
        fs::path candidate = fs::path(*dir) / std::string(relativeFile);
        // The first file found is final: if a patched copy fails to decode, the result is null and
        // the packaged one is not tried.
        if (IsFile(candidate)) return Decode(relativeFile, candidate.string(), kind);
    }
    return nullptr;
}

// The path is checked only when Pump loads it, so a refused path still gets its callback, with
// null.
void ResourceLoader::LoadAsync(std::string_view path, ResourceKind kind, Callback onDone) {
    State().queue.push_back(Request{std::string(path), kind, std::move(onDone), false});
    EnsurePumpHook();
}

std::optional<std::string> ResourceLoader::LoadStreamingAsset(std::string_view path) {
    if (!CheckPath(path)) return std::nullopt;
    for (const std::string* dir : {&State().patch, &State().root}) {
        if (dir->empty()) continue;
        fs::path candidate = fs::path(*dir) / "StreamingAssets" / std::string(path);
        if (IsFile(candidate)) {
            auto bytes = ReadFile(candidate.string());
            if (!bytes) Log::Error("cannot read streaming asset " + candidate.string());
            return bytes;
        }
    }
    return std::nullopt;
}

void ResourceLoader::LoadStreamingAssetAsync(std::string_view path, TextCallback onDone) {
    State().queue.push_back(Request{std::string(path), ResourceKind::Any, std::move(onDone), true});
    EnsurePumpHook();
}

void ResourceLoader::Pump() {
    std::vector<Request> batch;
    // Swapping first lets callbacks queue new requests: they go into the emptied queue, not into
    // the vector being iterated.
    batch.swap(State().queue);
    // One load per distinct request; the results live until every waiter has been answered.
    std::map<std::pair<ResourceKind, std::string>, ResourcePtr> loaded;
    std::map<std::string, std::optional<std::string>> streamed;
    for (Request& r : batch) {
        if (r.streaming) {
            auto it = streamed.find(r.path);
            // Failures are remembered as well, so several requests for a missing file search for
            // it once per Pump.
            if (it == streamed.end()) it = streamed.emplace(r.path, LoadStreamingAsset(r.path)).first;
            auto& cb = std::get<TextCallback>(r.onDone);
            if (cb) cb(it->second);
        } else {
            auto key = std::make_pair(r.kind, r.path);
            auto it = loaded.find(key);
            if (it == loaded.end()) it = loaded.emplace(key, Load(r.path, r.kind)).first;
            auto& cb = std::get<Callback>(r.onDone);
            if (cb) cb(it->second);
        }
    }
}

size_t ResourceLoader::PendingCount() {
    return State().queue.size();
}

void ResourceLoader::SetDecoder(ResourceKind kind, Decoder decoder) {
    if (kind == ResourceKind::Any) return;
    State().decoders[kind] = std::move(decoder);
    // Drops the resources of the former decoder from sharing; those who hold one keep it.
    State().cache.clear();
}

size_t ResourceLoader::DecodeCount() {
    return State().decodeCount;
}
void ResourceLoader::ClearCache() {
    State().cache.clear();
}
void ResourceLoader::Reset() {
    State() = LoaderState{};
}

}  // namespace engine
