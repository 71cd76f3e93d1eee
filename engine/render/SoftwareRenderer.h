#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Tessellator.h"

namespace engine {

// Renders frames on the CPU into an offscreen 32-bit image (default 1080x1920): bilinear sampling,
// premultiplied source-over blending. Needs no window; the headless screenshot path.
class SoftwareRenderer : public IRenderer {
public:
    // fonts may be null (texts are then skipped).
    explicit SoftwareRenderer(FontLibrary* fonts, int width = DESIGN_WIDTH, int height = DESIGN_HEIGHT);

    void Render(const DrawList& list) override;
    Vector2 DesignSize() const override { return {float(_width), float(_height)}; }
    std::string Name() const override { return "software"; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Opaque 0xFFRRGGBB pixel of the last frame at x, y; 0 outside.
    uint32_t PixelARGB(int x, int y) const;
    // The last frame's pixels, Width() per row.
    const std::vector<uint32_t>& Pixels() const { return _pixels; }
    // Writes the last frame as a PNG; false (after logging) when the file cannot be written.
    bool SavePng(const std::string& file) const;

    // Draws prepared triangles onto the current frame (Render calls it; exposed for tests).
    void DrawBatch(const MeshBatch& batch);

private:
    struct RowPaint;
    bool CoversFrame(const MeshBatch& batch) const;
    void DrawRow(const RowPaint& rp, int py, int xa, int xb, float u, float w, float dudx, float dvdx);
    bool DrawIfRectangle(const RowPaint& rp, const MeshVertex* t, int clipX0, int clipY0, int clipX1,
                         int clipY1);
    int _width;
    int _height;
    std::vector<uint32_t> _pixels;
    Tessellator _tessellator;
    std::vector<MeshBatch> _scratch;
    std::vector<uint32_t> _rowScratch;
    std::vector<uint32_t> _span;
};

}  // namespace engine
