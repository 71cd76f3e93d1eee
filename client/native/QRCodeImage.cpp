#include "client/native/QRCodeImage.h"

#include "client/native/QRCode.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Image.h"

namespace client {

void QRCodeImage::DeclareFields(engine::FieldBinder& b) {
    b.Value("scale", scale);
    b.Value("quiet", quiet);
}

bool QRCodeImage::Show(const std::string& text) {
    auto* image = GetComponent<engine::Image>();
    if (image == nullptr) {
        engine::Log::Error("[QRCodeImage] no Image to show the code on");
        return false;
    }
    auto code = QRCode::Encode(text);
    if (!code) {
        image->sprite = nullptr;
        _text.clear();
        engine::Log::Error("[QRCodeImage] text does not fit a QR code");
        return false;
    }
    const int side = code->PixelSide(scale, quiet);
    std::vector<uint32_t> px = code->ToPixels(scale, quiet);
    image->sprite =
        engine::Sprite::FromTexture(engine::Texture::FromPixels(side, side, px.data(), "QRCode"), "QRCode");
    _text = text;
    return true;
}

}  // namespace client
