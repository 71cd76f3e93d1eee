#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class FieldBinder;
}

namespace client {

// Shows a text as a QR code on the engine::Image of its object (black modules on white).
class QRCodeImage : public engine::Component {
public:
    // Pixels per module of the generated picture.
    int scale = 8;
    // White border, in modules.
    int quiet = 4;

    // Template fields "scale" and "quiet".
    void DeclareFields(engine::FieldBinder& b);
    // Encodes text and puts the picture on the Image; false (sprite cleared, error logged) when
    // the text does not fit a QR code or there is no Image.
    bool Show(const std::string& text);
    // The text shown now ("" when none).
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

}  // namespace client
