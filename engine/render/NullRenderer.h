#pragma once
#include <vector>

#include "engine/render/IRenderer.h"

namespace engine {

// Draws nothing; keeps a copy of every frame's commands for tests and the automation driver.
class NullRenderer : public IRenderer {
public:
    void Render(const DrawList& list) override { _frames.push_back(list); }
    Vector2 DesignSize() const override { return {float(DESIGN_WIDTH), float(DESIGN_HEIGHT)}; }
    std::string Name() const override { return "null"; }

    // Every frame rendered since construction or Clear(), oldest first.
    const std::vector<DrawList>& Frames() const { return _frames; }
    // The last frame; an empty list before any.
    const DrawList& LastFrame() const {
        static const DrawList empty;
        return _frames.empty() ? empty : _frames.back();
    }
    void Clear() { _frames.clear(); }

private:
    std::vector<DrawList> _frames;
};

}  // namespace engine
