#pragma once
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

class FontLibrary;

// A corner of a textured triangle: design-pixel position and texel coordinates (pixels of the
// texture, not normalised).
struct MeshVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// Triangles (three vertices each) drawn with one texture (none: solid colour) and one paint.
struct MeshBatch {
    const Texture* texture = nullptr;
    bool grey = false;
    // Straight-alpha colour, alpha already multiplied by the command's extra alpha.
    Color color = Color::white();
    std::optional<PixelRect> clip;
    std::vector<MeshVertex> vertices;
    // Per triangle: the texel rectangle its samples stay inside (a nine-slice cell, a sprite's
    // atlas rectangle), so filtering never bleeds in neighbouring pixels.
    std::vector<PixelRect> texelBounds;
};

// Turns draw commands into textured triangles; every backend draws the same geometry. Texts are
// laid out with the font library (skipped when it is null or unavailable).
class Tessellator {
public:
    explicit Tessellator(FontLibrary* fonts) : _fonts(fonts) {}

    // Appends the batches of one command to out. Fully transparent or empty commands add nothing.
    void Append(const DrawCommand& command, std::vector<MeshBatch>& out);
    // All commands of list in draw order.
    std::vector<MeshBatch> Build(const DrawList& list);

private:
    void AppendImage(const ImageCommand& command, std::vector<MeshBatch>& out);
    void AppendText(const TextCommand& command, std::vector<MeshBatch>& out);
    FontLibrary* _fonts;
};

}  // namespace engine
