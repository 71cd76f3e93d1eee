#include "client/native/QRCode.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace client {

std::optional<QRCode> QRCode::Encode(std::string_view text) {
    std::string data(text);
    // The encoder takes a C string and would stop at the first zero byte, leaving a code for only
    // part of the text.
    if (data.find('\0') != std::string::npos) return std::nullopt;
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(data.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code) return std::nullopt;
    QRCode out;
    out.width = code->width;
    out.modules.resize(static_cast<size_t>(code->width) * static_cast<size_t>(code->width));
    // libqrencode keeps a module's colour in the lowest bit of its byte; the other bits are
    // dropped.
    for (size_t i = 0; i < out.modules.size(); ++i) out.modules[i] = (code->data[i] & 1) != 0;
    return out;
}

std::vector<uint32_t> QRCode::ToPixels(int scale, int quiet) const {
    if (scale < 1) scale = 1;
    if (quiet < 0) quiet = 0;
    const int side = PixelSide(scale, quiet);
    std::vector<uint32_t> px(static_cast<size_t>(side) * static_cast<size_t>(side), 0xFFFFFFFFu);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (Black(x / scale - quiet, y / scale - quiet))
                px[static_cast<size_t>(y) * side + x] = 0xFF000000u;
    return px;
}

}  // namespace client
