#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "engine/EngineServices.h"
#include "engine/core/Log.h"

namespace engine {

struct Texture::Image {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
    bool opaque = true;
    // Scaled images: the requested width (the cache key); false when rasterising failed.
    int key = 0;
    bool ok = true;
    // Premultiplied ARGB, width x height without row padding; grey stays empty until GreyPixels
    // first fills it.
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> grey;
};

namespace {

uint64_t NextTextureId() {
    static uint64_t next = 0;
    return ++next;
}

struct CacheState : EngineServices::Service {
    std::unordered_map<std::string, TexturePtr> textures;
    size_t loads = 0;
    size_t rasters = 0;
};

CacheState& Cache() {
    return EngineServices::Current().Get<CacheState>();
}

uint32_t Premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    // Approximates c * a / 255 with rounding but no division: for c = 255 and a = 128, 32640 + 127
    // = 32767, plus its high byte 127 is 32894, and the final shift gives 128.
    uint32_t r = ((argb >> 16) & 0xFF) * a + 127;
    uint32_t g = ((argb >> 8) & 0xFF) * a + 127;
    uint32_t b = (argb & 0xFF) * a + 127;
    return (a << 24) | (((r + (r >> 8)) >> 8) << 16) | (((g + (g >> 8)) >> 8) << 8) | ((b + (b >> 8)) >> 8);
}

uint32_t Unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto channel = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) |
           channel(p & 0xFF);
}

// Luminance of a premultiplied pixel (stays premultiplied: the weights sum to one).
uint32_t GreyPremultiplied(uint32_t p) {
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // 0.299, 0.587, 0.114 in 1/1024 steps (sum 1024).
    uint32_t y = (r * 306 + g * 601 + b * 117 + 512) >> 10;
    // Weights summing to 1024 keep y no higher than the largest channel, hence within alpha.
    // Opaque pure red gives (255 * 306 + 512) >> 10 = 76.
    return (p & 0xFF000000u) | (y << 16) | (y << 8) | y;
}

// Converts surface (freed here) into premultiplied pixels of exactly width x height: missing
// pixels stay transparent, extra ones are dropped. False when the pixels cannot be converted.
bool FillImage(SDL_Surface* surface, int width, int height, std::vector<uint32_t>& out, bool& opaque,
               const std::string& name) {
    // When the format already fits, converted is the same surface and is freed once at the end;
    // otherwise the source is freed right after conversion, even a failed one.
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::Warning("texture " + name + ": cannot convert pixels: " + SDL_GetError());
            return false;
        }
    }
    out.assign(size_t(width) * size_t(height), 0u);
    opaque = converted->w >= width && converted->h >= height;
    const int w = std::min(width, converted->w), h = std::min(height, converted->h);
    SDL_LockSurface(converted);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, because SDL may pad them, while out is tightly packed.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(converted->pixels) +
                                                            size_t(y) * size_t(converted->pitch));
        uint32_t* dst = out.data() + size_t(y) * size_t(width);
        // Starting from the alpha mask, the AND keeps only alpha bits set in every pixel of the
        // row: one pixel with alpha 0x80 among opaque ones leaves 0x80000000, so the image is not
        // opaque.
        uint32_t alphaAnd = 0xFF000000u;
        for (int x = 0; x < w; ++x) {
            dst[x] = Premultiply(row[x]);
            alphaAnd &= row[x];
        }
        if (alphaAnd != 0xFF000000u) opaque = false;
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

// Reads up to max bytes from the start of file; empty when it cannot be opened.
std::string ReadHead(const std::string& file, size_t max, bool& opened) {
    std::ifstream in(file, std::ios::binary);
    opened = bool(in);
    std::string bytes(max, '\0');
    if (!opened) return {};
    in.read(bytes.data(), std::streamsize(max));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// The value of attribute name inside the tag text; false when absent.
bool Attribute(const std::string& tag, const char* name, std::string& value) {
    const size_t len = std::strlen(name);
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // Whole attribute names only ("stroke-width" is not "width").
        char before = at > 0 ? tag[at - 1] : ' ';
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
        size_t p = at + len;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        // A match not followed by an equals sign is passed over and the search goes on, while an
        // unquoted or unterminated value ends it with false.
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return false;
        size_t end = tag.find(tag[p], p + 1);
        if (end == std::string::npos) return false;
        value = tag.substr(p + 1, end - p - 1);
        return true;
    }
    return false;
}

// A plain length ("40", "40.5", "40px"); false for other units, percentages or junk.
bool PlainLength(const std::string& text, float& out) {
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    std::string s = text.substr(b, e - b + 1);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The end test refuses text such as 1.2.3, where strtof stops after 1.2. Zero and lengths
    // above 65536 fail too, and out is then left alone.
    if (end != s.c_str() + s.size() || !(v > 0.0f) || v > 65536.0f) return false;
    out = v;
    return true;
}

// Size of an SVG from its root element's width and height; false when it does not state both
// as plain lengths.
bool SvgSize(const std::string& head, float& width, float& height) {
    for (size_t at = head.find("<svg"); at != std::string::npos; at = head.find("<svg", at + 1)) {
        // White space must follow the name, so longer element names that start with svg are passed
        // over; the first tag that fits decides the result.
        if (at + 4 >= head.size() || !std::isspace(static_cast<unsigned char>(head[at + 4]))) continue;
        size_t end = head.find('>', at);
        if (end == std::string::npos) return false;
        std::string tag = head.substr(at + 4, end - at - 4);
        std::string w, h;
        // On false, width may already have been written, so callers must go by the return value.
        return Attribute(tag, "width", w) && Attribute(tag, "height", h) && PlainLength(w, width) &&
               PlainLength(h, height);
    }
    return false;
}

// Size of a PNG from its IHDR chunk; false when head is not a PNG.
bool PngSize(const std::string& head, int& width, int& height) {
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // After the 8 signature bytes come a 4-byte chunk length, the type at 12, the width at 16 and
    // the height at 20, so 24 bytes are enough.
    if (head.size() < 24 || std::memcmp(head.data(), SIGNATURE, 8) != 0 || head.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        // PNG integers are big-endian: bytes 0, 0, 1, 0 read as 256.
        const auto* b = reinterpret_cast<const unsigned char*>(head.data() + at);
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 65536 || h > 65536) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool EndsWithSvg(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

}  // namespace

Texture::~Texture() {
    if (_surface) SDL_FreeSurface(_surface);
    if (_greySurface) SDL_FreeSurface(_greySurface);
}

// Sets size, id and name only; callers then attach either pixels or a file for Decode to read.
std::shared_ptr<Texture> Texture::Make(int width, int height, std::string name) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->_width = width;
    texture->_height = height;
    texture->_id = NextTextureId();
    texture->_name = std::move(name);
    return texture;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    // Read now, because FillImage frees the surface on success and failure alike.
    const int w = surface->w, h = surface->h;
    auto image = std::make_unique<Image>();
    image->width = w;
    image->height = h;
    if (!FillImage(surface, w, h, image->pixels, image->opaque, name)) return nullptr;
    auto texture = Make(w, h, std::move(name));
    texture->_native = std::move(image);
    return texture;
}

// argb is straight alpha, row by row without padding, and must hold width * height values; they
// are copied.
std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint32_t* argb, std::string name) {
    if (width <= 0 || height <= 0 || !argb) return nullptr;
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    image->pixels.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < image->pixels.size(); ++i) {
        image->pixels[i] = Premultiply(argb[i]);
        if ((argb[i] >> 24) != 255) image->opaque = false;
    }
    auto texture = Make(width, height, std::move(name));
    texture->_native = std::move(image);
    return texture;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& file) {
    bool opened = false;
    // Root elements of the art come first; 8 KB leaves room for an XML prolog and comments.
    std::string head = ReadHead(file, 8192, opened);
    if (!opened) {
        Log::Warning("texture " + file + " cannot be loaded: cannot open the file");
        return nullptr;
    }
    int w = 0, h = 0;
    float sw = 0.0f, sh = 0.0f;
    const bool svg = EndsWithSvg(file) || head.find("<svg") != std::string::npos;
    if (PngSize(head, w, h) || (svg && SvgSize(head, sw, sh))) {
        if (sw > 0.0f) {
            // The rasteriser makes ceil(width) x ceil(height) pixels at scale 1.
            w = int(std::ceil(sw));
            h = int(std::ceil(sh));
        }
        auto texture = Make(w, h, file);
        texture->_file = file;
        // Stays 0 for a PNG, which makes ScaledImage refuse it. For an SVG it keeps the unrounded
        // width, such as 40.5 where _width is 41.
        texture->_svgWidth = sw;
        return texture;
    }
    // Files whose head gives no size, such as other formats or an SVG with a percentage width, are
    // decoded at once to learn it.
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        Log::Warning("texture " + file + " cannot be loaded: " + IMG_GetError());
        return nullptr;
    }
    ++Cache().rasters;
    return FromSurface(surface, file);
}

// Sets _native even on failure, so a broken file is decoded at most once per texture.
void Texture::Decode() const {
    auto image = std::make_unique<Image>();
    image->width = _width;
    image->height = _height;
    ++Cache().rasters;
    SDL_Surface* surface = IMG_Load(_file.c_str());
    bool filled = false;
    if (!surface) {
        Log::Warning("texture " + _file + " cannot be decoded: " + IMG_GetError());
    } else {
        if (surface->w != _width || surface->h != _height) {
            Log::Warning("texture " + _file + ": decoded " + std::to_string(surface->w) + "x" +
                         std::to_string(surface->h) + ", header said " + std::to_string(_width) + "x" +
                         std::to_string(_height));
        }
        // The header size wins over the decoded one, since sprites may already have taken their
        // rectangle from it; FillImage pads or crops to match.
        filled = FillImage(surface, _width, _height, image->pixels, image->opaque, _name);
    }
    if (!filled) {
        // Undecodable after a readable header: a transparent picture of the promised size.
        image->pixels.assign(size_t(_width) * size_t(_height), 0u);
        image->opaque = false;
    }
    _native = std::move(image);
}

const Texture::Image& Texture::NativeImage() const {
    if (!_native) Decode();
    return *_native;
}

const uint32_t* Texture::GreyPixels(const Image& image) const {
    if (image.grey.empty() && !image.pixels.empty()) {
        auto& grey = const_cast<Image&>(image).grey;
        grey.resize(image.pixels.size());
        std::transform(image.pixels.begin(), image.pixels.end(), grey.begin(), GreyPremultiplied);
    }
    return image.grey.data();
}

bool Texture::Opaque() const {
    return NativeImage().opaque;
}

uint32_t Texture::PixelARGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return Unpremultiply(NativeImage().pixels[size_t(y) * size_t(_width) + size_t(x)]);
}

SDL_Surface* Texture::Surface(bool grey) const {
    // A reference to the member, so the assignment below fills the cache. When creation fails it
    // stays null and the next call tries again.
    SDL_Surface*& surface = grey ? _greySurface : _surface;
    if (surface) return surface;
    surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    const uint32_t* src = Premultiplied(grey);
    for (int y = 0; y < _height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                size_t(y) * size_t(surface->pitch));
        for (int x = 0; x < _width; ++x) out[x] = Unpremultiply(src[size_t(y) * size_t(_width) + size_t(x)]);
    }
    return surface;
}

const uint32_t* Texture::Premultiplied(bool grey) const {
    const Image& image = NativeImage();
    return grey ? GreyPixels(image) : image.pixels.data();
}

TextureImage Texture::Native(bool grey) const {
    const Image& image = NativeImage();
    return {image.width, image.height, 1.0f, image.opaque, grey ? GreyPixels(image) : image.pixels.data()};
}

bool Texture::ScaledImage(float scale, bool grey, TextureImage& out) const {
    if (_svgWidth <= 0.0f || !(scale > 0.0f) || scale >= 1.0f) return false;
    // Only scales that put the picture on whole pixels: those are the steady ones a layout
    // chooses, while animated scales pass through many others and would rasterise every frame.
    const float exact = float(_width) * scale;
    const int key = int(std::lround(exact));
    if (std::fabs(float(key) - exact) > 0.01f || key < 1 || key >= _width) return false;
    auto it = std::find_if(_scaled.begin(), _scaled.end(), [key](const auto& s) { return s->key == key; });
    if (it == _scaled.end()) {
        // The few most recent scales are kept, newest first.
        constexpr size_t KEPT = 3;
        if (_scaled.size() >= KEPT) _scaled.pop_back();
        auto image = std::make_unique<Image>();
        image->key = key;
        ++Cache().rasters;
        SDL_Surface* surface = nullptr;
        if (SDL_RWops* rw = SDL_RWFromFile(_file.c_str(), "rb")) {
            // Width key with height 0: the rasteriser scales by key / (the SVG's width).
            surface = IMG_LoadSizedSVG_RW(rw, key, 0);
            SDL_RWclose(rw);
        }
        image->ok = surface != nullptr;
        if (surface) {
            image->width = surface->w;
            image->height = surface->h;
            image->scale = float(key) / _svgWidth;
            image->ok = FillImage(surface, image->width, image->height, image->pixels, image->opaque, _name);
        }
        if (!image->ok)
            Log::Warning("texture " + _file + " cannot be rasterised at width " + std::to_string(key));
        _scaled.insert(_scaled.begin(), std::move(image));
        it = _scaled.begin();
    } else if (it != _scaled.begin()) {
        std::rotate(_scaled.begin(), it, it + 1);
        it = _scaled.begin();
    }
    const Image& image = **it;
    if (!image.ok) return false;
    // Texel coordinates scale by the rasteriser's factor: key over the SVG's own width.
    out = {image.width, image.height, image.scale, image.opaque,
           grey ? GreyPixels(image) : image.pixels.data()};
    return true;
}

TexturePtr TextureCache::Load(const std::string& file) {
    auto& cache = Cache();
    // The key is the exact file string, so two spellings of one path give two textures.
    if (auto it = cache.textures.find(file); it != cache.textures.end()) return it->second;
    TexturePtr texture = Texture::FromFile(file);
    // Failures are not remembered; the next call tries the file again.
    if (!texture) return nullptr;
    ++cache.loads;
    cache.textures.emplace(file, texture);
    return texture;
}

size_t TextureCache::Size() {
    return Cache().textures.size();
}
size_t TextureCache::DecodeCount() {
    return Cache().loads;
}
size_t TextureCache::RasterCount() {
    return Cache().rasters;
}

// Textures still held elsewhere live on; loading the same file afterwards creates a second one
// with a new id.
void TextureCache::Reset() {
    Cache().textures.clear();
    Cache().loads = 0;
    Cache().rasters = 0;
}

}  // namespace engine
