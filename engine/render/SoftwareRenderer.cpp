#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {

inline long Round(float v) { return long(v >= 0.0f ? v + 0.5f : v - 0.5f); }

uint32_t ToByte(float v) { return uint32_t(Round(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

uint32_t OpaqueARGB(Color c) {
    return 0xFF000000u | (ToByte(c.r) << 16) | (ToByte(c.g) << 8) | ToByte(c.b);
}

// Bilinear sample of premultiplied texels at 16.16 fixed-point texel coordinates (centres at .5
// already subtracted), clamped to the image.
// Per-channel blend of two packed pixels, f in 0..255 towards b.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    uint32_t rb = ((a & 0x00FF00FFu) * (256 - f) + (b & 0x00FF00FFu) * f) >> 8;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - f) + ((b >> 8) & 0x00FF00FFu) * f) >> 8;
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// Texel indices a triangle may read: [x0, x1] x [y0, y1].
struct TexelBox {
    int x0, y0, x1, y1;
};

inline uint32_t Sample(const uint32_t* px, int w, const TexelBox& box, int32_t u, int32_t v) {
    int x0 = u >> 16, y0 = v >> 16;
    uint32_t fx = (uint32_t(u) >> 8) & 0xFF, fy = (uint32_t(v) >> 8) & 0xFF;
    int x1 = x0 + 1, y1 = y0 + 1;
    x0 = std::clamp(x0, box.x0, box.x1);
    x1 = std::clamp(x1, box.x0, box.x1);
    y0 = std::clamp(y0, box.y0, box.y1);
    y1 = std::clamp(y1, box.y0, box.y1);
    const uint32_t* r0 = px + size_t(y0) * size_t(w);
    const uint32_t* r1 = px + size_t(y1) * size_t(w);
    uint32_t c00 = r0[x0], c10 = r0[x1], c01 = r1[x0], c11 = r1[x1];
    if ((c00 | c10 | c01 | c11) == 0) return 0;
    return Lerp(Lerp(c00, c10, fx), Lerp(c01, c11, fx), fy);
}

// Premultiplied source over an opaque destination (channels never exceed 255 because each source
// channel is at most its alpha).
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t a = src >> 24;
    if (a == 255) return src;
    if (src == 0) return dst;
    uint32_t k = 255 - a;
    uint32_t rb = (dst & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((dst >> 8) & 0xFFu) * k + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | (rb + (src & 0x00FF00FFu)) | ((g + ((src >> 8) & 0xFFu)) << 8);
}

// Multiplies a premultiplied pixel by a premultiplied tint given as 0..256 factors.
inline uint32_t Tint(uint32_t p, uint32_t ta, uint32_t tr, uint32_t tg, uint32_t tb) {
    uint32_t a = ((p >> 24) * ta) >> 8;
    uint32_t r = (((p >> 16) & 0xFF) * tr) >> 8;
    uint32_t g = (((p >> 8) & 0xFF) * tg) >> 8;
    uint32_t b = ((p & 0xFF) * tb) >> 8;
    return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
}

struct Vec {
    float x, y;
};

// A premultiplied tint as 0..256 factors per channel; plain is the identity.
struct SpanTint {
    uint32_t a, r, g, b;
    bool plain;
};

// 16.16 fixed point, rounded to nearest.
inline int32_t Fixed(float v) {
    float f = v * 65536.0f;
    return int32_t(f >= 0.0f ? f + 0.5f : f - 0.5f);
}

// dst = src * tint over dst for n pixels (premultiplied source, opaque destination).
void BlendSpan(const uint32_t* src, uint32_t* dst, int n, const SpanTint& tint) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    // Lanes per pixel in memory order: b, g, r, a.
    const __m128i factors = _mm_set_epi16(short(tint.a), short(tint.r), short(tint.g), short(tint.b), short(tint.a),
                                          short(tint.r), short(tint.g), short(tint.b));
    auto half = [&](__m128i s16, __m128i d16) {
        if (!tint.plain) s16 = _mm_srli_epi16(_mm_mullo_epi16(s16, factors), 8);
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)), c128);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        return _mm_add_epi16(t, s16);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        if (tint.plain && (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xFFFF)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
    }
#endif
    for (; i < n; ++i) {
        uint32_t s = src[i];
        if (!tint.plain && s) s = Tint(s, tint.a, tint.r, tint.g, tint.b);
        dst[i] = Over(s, dst[i]);
    }
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(FontLibrary* fonts, int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)),
      _pixels(size_t(_width) * size_t(_height), 0xFF000000u), _tessellator(fonts) {}

bool SoftwareRenderer::CoversFrame(const MeshBatch& batch) const {
    const Color& c = batch.color;
    if (batch.clip || c.a < 1.0f || batch.vertices.empty()) return false;
    if (batch.texture && (!batch.texture->Opaque() || c.r < 1.0f || c.g < 1.0f || c.b < 1.0f)) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& v : batch.vertices) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    // An axis-aligned rectangle: every corner sits on the bounding box's corners.
    for (const auto& v : batch.vertices) {
        if ((v.x != x0 && v.x != x1) || (v.y != y0 && v.y != y1)) return false;
    }
    return x0 <= 0.0f && y0 <= 0.0f && x1 >= float(_width) && y1 >= float(_height);
}

void SoftwareRenderer::Render(const DrawList& list) {
    bool cleared = false;
    for (const DrawCommand* command : list.Sorted()) {
        _scratch.clear();
        _tessellator.Append(*command, _scratch);
        for (const MeshBatch& batch : _scratch) {
            // A first picture that hides the whole frame makes the clear redundant.
            if (!cleared && !CoversFrame(batch)) std::fill(_pixels.begin(), _pixels.end(), OpaqueARGB(list.clearColor));
            cleared = true;
            DrawBatch(batch);
        }
    }
    if (!cleared) std::fill(_pixels.begin(), _pixels.end(), OpaqueARGB(list.clearColor));
}

uint32_t SoftwareRenderer::PixelARGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _pixels[size_t(y) * size_t(_width) + size_t(x)];
}

bool SoftwareRenderer::SavePng(const std::string& file) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(_pixels.data()), _width,
                                                              _height, 32, _width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("screenshot: cannot wrap the frame: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Log::Error("screenshot: cannot write " + file + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

struct SoftwareRenderer::RowPaint {
    SpanTint tint;
    const Texture* texture;
    const uint32_t* texels;
    int tw;
    bool opaque;
    uint32_t solid;
    TexelBox box;
};

// Fills pixels [xa, xb) of row py; u, w are the texel coordinates (centres at .5 already
// subtracted) at pixel xa's centre, stepping by dudx, dvdx per pixel.
void SoftwareRenderer::DrawRow(const RowPaint& rp, int py, int xa, int xb, float u, float w, float dudx, float dvdx) {
    const SpanTint& tint = rp.tint;
    const Texture* tex = rp.texture;
    const uint32_t* texels = rp.texels;
    const int tw = rp.tw;
    const bool opaque = rp.opaque;
    const uint32_t solid = rp.solid;
    const TexelBox& box = rp.box;
    uint32_t* row = _pixels.data() + size_t(py) * size_t(_width);
    const int n = xb - xa;
    if (_span.size() < size_t(n)) _span.resize(size_t(n));
    uint32_t* span = _span.data();
    if (!tex) {
        if ((solid >> 24) == 255) {
            std::fill(row + xa, row + xb, solid);
        } else {
            // The solid colour is already premultiplied by the tint.
            std::fill(span, span + n, solid);
            BlendSpan(span, row + xa, n, SpanTint{256, 256, 256, 256, true});
        }
        return;
    }
    int32_t ui = Fixed(u), vi = Fixed(w);
    const int32_t dui = Fixed(dudx), dvi = Fixed(dvdx);
    if (dvi == 0) {
        // The row reads one pair of texel rows: pick them once.
        int ty0 = vi >> 16;
        uint32_t fy = (uint32_t(vi) >> 8) & 0xFF;
        const uint32_t* r0 = texels + size_t(std::clamp(ty0, box.y0, box.y1)) * size_t(tw);
        const uint32_t* r1 = texels + size_t(std::clamp(ty0 + 1, box.y0, box.y1)) * size_t(tw);
        if (dui == 65536 && ((uint32_t(ui) >> 8) & 0xFF) == 0 && fy == 0) {
            // One texel per pixel, aligned: the texel row itself is the span. Pixels whose
            // texel lies outside the box repeat the edge texel.
            int tx = (ui + 128) >> 16;
            int inFrom = std::clamp(xa + (box.x0 - tx), xa, xb);
            int inTo = std::clamp(xa + (box.x1 + 1 - tx), inFrom, xb);
            if (inFrom > xa) {
                std::fill(span, span + (inFrom - xa), r0[box.x0]);
                BlendSpan(span, row + xa, inFrom - xa, tint);
            }
            const uint32_t* src = r0 + (tx + (inFrom - xa));
            if (tint.plain && opaque) std::copy(src, src + (inTo - inFrom), row + inFrom);
            else BlendSpan(src, row + inFrom, inTo - inFrom, tint);
            if (xb > inTo) {
                std::fill(span, span + (xb - inTo), r0[box.x1]);
                BlendSpan(span, row + inTo, xb - inTo, tint);
            }
            return;
        }
        // Blend the two texel rows once over the columns this span reads, then each pixel
        // only blends horizontally.
        int64_t uEnd = int64_t(ui) + int64_t(dui) * (n - 1);
        int cx0 = std::clamp(int(std::min<int64_t>(ui, uEnd) >> 16), box.x0, box.x1);
        int cx1 = std::clamp(int(std::max<int64_t>(ui, uEnd) >> 16) + 1, box.x0, box.x1);
        if (_rowScratch.size() < size_t(tw)) _rowScratch.resize(size_t(tw));
        uint32_t* blended = _rowScratch.data();
        for (int x = cx0; x <= cx1; ++x) blended[x] = Lerp(r0[x], r1[x], fy);
        for (int k = 0; k < n; ++k, ui += dui) {
            int x0 = ui >> 16;
            uint32_t fx = (uint32_t(ui) >> 8) & 0xFF;
            int x1 = std::clamp(x0 + 1, cx0, cx1);
            x0 = std::clamp(x0, cx0, cx1);
            span[k] = Lerp(blended[x0], blended[x1], fx);
        }
    } else {
        for (int k = 0; k < n; ++k, ui += dui, vi += dvi) span[k] = Sample(texels, tw, box, ui, vi);
    }
    BlendSpan(span, row + xa, n, tint);
}

// Two triangles (a, b, c), (a, c, d) that make an axis-aligned rectangle with axis-aligned texels
// are drawn row by row without edge tests. Same pixel ownership as the triangle path: left and top
// edges inclusive, right and bottom exclusive.
bool SoftwareRenderer::DrawIfRectangle(const RowPaint& rp, const MeshVertex* t, int clipX0, int clipY0, int clipX1,
                                       int clipY1) {
    const MeshVertex &a = t[0], &b = t[1], &c = t[2], &d = t[5];
    if (t[3].x != a.x || t[3].y != a.y || t[4].x != c.x || t[4].y != c.y) return false;
    if (t[3].u != a.u || t[3].v != a.v || t[4].u != c.u || t[4].v != c.v) return false;
    // a-b horizontal, b-c vertical, c-d horizontal, d-a vertical (the order the tessellator emits).
    if (a.y != b.y || b.x != c.x || c.y != d.y || d.x != a.x) return false;
    if (a.v != b.v || b.u != c.u || c.v != d.v || d.u != a.u) return false;
    if (a.x == b.x || a.y == d.y) return true;  // no area: nothing to draw
    const float dudx = (b.u - a.u) / (b.x - a.x), dvdy = (d.v - a.v) / (d.y - a.y);
    const float xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
    const float ymin = std::min(a.y, d.y), ymax = std::max(a.y, d.y);
    const int xa = std::max(clipX0, int(std::ceil(xmin - 0.5f))), xb = std::min(clipX1, int(std::ceil(xmax - 0.5f)));
    const int y0 = std::max(clipY0, int(std::ceil(ymin - 0.5f))), y1 = std::min(clipY1, int(std::ceil(ymax - 0.5f)));
    if (xa >= xb) return true;
    const float u = a.u + dudx * (float(xa) + 0.5f - a.x) - 0.5f;
    for (int py = y0; py < y1; ++py) {
        float w = a.v + dvdy * (float(py) + 0.5f - a.y) - 0.5f;
        DrawRow(rp, py, xa, xb, u, w, dudx, 0.0f);
    }
    return true;
}

void SoftwareRenderer::DrawBatch(const MeshBatch& batch) {
    float cx0 = 0, cy0 = 0, cx1 = float(_width), cy1 = float(_height);
    if (batch.clip) {
        cx0 = std::max(cx0, batch.clip->x);
        cy0 = std::max(cy0, batch.clip->y);
        cx1 = std::min(cx1, batch.clip->x + batch.clip->width);
        cy1 = std::min(cy1, batch.clip->y + batch.clip->height);
        if (cx1 <= cx0 || cy1 <= cy0) return;
    }
    // Pixel range whose centres fall inside the clip.
    const int clipX0 = int(std::ceil(cx0 - 0.5f)), clipX1 = int(std::ceil(cx1 - 0.5f));
    const int clipY0 = int(std::ceil(cy0 - 0.5f)), clipY1 = int(std::ceil(cy1 - 0.5f));

    const Color c = batch.color;
    const float ca = std::clamp(c.a, 0.0f, 1.0f);
    const uint32_t ta = uint32_t(Round(ca * 256.0f));
    const uint32_t tr = uint32_t(Round(std::clamp(c.r, 0.0f, 1.0f) * ca * 256.0f));
    const uint32_t tg = uint32_t(Round(std::clamp(c.g, 0.0f, 1.0f) * ca * 256.0f));
    const uint32_t tb = uint32_t(Round(std::clamp(c.b, 0.0f, 1.0f) * ca * 256.0f));
    if (ta == 0) return;
    const SpanTint tint{ta, tr, tg, tb, ta == 256 && tr == 256 && tg == 256 && tb == 256};

    const Texture* tex = batch.texture;
    const uint32_t* texels = tex ? tex->Premultiplied(batch.grey) : nullptr;
    const int tw = tex ? tex->Width() : 0, th = tex ? tex->Height() : 0;
    const bool opaque = tex && tex->Opaque();
    uint32_t solid = 0;
    if (!tex) {
        float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f), b = std::clamp(c.b, 0.0f, 1.0f);
        if (batch.grey) r = g = b = 0.299f * r + 0.587f * g + 0.114f * b;
        solid = (ToByte(ca) << 24) | (ToByte(r * ca) << 16) | (ToByte(g * ca) << 8) | ToByte(b * ca);
    }

    const auto& v = batch.vertices;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec p[3] = {{v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}, {v[i + 2].x, v[i + 2].y}};
        float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (!(std::fabs(area) > 1e-8f)) continue;
        TexelBox box{0, 0, tw - 1, th - 1};
        if (tex && i / 3 < batch.texelBounds.size()) {
            const PixelRect& b = batch.texelBounds[i / 3];
            box.x0 = std::clamp(int(std::floor(b.x)), 0, tw - 1);
            box.y0 = std::clamp(int(std::floor(b.y)), 0, th - 1);
            box.x1 = std::clamp(int(std::ceil(b.x + b.width)) - 1, box.x0, tw - 1);
            box.y1 = std::clamp(int(std::ceil(b.y + b.height)) - 1, box.y0, th - 1);
        }
        const RowPaint rp{tint, tex, texels, tw, opaque, solid, box};
        if (i + 5 < v.size() && DrawIfRectangle(rp, &v[i], clipX0, clipY0, clipX1, clipY1)) {
            i += 3;  // the second triangle of the rectangle is drawn too
            continue;
        }
        // Texel coordinates as planes over the screen.
        float du1 = v[i + 1].u - v[i].u, du2 = v[i + 2].u - v[i].u;
        float dv1 = v[i + 1].v - v[i].v, dv2 = v[i + 2].v - v[i].v;
        float ex1 = p[1].x - p[0].x, ex2 = p[2].x - p[0].x, ey1 = p[1].y - p[0].y, ey2 = p[2].y - p[0].y;
        float dudx = (du1 * ey2 - du2 * ey1) / area, dudy = (du2 * ex1 - du1 * ex2) / area;
        float dvdx = (dv1 * ey2 - dv2 * ey1) / area, dvdy = (dv2 * ex1 - dv1 * ex2) / area;

        float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
        int y0 = std::max(clipY0, int(std::ceil(minY - 0.5f)));
        int y1 = std::min(clipY1, int(std::ceil(maxY - 0.5f)));
        const float sign = area > 0 ? 1.0f : -1.0f;
        for (int py = y0; py < y1; ++py) {
            const float yc = float(py) + 0.5f;
            float lo = -1e30f, hi = 1e30f;
            bool empty = false;
            for (int e = 0; e < 3 && !empty; ++e) {
                Vec a = p[e], b = p[(e + 1) % 3];
                // Inside lies where sign * ((b.x-a.x)(y-a.y) - (b.y-a.y)(x-a.x)) >= 0.
                float dy = b.y - a.y;
                if (dy == 0.0f) {
                    float side = sign * (b.x - a.x) * (yc - a.y);
                    // A horizontal edge owns its row only when the triangle lies below it.
                    if (side < 0.0f || (side == 0.0f && sign * (b.x - a.x) <= 0.0f)) empty = true;
                    continue;
                }
                // x where the edge crosses the row, computed from canonically ordered endpoints so
                // two triangles sharing the edge get the same value.
                Vec s = a, t = b;
                if (s.y > t.y || (s.y == t.y && s.x > t.x)) std::swap(s, t);
                float x = s.x + (yc - s.y) * (t.x - s.x) / (t.y - s.y);
                if (sign * dy < 0.0f) lo = std::max(lo, x);
                else hi = std::min(hi, x);
            }
            if (empty) continue;
            int xa = std::max(clipX0, int(std::ceil(lo - 0.5f)));
            int xb = std::min(clipX1, int(std::ceil(hi - 0.5f)));
            if (xa >= xb) continue;
            float xc = float(xa) + 0.5f;
            float u = v[i].u + dudx * (xc - p[0].x) + dudy * (yc - p[0].y) - 0.5f;
            float w = v[i].v + dvdx * (xc - p[0].x) + dvdy * (yc - p[0].y) - 0.5f;
            DrawRow(rp, py, xa, xb, u, w, dudx, dvdx);
        }
    }
}

}  // namespace engine
