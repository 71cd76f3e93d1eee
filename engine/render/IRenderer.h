#pragma once
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

// Draws frames of design-pixel draw commands. Implementations: SdlRenderer (a window),
// SoftwareRenderer (offscreen, headless screenshots), NullRenderer (records frames for tests).
class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Draws list as one complete frame: the clear colour, then the commands in draw order.
    virtual void Render(const DrawList& list) = 0;
    // The frame size in design pixels (1080x1920 unless made otherwise).
    virtual Vector2 DesignSize() const = 0;
    // Short backend name for log lines ("sdl:opengl", "software", "null").
    virtual std::string Name() const = 0;
};

// The portrait design resolution every frame is laid out in.
inline constexpr int DESIGN_WIDTH = 1080;
inline constexpr int DESIGN_HEIGHT = 1920;

}  // namespace engine
