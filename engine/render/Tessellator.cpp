#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/text/FontLibrary.h"

namespace engine {

namespace {

struct Point {
    float x, y;
};

// Local (unscaled, y down) to design pixels: p -> m * (p - pivotOffset) + position.
struct Xform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool AxisAligned() const { return b == 0.0f && c == 0.0f; }
};

// Chooses the offset so that the pivot point lands on place.position. Rotation is in degrees, and
// positive turns are counter-clockwise on screen: at 90 with scale 1, a=0, b=-1, c=1 and d=0, so
// local (1, 0) turns to (0, -1), which is up.
Xform MakeXform(const DrawPlacement& place, Vector2 size) {
    float rad = place.rotation * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Right angles are exact, so quarter-turned pictures stay on the pixel grid (and are copied).
    float turns = place.rotation / 90.0f;
    if (turns == std::floor(turns) && std::fabs(turns) < 1e6f) {
        static constexpr float COS[4] = {1, 0, -1, 0}, SIN[4] = {0, 1, 0, -1};
        int q = int(std::fmod(turns, 4.0f));
        // fmod keeps the sign, so -90 degrees gives q = -1, which becomes 3 and reads cos 0, sin
        // -1.
        if (q < 0) q += 4;
        cs = COS[q];
        sn = SIN[q];
    }
    Xform x;
    x.a = place.scale.x * cs;
    x.b = -place.scale.x * sn;
    x.c = place.scale.y * sn;
    x.d = place.scale.y * cs;
    float px = place.pivot.x * size.x, py = place.pivot.y * size.y;
    x.tx = place.position.x - (x.a * px + x.c * py);
    x.ty = place.position.y - (x.b * px + x.d * py);
    return x;
}

struct LocalRect {
    float x0, y0, x1, y1;
};

// Collects the triangles of one command into batches.
class Emitter {
public:
    Emitter(std::vector<MeshBatch>& out, const Xform& xf, const Texture* texture, const DrawPaint& paint,
            Color color)
        : _out(out), _xf(xf) {
        MeshBatch batch;
        batch.texture = texture;
        batch.grey = paint.grey;
        batch.color = color;
        if (paint.grey) {
            // Grey mode shows luminance only, so the tint is reduced to its luminance as well.
            float y = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
            batch.color = Color(y, y, y, color.a);
        }
        batch.clip = paint.clip;
        _out.push_back(std::move(batch));
        _index = _out.size() - 1;
    }
    ~Emitter() {
        if (_out[_index].vertices.empty()) _out.erase(_out.begin() + std::ptrdiff_t(_index));
    }
    // A convex polygon of local points whose texels follow the mapping local -> uv.
    void Polygon(const std::vector<Point>& pts, const LocalRect& local, const LocalRect& uv) {
        if (pts.size() < 3) return;
        float w = local.x1 - local.x0, h = local.y1 - local.y0;
        if (w == 0.0f || h == 0.0f) return;
        auto vertex = [&](Point p) {
            Point s = _xf.Apply(p);
            float fu = (p.x - local.x0) / w, fv = (p.y - local.y0) / h;
            return MeshVertex{s.x, s.y, uv.x0 + fu * (uv.x1 - uv.x0), uv.y0 + fv * (uv.y1 - uv.y0)};
        };
        MeshVertex first = vertex(pts[0]);
        auto& v = _out[_index].vertices;
        PixelRect bounds{std::min(uv.x0, uv.x1), std::min(uv.y0, uv.y1), std::fabs(uv.x1 - uv.x0),
                         std::fabs(uv.y1 - uv.y0)};
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            _out[_index].texelBounds.push_back(bounds);
            v.push_back(first);
            v.push_back(vertex(pts[i]));
            v.push_back(vertex(pts[i + 1]));
        }
    }
    void Quad(const LocalRect& local, const LocalRect& uv) {
        if (local.x1 <= local.x0 || local.y1 <= local.y0) return;
        Polygon({{local.x0, local.y0}, {local.x1, local.y0}, {local.x1, local.y1}, {local.x0, local.y1}},
                local, uv);
    }

private:
    std::vector<MeshBatch>& _out;
    Xform _xf;
    size_t _index;
};

// Keeps the part of a convex polygon where nx*x + ny*y >= 0.
std::vector<Point> ClipHalfPlane(const std::vector<Point>& poly, float nx, float ny) {
    std::vector<Point> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        Point p = poly[i], q = poly[(i + 1) % poly.size()];
        float dp = nx * p.x + ny * p.y, dq = nx * q.x + ny * q.y;
        if (dp >= 0.0f) out.push_back(p);
        // The ends lie on different sides of the line, so dp - dq cannot be zero. With dp = 1 and
        // dq = -3, t is 0.25 and the new corner sits a quarter of the way to q.
        if ((dp >= 0.0f) != (dq >= 0.0f)) {
            float t = dp / (dp - dq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
    return out;
}

// Radial fill pieces in the unit square [-1,1]^2 with y up: the sector from angle start sweeping
// sweep radians (positive = counter-clockwise), as convex polygons of at most 90 degrees each.
std::vector<std::vector<Point>> RadialPieces(float start, float sweep) {
    std::vector<std::vector<Point>> pieces;
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    // The small bias stops rounding from adding a fifth piece to a full circle. A sweep of 108
    // degrees is 1.2 quarters, hence two pieces of 54 degrees.
    int steps = int(std::ceil(std::fabs(sweep) / quarter - 1e-6f));
    for (int i = 0; i < steps; ++i) {
        float a = start + sweep * float(i) / float(steps);
        float b = start + sweep * float(i + 1) / float(steps);
        if (b < a) std::swap(a, b);
        std::vector<Point> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Counter-clockwise of direction a, clockwise of direction b.
        square = ClipHalfPlane(square, -std::sin(a), std::cos(a));
        // Both half planes together leave the wedge between a and b. This works only below 180
        // degrees, which the split into quarters ensures.
        square = ClipHalfPlane(square, std::sin(b), -std::cos(b));
        if (square.size() >= 3) pieces.push_back(std::move(square));
    }
    return pieces;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Anything but an image is taken as text; std::get throws if a further command kind is added
// without a branch here.
void Tessellator::Append(const DrawCommand& command, std::vector<MeshBatch>& out) {
    if (const auto* image = std::get_if<ImageCommand>(&command)) {
        AppendImage(*image, out);
    } else {
        AppendText(std::get<TextCommand>(command), out);
    }
}

std::vector<MeshBatch> Tessellator::Build(const DrawList& list) {
    std::vector<MeshBatch> out;
    for (const DrawCommand* c : list.Sorted()) Append(*c, out);
    return out;
}

void Tessellator::AppendImage(const ImageCommand& cmd, std::vector<MeshBatch>& out) {
    const Sprite* sprite = cmd.sprite.get();
    Vector2 size = cmd.place.size;
    if (size.x == 0.0f && size.y == 0.0f && sprite) size = sprite->NativeSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    Color color = cmd.paint.color;
    color.a *= cmd.paint.alpha;
    if (color.a <= 0.0f) return;
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    Emitter emit(out, MakeXform(cmd.place, size), texture, cmd.paint, color);

    LocalRect src{0, 0, 1, 1};
    if (sprite)
        src = {sprite->rect.x, sprite->rect.y, sprite->rect.x + sprite->rect.width,
               sprite->rect.y + sprite->rect.height};
    LocalRect uv = src;
    if (cmd.flipX) std::swap(uv.x0, uv.x1);
    if (cmd.flipY) std::swap(uv.y0, uv.y1);
    const LocalRect whole{0, 0, size.x, size.y};

    switch (cmd.type) {
        case ImageType::Simple:
            emit.Quad(whole, uv);
            break;
        case ImageType::Sliced: {
            SpriteBorder border = sprite ? sprite->border : SpriteBorder{};
            float l = border.left, r = border.right, t = border.top, b = border.bottom;
            if (l + r > size.x && l + r > 0.0f) {
                float k = size.x / (l + r);
                l *= k;
                r *= k;
            }
            if (t + b > size.y && t + b > 0.0f) {
                float k = size.y / (t + b);
                t *= k;
                b *= k;
            }
            const float xs[4] = {0, l, size.x - r, size.x};
            const float ys[4] = {0, t, size.y - b, size.y};
            const float us[4] = {src.x0, src.x0 + border.left, src.x1 - border.right, src.x1};
            const float vs[4] = {src.y0, src.y0 + border.top, src.y1 - border.bottom, src.y1};
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (row == 1 && col == 1 && !cmd.fillCenter) continue;
                    emit.Quad({xs[col], ys[row], xs[col + 1], ys[row + 1]},
                              {us[col], vs[row], us[col + 1], vs[row + 1]});
                }
            }
            break;
        }
        case ImageType::Filled: {
            float amount = Clamp01(cmd.fillAmount);
            if (amount <= 0.0f) break;
            if (cmd.fillMethod == FillMethod::Horizontal) {
                float w = size.x * amount;
                LocalRect part = cmd.fillOrigin == int(FillOrigin::Right)
                                     ? LocalRect{size.x - w, 0, size.x, size.y}
                                     : LocalRect{0, 0, w, size.y};
                std::vector<Point> pts = {
                    {part.x0, part.y0}, {part.x1, part.y0}, {part.x1, part.y1}, {part.x0, part.y1}};
                emit.Polygon(pts, whole, uv);
            } else if (cmd.fillMethod == FillMethod::Vertical) {
                float h = size.y * amount;
                LocalRect part = cmd.fillOrigin == int(FillOrigin::Top)
                                     ? LocalRect{0, 0, size.x, h}
                                     : LocalRect{0, size.y - h, size.x, size.y};
                std::vector<Point> pts = {
                    {part.x0, part.y0}, {part.x1, part.y0}, {part.x1, part.y1}, {part.x0, part.y1}};
                emit.Polygon(pts, whole, uv);
            } else {
                const float pi = std::numbers::pi_v<float>;
                // Direction (y up) of each RadialOrigin: Bottom, Right, Top, Left.
                const float starts[4] = {-pi / 2, 0.0f, pi / 2, pi};
                float start = starts[std::clamp(cmd.fillOrigin, 0, 3)];
                float sweep = amount * 2.0f * pi * (cmd.fillClockwise ? -1.0f : 1.0f);
                for (auto& piece : RadialPieces(start, sweep)) {
                    for (auto& p : piece) p = {(p.x + 1.0f) * 0.5f * size.x, (1.0f - p.y) * 0.5f * size.y};
                    emit.Polygon(piece, whole, uv);
                }
            }
            break;
        }
    }
}

void Tessellator::AppendText(const TextCommand& cmd, std::vector<MeshBatch>& out) {
    if (!_fonts || !_fonts->Available() || cmd.text.empty()) return;
    Color color = cmd.paint.color;
    color.a *= cmd.paint.alpha;
    // The text's own alpha gates the shadow and outline too: at zero neither is drawn.
    if (color.a <= 0.0f) return;
    _fonts->Select(cmd.style.font);
    TextLayoutResult layout = TextLayout::Layout(*_fonts, cmd.text, cmd.style, cmd.place.size);
    Vector2 size = cmd.place.size;
    // Layout has seen the size as given; the pivot uses the measured extent on each axis that was
    // zero or less.
    if (size.x <= 0.0f) size.x = layout.extent.x;
    if (size.y <= 0.0f) size.y = layout.extent.y;
    Xform xf = MakeXform(cmd.place, size);
    // Only unrotated or half-turned text at scale 1 is snapped. A whole-pixel origin plus the
    // rounded glyph positions in pass puts glyph images on the pixel grid.
    const bool snap = xf.AxisAligned() && cmd.place.scale.x == 1.0f && cmd.place.scale.y == 1.0f;
    if (snap) {
        xf.tx = std::round(xf.tx);
        xf.ty = std::round(xf.ty);
    }

    auto pass = [&](Color tint, float dx, float dy, int outline) {
        const Texture* current = nullptr;
        std::unique_ptr<Emitter> emit;
        for (const LaidGlyph& g : layout.glyphs) {
            const GlyphImage& img = _fonts->Glyph(g.face, g.cluster, layout.fontSize, outline);
            if (!img.texture) continue;
            if (img.texture.get() != current || !emit) {
                // The old Emitter must end before the new one starts: if its batch were empty,
                // erasing it later would shift the new batch's index.
                emit.reset();
                current = img.texture.get();
                emit = std::make_unique<Emitter>(out, xf, current, cmd.paint, tint);
            }
            float x = std::round(g.x + img.offsetX) + dx;
            float y = std::round(g.y + layout.ascent - img.ascent) + dy;
            float w = float(img.texture->Width()), h = float(img.texture->Height());
            emit->Quad({x, y, x + w, y + h}, {0, 0, w, h});
        }
    };
    // Later batches paint over earlier ones, so the shadow goes first, then the outline, then the
    // text itself.
    if (cmd.shadowOffset.x != 0.0f || cmd.shadowOffset.y != 0.0f) {
        Color shadow = cmd.shadowColor;
        shadow.a *= cmd.paint.alpha;
        if (shadow.a > 0.0f) pass(shadow, cmd.shadowOffset.x, cmd.shadowOffset.y, 0);
    }
    if (cmd.outlineWidth > 0.0f) {
        Color outline = cmd.outlineColor;
        outline.a *= cmd.paint.alpha;
        // Widths round to whole pixels but stay at least 1, so 0.3 still gives an outline.
        if (outline.a > 0.0f) pass(outline, 0.0f, 0.0f, std::max(1, int(std::lround(cmd.outlineWidth))));
    }
    pass(color, 0.0f, 0.0f, 0);
}

}  // namespace engine
