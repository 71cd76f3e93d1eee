#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// One decoded image held in CPU memory. Immutable after creation; shared by sprites and renderers.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Takes ownership of surface (any format; converted to 32-bit ARGB). Null when surface is null.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
    // Copies width*height straight-alpha 0xAARRGGBB pixels, rows top to bottom.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint32_t* argb, std::string name);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Unique for the process run; renderers key their uploaded copies by it.
    uint64_t Id() const { return _id; }
    // The file or label it was made from, for log lines.
    const std::string& Name() const { return _name; }

    // True when every pixel has alpha 255.
    bool Opaque() const { return _opaque; }
    // Straight-alpha 0xAARRGGBB pixel at x, y (top-left origin); 0 outside the image.
    uint32_t PixelARGB(int x, int y) const;
    // Straight-alpha ARGB8888 surface (what SDL uploads); grey: its luminance variant.
    SDL_Surface* Surface(bool grey = false) const;
    // Premultiplied 0xAARRGGBB pixels, Width() per row, for the software rasteriser; grey: the
    // luminance variant (0.299 R + 0.587 G + 0.114 B), made on first use.
    const uint32_t* Premultiplied(bool grey = false) const;

private:
    Texture() = default;
    void MakeGrey() const;

    int _width = 0;
    int _height = 0;
    bool _opaque = true;
    uint64_t _id = 0;
    std::string _name;
    SDL_Surface* _surface = nullptr;
    std::vector<uint32_t> _premultiplied;
    mutable SDL_Surface* _greySurface = nullptr;
    mutable std::vector<uint32_t> _greyPremultiplied;
};

using TexturePtr = std::shared_ptr<Texture>;

// Image files (SVG, PNG ...) decoded through SDL2_image once per file and shared afterwards.
// Process-wide; main thread only; Reset() empties it.
class TextureCache {
public:
    // The texture of file; null (after a warning) when the file is missing or undecodable.
    // An SVG is rasterised at its own width and height (its native size in design pixels).
    static TexturePtr Load(const std::string& file);
    // Textures held.
    static size_t Size();
    // Files decoded since Reset(); a repeated Load of a held file does not count.
    static size_t DecodeCount();
    // Drops every held texture (those still referenced elsewhere stay alive there).
    static void Reset();
};

}  // namespace engine
