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

inline long Round(float v) {
    return long(v >= 0.0f ? v + 0.5f : v - 0.5f);
}

uint32_t ToByte(float v) {
    return uint32_t(Round(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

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
    const __m128i factors = _mm_set_epi16(short(tint.a), short(tint.r), short(tint.g), short(tint.b),
                                          short(tint.a), short(tint.r), short(tint.g), short(tint.b));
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
        if (tint.plain &&
            (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xFFFF)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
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
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _pixels(size_t(_width) * size_t(_height), 0xFF000000u),
      _tessellator(fonts) {}

bool SoftwareRenderer::CoversFrame(const MeshBatch& batch) const {
    const Color& c = batch.color;
    if (batch.clip || c.a < 1.0f || batch.vertices.empty()) return false;
    if (batch.texture && (c.r < 1.0f || c.g < 1.0f || c.b < 1.0f)) return false;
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
    if (x0 > 0.0f || y0 > 0.0f || x1 < float(_width) || y1 < float(_height)) return false;
    // Asked last: it needs the texture's pixels.
    return !batch.texture || batch.texture->Opaque();
}

void SoftwareRenderer::Render(const DrawList& list) {
    bool cleared = false;
    for (const DrawCommand* command : list.Sorted()) {
        _scratch.clear();
        _tessellator.Append(*command, _scratch);
        for (const MeshBatch& batch : _scratch) {
            // A first picture that hides the whole frame makes the clear redundant.
            if (!cleared && !CoversFrame(batch))
                std::fill(_pixels.begin(), _pixels.end(), OpaqueARGB(list.clearColor));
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(_pixels.data()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_ARGB8888);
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
    bool textured;
    const uint32_t* texels;
    int tw;
    bool opaque;
    uint32_t solid;
    TexelBox box;
};

namespace {

#if defined(__SSE2__)
// Lerp of four packed pixels towards b by f (0..255), the same per-channel rounding as Lerp.
inline __m128i Lerp4(__m128i a, __m128i b, __m128i fa, __m128i fb) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), fa),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), fb));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), fa),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fb));
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}
#endif

// out[k] = Lerp(a[k], b[k], f) for n pixels.
void LerpSpan(const uint32_t* a, const uint32_t* b, uint32_t f, uint32_t* out, int n) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i fa = _mm_set1_epi16(short(256 - f)), fb = _mm_set1_epi16(short(f));
    for (; k + 4 <= n; k += 4) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), Lerp4(x, y, fa, fb));
    }
#endif
    for (; k < n; ++k) out[k] = Lerp(a[k], b[k], f);
}

// Bilinear sample whose four texels all lie inside the image (no clamping needed): the same
// rounding as Sample (horizontal pairs first, then vertical).
inline uint32_t SampleInside(const uint32_t* px, int w, int32_t u, int32_t v) {
    const uint32_t* r0 = px + size_t(v >> 16) * size_t(w) + size_t(u >> 16);
    const uint32_t* r1 = r0 + w;
#if defined(__SSE2__)
    __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0));
    __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1));
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_unpacklo_epi64(top, bottom), zero)) == 0xFFFF) return 0;
    const short fx = short((uint32_t(u) >> 8) & 0xFF), fy = short((uint32_t(v) >> 8) & 0xFF);
    // Lanes: left texel's four channels, then the right texel's.
    const __m128i wx =
        _mm_set_epi16(fx, fx, fx, fx, short(256 - fx), short(256 - fx), short(256 - fx), short(256 - fx));
    __m128i t = _mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), wx);
    __m128i b = _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), wx);
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_si128(t, 8)), 8);
    b = _mm_srli_epi16(_mm_add_epi16(b, _mm_srli_si128(b, 8)), 8);
    const __m128i wy =
        _mm_set_epi16(fy, fy, fy, fy, short(256 - fy), short(256 - fy), short(256 - fy), short(256 - fy));
    __m128i m = _mm_mullo_epi16(_mm_unpacklo_epi64(t, b), wy);
    m = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(m, zero)));
#else
    uint32_t c00 = r0[0], c10 = r0[1], c01 = r1[0], c11 = r1[1];
    if ((c00 | c10 | c01 | c11) == 0) return 0;
    uint32_t fx = (uint32_t(u) >> 8) & 0xFF, fy = (uint32_t(v) >> 8) & 0xFF;
    return Lerp(Lerp(c00, c10, fx), Lerp(c01, c11, fx), fy);
#endif
}

// The steps k in [0, n) where lo <= (start + k * step) >> 16 <= hi, as [from, to); empty when none.
void InsideSteps(int64_t start, int64_t step, int lo, int hi, int n, int& from, int& to) {
    const int64_t a = int64_t(lo) << 16, b = (int64_t(hi + 1) << 16) - 1;  // start + k*step in [a, b]
    if (step == 0) {
        bool in = start >= a && start <= b;
        from = 0;
        to = in ? n : 0;
        return;
    }
    // Solve a <= start + k*step <= b for k, rounding inwards.
    auto ceilDiv = [](int64_t p, int64_t q) {
        return p / q + ((p % q != 0) && ((p < 0) == (q < 0)) ? 1 : 0);
    };
    auto floorDiv = [](int64_t p, int64_t q) {
        return p / q - ((p % q != 0) && ((p < 0) != (q < 0)) ? 1 : 0);
    };
    int64_t k0, k1;
    if (step > 0) {
        k0 = ceilDiv(a - start, step);
        k1 = floorDiv(b - start, step);
    } else {
        k0 = ceilDiv(b - start, step);
        k1 = floorDiv(a - start, step);
    }
    k0 = std::max<int64_t>(k0, 0);
    k1 = std::min<int64_t>(k1, n - 1);
    from = int(std::min<int64_t>(k0, n));
    to = k1 >= k0 ? int(k1 + 1) : from;
}

}  // namespace

// Fills pixels [xa, xb) of row py; u, w are the texel coordinates (centres at .5 already
// subtracted) at pixel xa's centre, stepping by dudx, dvdx per pixel.
void SoftwareRenderer::DrawRow(const RowPaint& rp, int py, int xa, int xb, float u, float w, float dudx,
                               float dvdx) {
    const SpanTint& tint = rp.tint;
    const uint32_t* texels = rp.texels;
    const int tw = rp.tw;
    const TexelBox& box = rp.box;
    uint32_t* row = _pixels.data() + size_t(py) * size_t(_width);
    const int n = xb - xa;
    if (_span.size() < size_t(n)) _span.resize(size_t(n));
    uint32_t* span = _span.data();
    if (!rp.textured) {
        if ((rp.solid >> 24) == 255) {
            std::fill(row + xa, row + xb, rp.solid);
        } else {
            // The solid colour is already premultiplied by the tint.
            std::fill(span, span + n, rp.solid);
            BlendSpan(span, row + xa, n, SpanTint{256, 256, 256, 256, true});
        }
        return;
    }
    // Biased by half a filter step so the 1/256 weights round instead of truncating: positions a
    // hair off the pixel grid (float error from the scene transforms) still land on whole texels.
    int32_t ui = Fixed(u) + 128, vi = Fixed(w) + 128;
    const int32_t dui = Fixed(dudx), dvi = Fixed(dvdx);
    if (dvi == 0) {
        // The row reads one pair of texel rows: pick them once.
        int ty0 = vi >> 16;
        uint32_t fy = (uint32_t(vi) >> 8) & 0xFF;
        const uint32_t* r0 = texels + size_t(std::clamp(ty0, box.y0, box.y1)) * size_t(tw);
        const uint32_t* r1 = texels + size_t(std::clamp(ty0 + 1, box.y0, box.y1)) * size_t(tw);
        const uint32_t fx0 = (uint32_t(ui) >> 8) & 0xFF;
        if (dui == 65536 && fx0 == 0) {
            // One texel per pixel, aligned across: the texel row (or the blend of two rows) is the
            // span. Pixels whose texel lies outside the box repeat the edge texel.
            int tx = ui >> 16;
            int inFrom = std::clamp(xa + (box.x0 - tx), xa, xb);
            int inTo = std::clamp(xa + (box.x1 + 1 - tx), inFrom, xb);
            auto texel = [&](int x) { return fy == 0 ? r0[x] : Lerp(r0[x], r1[x], fy); };
            if (inFrom > xa) {
                std::fill(span, span + (inFrom - xa), texel(box.x0));
                BlendSpan(span, row + xa, inFrom - xa, tint);
            }
            const size_t first = size_t(tx + (inFrom - xa));
            if (fy == 0) {
                const uint32_t* src = r0 + first;
                if (tint.plain && rp.opaque)
                    std::copy(src, src + (inTo - inFrom), row + inFrom);
                else
                    BlendSpan(src, row + inFrom, inTo - inFrom, tint);
            } else {
                LerpSpan(r0 + first, r1 + first, fy, span, inTo - inFrom);
                BlendSpan(span, row + inFrom, inTo - inFrom, tint);
            }
            if (xb > inTo) {
                std::fill(span, span + (xb - inTo), texel(box.x1));
                BlendSpan(span, row + inTo, xb - inTo, tint);
            }
            return;
        }
        // Blend the two texel rows once over the columns this span reads, then each pixel
        // only blends horizontally.
        int64_t uEnd = int64_t(ui) + int64_t(dui) * (n - 1);
        int cx0 = std::clamp(int(std::min<int64_t>(ui, uEnd) >> 16), box.x0, box.x1);
        int cx1 = std::clamp(int(std::max<int64_t>(ui, uEnd) >> 16) + 1, box.x0, box.x1);
        if (_rowScratch.size() < size_t(tw) + 1) _rowScratch.resize(size_t(tw) + 1);
        uint32_t* blended = _rowScratch.data();
        if (fy == 0)
            std::copy(r0 + cx0, r0 + cx1 + 1, blended + cx0);
        else
            LerpSpan(r0 + cx0, r1 + cx0, fy, blended + cx0, cx1 - cx0 + 1);
        // Where both neighbours lie inside [cx0, cx1] no clamping is needed; only the rim clamps.
        int from = 0, to = 0;
        InsideSteps(ui, dui, cx0, cx1 - 1, n, from, to);
        if (dui == 65536) {
            // One texel per pixel with a constant horizontal fraction: blend neighbours in bulk.
            const int base = (ui >> 16) + from;
            if (to > from) LerpSpan(blended + base, blended + base + 1, fx0, span + from, to - from);
        } else {
            int32_t uk = ui + dui * from;
            for (int k = from; k < to; ++k, uk += dui) {
                const uint32_t* b = blended + (uk >> 16);
                span[k] = Lerp(b[0], b[1], (uint32_t(uk) >> 8) & 0xFF);
            }
        }
        auto rim = [&](int k) {
            int32_t uk = ui + dui * k;
            int x0 = uk >> 16;
            int x1 = std::clamp(x0 + 1, cx0, cx1);
            x0 = std::clamp(x0, cx0, cx1);
            return Lerp(blended[x0], blended[x1], (uint32_t(uk) >> 8) & 0xFF);
        };
        for (int k = 0; k < from; ++k) span[k] = rim(k);
        for (int k = std::max(from, to); k < n; ++k) span[k] = rim(k);
        BlendSpan(span, row + xa, n, tint);
        return;
    }
    if ((dui & 0xFFFF) == 0 && (dvi & 0xFFFF) == 0 && (ui & 0xFF00) == 0 && (vi & 0xFF00) == 0) {
        // Whole-texel steps from a texel centre (quarter turns at scale 1): no filtering. Inside
        // the box the texel pointer just steps; the rim clamps.
        int fromU = 0, toU = 0, fromV = 0, toV = 0;
        InsideSteps(ui, dui, box.x0, box.x1, n, fromU, toU);
        InsideSteps(vi, dvi, box.y0, box.y1, n, fromV, toV);
        const int from = std::max(fromU, fromV), to = std::max(from, std::min(toU, toV));
        auto clamped = [&](int k) {
            int x = std::clamp((ui + dui * k) >> 16, box.x0, box.x1),
                y = std::clamp((vi + dvi * k) >> 16, box.y0, box.y1);
            return texels[size_t(y) * size_t(tw) + size_t(x)];
        };
        for (int k = 0; k < from; ++k) span[k] = clamped(k);
        if (to > from) {
            const ptrdiff_t step = ptrdiff_t(dvi >> 16) * tw + (dui >> 16);
            ptrdiff_t at = ptrdiff_t((vi + dvi * from) >> 16) * tw + ((ui + dui * from) >> 16);
            for (int k = from; k < to; ++k, at += step) span[k] = texels[at];
        }
        for (int k = to; k < n; ++k) span[k] = clamped(k);
        BlendSpan(span, row + xa, n, tint);
        return;
    }
    // Pixels whose four texels lie inside the box need no clamping; only the rim does.
    int fromU = 0, toU = 0, fromV = 0, toV = 0;
    InsideSteps(ui, dui, box.x0, box.x1 - 1, n, fromU, toU);
    InsideSteps(vi, dvi, box.y0, box.y1 - 1, n, fromV, toV);
    const int from = std::max(fromU, fromV), to = std::max(from, std::min(toU, toV));
    for (int k = 0; k < from; ++k) span[k] = Sample(texels, tw, box, ui + dui * k, vi + dvi * k);
    {
        int32_t uk = ui + dui * from, vk = vi + dvi * from;
        for (int k = from; k < to; ++k, uk += dui, vk += dvi) span[k] = SampleInside(texels, tw, uk, vk);
    }
    for (int k = to; k < n; ++k) span[k] = Sample(texels, tw, box, ui + dui * k, vi + dvi * k);
    BlendSpan(span, row + xa, n, tint);
}

// Two triangles (a, b, c), (a, c, d) that make an axis-aligned rectangle with axis-aligned texels
// are drawn row by row without edge tests. Same pixel ownership as the triangle path: left and top
// edges inclusive, right and bottom exclusive.
bool SoftwareRenderer::DrawIfRectangle(const RowPaint& rp, const MeshVertex* t, int clipX0, int clipY0,
                                       int clipX1, int clipY1) {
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
    const int xa = std::max(clipX0, int(std::ceil(xmin - 0.5f))),
              xb = std::min(clipX1, int(std::ceil(xmax - 0.5f)));
    const int y0 = std::max(clipY0, int(std::ceil(ymin - 0.5f))),
              y1 = std::min(clipY1, int(std::ceil(ymax - 0.5f)));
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
    const int tw = tex ? tex->Width() : 0, th = tex ? tex->Height() : 0;
    // The native pixels are fetched only when a triangle needs them (a scaled-down picture may be
    // drawn from a rasterisation at its own scale instead).
    TextureImage native;
    auto nativeImage = [&]() -> const TextureImage& {
        if (!native.pixels) native = tex->Native(batch.grey);
        return native;
    };
    uint32_t solid = 0;
    if (!tex) {
        float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f),
              b = std::clamp(c.b, 0.0f, 1.0f);
        if (batch.grey) r = g = b = 0.299f * r + 0.587f * g + 0.114f * b;
        solid = (ToByte(ca) << 24) | (ToByte(r * ca) << 16) | (ToByte(g * ca) << 8) | ToByte(b * ca);
    }

    const auto& v = batch.vertices;
    MeshVertex scaled[6];
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const MeshVertex* t = &v[i];
        Vec p[3] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
        float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (!(std::fabs(area) > 1e-8f)) continue;
        // Texel coordinates as planes over the screen.
        float ex1 = p[1].x - p[0].x, ex2 = p[2].x - p[0].x, ey1 = p[1].y - p[0].y, ey2 = p[2].y - p[0].y;
        auto planes = [&](const MeshVertex* q, float& dudx, float& dudy, float& dvdx, float& dvdy) {
            float du1 = q[1].u - q[0].u, du2 = q[2].u - q[0].u;
            float dv1 = q[1].v - q[0].v, dv2 = q[2].v - q[0].v;
            dudx = (du1 * ey2 - du2 * ey1) / area;
            dudy = (du2 * ex1 - du1 * ex2) / area;
            dvdx = (dv1 * ey2 - dv2 * ey1) / area;
            dvdy = (dv2 * ex1 - dv1 * ex2) / area;
        };
        float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
        planes(t, dudx, dudy, dvdx, dvdy);

        RowPaint rp{tint, tex != nullptr, nullptr, 0, false, solid, {0, 0, 0, 0}};
        const PixelRect* bounds =
            tex && i / 3 < batch.texelBounds.size() ? &batch.texelBounds[i / 3] : nullptr;
        if (tex) {
            // A whole picture scaled down evenly (any rotation) is drawn from a rasterisation at
            // that scale: one texel per pixel, so aligned pictures are copied, not filtered.
            const float lenX = std::hypot(dudx, dvdx), lenY = std::hypot(dudy, dvdy);
            const bool whole = !bounds || (bounds->x == 0.0f && bounds->y == 0.0f &&
                                           bounds->width == float(tw) && bounds->height == float(th));
            TextureImage image;
            if (whole && lenX > 1.001f && std::fabs(lenX - lenY) <= 1e-3f * lenX &&
                std::fabs(dudx * dudy + dvdx * dvdy) <= 1e-3f * lenX * lenY &&
                tex->ScaledImage(1.0f / lenX, batch.grey, image)) {
                const size_t count = std::min<size_t>(6, v.size() - i);
                for (size_t k = 0; k < count; ++k)
                    scaled[k] = {t[k].x, t[k].y, t[k].u * image.scale, t[k].v * image.scale};
                t = scaled;
                planes(t, dudx, dudy, dvdx, dvdy);
                rp.texels = image.pixels;
                rp.tw = image.width;
                rp.opaque = image.opaque;
                rp.box = {0, 0, image.width - 1, image.height - 1};
            } else {
                const TextureImage& img = nativeImage();
                rp.texels = img.pixels;
                rp.tw = img.width;
                rp.opaque = img.opaque;
                rp.box = {0, 0, tw - 1, th - 1};
                if (bounds) {
                    rp.box.x0 = std::clamp(int(std::floor(bounds->x)), 0, tw - 1);
                    rp.box.y0 = std::clamp(int(std::floor(bounds->y)), 0, th - 1);
                    rp.box.x1 = std::clamp(int(std::ceil(bounds->x + bounds->width)) - 1, rp.box.x0, tw - 1);
                    rp.box.y1 = std::clamp(int(std::ceil(bounds->y + bounds->height)) - 1, rp.box.y0, th - 1);
                }
            }
        }
        if (i + 5 < v.size() && DrawIfRectangle(rp, t, clipX0, clipY0, clipX1, clipY1)) {
            i += 3;  // the second triangle of the rectangle is drawn too
            continue;
        }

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
                Vec s = a, q = b;
                if (s.y > q.y || (s.y == q.y && s.x > q.x)) std::swap(s, q);
                float x = s.x + (yc - s.y) * (q.x - s.x) / (q.y - s.y);
                if (sign * dy < 0.0f)
                    lo = std::max(lo, x);
                else
                    hi = std::min(hi, x);
            }
            if (empty) continue;
            int xa = std::max(clipX0, int(std::ceil(lo - 0.5f)));
            int xb = std::min(clipX1, int(std::ceil(hi - 0.5f)));
            if (xa >= xb) continue;
            float xc = float(xa) + 0.5f;
            float u = t[0].u + dudx * (xc - p[0].x) + dudy * (yc - p[0].y) - 0.5f;
            float w = t[0].v + dvdx * (xc - p[0].x) + dvdy * (yc - p[0].y) - 0.5f;
            DrawRow(rp, py, xa, xb, u, w, dudx, dvdx);
        }
    }
}

}  // namespace engine
