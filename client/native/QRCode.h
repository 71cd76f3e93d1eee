#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace client {

// A QR code symbol (ISO/IEC 18004) as a square of modules; true is a black module.
struct QRCode {
    int width = 0;
    std::vector<bool> modules;  // row-major, width * width

    // True when the module at column x, row y is black; false outside the symbol.
    bool Black(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < width && modules[static_cast<size_t>(y * width + x)];
    }
    // The symbol for text as 8-bit data with medium error correction; none when it does not fit.
    static std::optional<QRCode> Encode(std::string_view text);
    // Side in pixels of ToPixels' picture: (width + 2 * quiet) * scale.
    int PixelSide(int scale, int quiet) const { return (width + 2 * quiet) * scale; }
    // Opaque 0xAARRGGBB pixels, rows top to bottom: black modules of scale x scale pixels on white,
    // with a white border of quiet modules.
    std::vector<uint32_t> ToPixels(int scale, int quiet) const;
};

}  // namespace client
