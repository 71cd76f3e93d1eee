#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// Premultiplied pixels of one rasterisation of a texture (its native one or a scaled one).
struct TextureImage {
    int width = 0;
    int height = 0;
    // Texture pixels per native texture pixel (1 for the native rasterisation).
    float scale = 1.0f;
    // True when every pixel has alpha 255.
    bool opaque = true;
    // width * height premultiplied 0xAARRGGBB pixels, rows top to bottom.
    const uint32_t* pixels = nullptr;
};

// One image held in CPU memory as a single premultiplied buffer; shared by sprites and renderers.
// A texture loaded from a file knows its size from the file header and decodes its pixels on
// first use (drawing, pixel access), so pictures never drawn cost no decoding. Immutable as seen
// from outside.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Takes ownership of surface (any format; converted to 32-bit ARGB). Null when surface is null.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
    // Copies width*height straight-alpha 0xAARRGGBB pixels, rows top to bottom.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint32_t* argb, std::string name);
    // A texture of an image file: an SVG with a plain width/height or a PNG is sized from its header
    // and decoded on first use; other files are decoded now. Null when the file cannot be read.
    static std::shared_ptr<Texture> FromFile(const std::string& file);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Unique for the process run; renderers key their uploaded copies by it.
    uint64_t Id() const { return _id; }
    // The file or label it was made from, for log lines.
    const std::string& Name() const { return _name; }
    // True once the native pixels exist (always for textures made from pixels or surfaces).
    bool Decoded() const { return _native != nullptr; }

    // True when every pixel has alpha 255 (decodes).
    bool Opaque() const;
    // Straight-alpha 0xAARRGGBB pixel at x, y (top-left origin), recovered from the premultiplied
    // store: exact where alpha is 255 or 0 (then 0), within 255 / (2 alpha) per channel otherwise;
    // 0 outside the image. Decodes.
    uint32_t PixelARGB(int x, int y) const;
    // A straight-alpha ARGB8888 copy made on the first call and kept; grey: its luminance variant.
    SDL_Surface* Surface(bool grey = false) const;
    // Premultiplied 0xAARRGGBB pixels, Width() per row, for the software rasteriser; grey: the
    // luminance variant (0.299 R + 0.587 G + 0.114 B), made on first use. Decodes.
    const uint32_t* Premultiplied(bool grey = false) const;
    // The native rasterisation (decodes); grey as for Premultiplied.
    TextureImage Native(bool grey = false) const;
    // A rasterisation at scale (0 < scale < 1) for drawing a scaled-down picture at one texel per
    // pixel, when Width() * scale is within 0.01 px of a whole number (false otherwise). Made on
    // first request; the three most recent scales are kept. Only SVG files sized from their header
    // can be re-rasterised: others return false. Valid until the next ScaledImage call.
    bool ScaledImage(float scale, bool grey, TextureImage& out) const;

private:
    struct Image;
    Texture() = default;
    static std::shared_ptr<Texture> Make(int width, int height, std::string name);
    const Image& NativeImage() const;
    void Decode() const;
    const uint32_t* GreyPixels(const Image& image) const;

    int _width = 0;
    int _height = 0;
    uint64_t _id = 0;
    std::string _name;
    // The file decoded on first use; empty when the pixels were given.
    std::string _file;
    // The SVG's own width (0 when not an SVG sized from its header): scaled rasterisations use it.
    float _svgWidth = 0.0f;
    mutable std::unique_ptr<Image> _native;
    mutable std::vector<std::unique_ptr<Image>> _scaled;
    mutable SDL_Surface* _surface = nullptr;
    mutable SDL_Surface* _greySurface = nullptr;
};

using TexturePtr = std::shared_ptr<Texture>;

// Image files (SVG, PNG ...) loaded once per file and shared afterwards; pixels are decoded on
// first use (see Texture::FromFile). One per engine (EngineServices); main thread only; Reset()
// empties the current engine's.
class TextureCache {
public:
    // The texture of file; null (after a warning) when the file is missing or unreadable.
    // An SVG is sized by its own width and height (its native size in design pixels).
    static TexturePtr Load(const std::string& file);
    // Textures held.
    static size_t Size();
    // Files loaded since Reset(); a repeated Load of a held file does not count.
    static size_t DecodeCount();
    // Pixel rasterisations of files (native and scaled) since Reset().
    static size_t RasterCount();
    // Drops every held texture (those still referenced elsewhere stay alive there).
    static void Reset();
};

}  // namespace engine
