#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t BREAK = U'\n';
// Layout tolerance: sub-pixel overshoot from float sums must not wrap or truncate.
constexpr float EPS = 0.01f;

bool IsBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

struct Cluster {
    std::string utf8;
    char32_t base = 0;
};

// Splits text into clusters; every explicit line break ("\r\n", "\r", "\n") becomes one BREAK.
std::vector<Cluster> Clusters(std::string_view text) {
    std::u32string cps = TextLayout::DecodeUtf8(text);
    std::vector<Cluster> out;
    out.reserve(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t cp = cps[i];
        if (cp == U'\r' || cp == U'\n') {
            // Consumes the second half of "\r\n", which would otherwise add an empty line.
            if (cp == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n') ++i;
            out.push_back({{}, BREAK});
            continue;
        }
        // A mark at the start of the text or right after a line break has no character to join, so
        // it becomes a cluster of its own. Joined to a BREAK it would vanish, since Flow emits no
        // glyph for breaks.
        if (TextLayout::IsCombining(cp) && !out.empty() && out.back().base != BREAK) {
            TextLayout::AppendUtf8(out.back().utf8, cp);
            continue;
        }
        Cluster c;
        c.base = cp;
        TextLayout::AppendUtf8(c.utf8, cp);
        out.push_back(std::move(c));
    }
    return out;
}

struct Laid {
    TextLayoutResult result;
    float height = 0.0f;
    // A line broke inside a word (no blank or CJK break point on it fitted the width).
    bool brokeWord = false;
};

// Lays out at one size; lines are left-aligned at their tops, no truncation or alignment yet.
Laid Flow(IGlyphMetrics& metrics, const std::vector<Cluster>& clusters, const TextStyle& style, int size,
          float boxWidth) {
    Laid laid;
    auto& r = laid.result;
    r.fontSize = size;
    r.lineHeight = metrics.LineHeight(size);
    r.ascent = metrics.Ascent(size);
    const bool wrap = style.horizontalOverflow == HorizontalWrapMode::Wrap && boxWidth > 0.0f;
    auto& glyphs = r.glyphs;
    glyphs.reserve(clusters.size());

    size_t lineStart = 0;
    float pen = 0.0f;
    // First glyph index a wrap may move to the next line (0 = none found on this line).
    size_t lastBreak = 0;
    auto lineWidth = [&](size_t from, size_t to) {
        float w = 0.0f;
        for (size_t i = from; i < to; ++i) {
            if (!IsBlank(glyphs[i].base)) w = glyphs[i].x + glyphs[i].advance;
        }
        return w;
    };
    auto endLine = [&](size_t end) {
        TextLine line;
        line.firstGlyph = lineStart;
        line.glyphCount = end - lineStart;
        line.width = lineWidth(lineStart, end);
        r.lines.push_back(line);
        lineStart = end;
        lastBreak = 0;
    };
    // Moves glyphs [from, end) to start a new line at x = 0.
    auto shiftToNewLine = [&](size_t from) {
        float dx = from < glyphs.size() ? glyphs[from].x : 0.0f;
        for (size_t i = from; i < glyphs.size(); ++i) glyphs[i].x -= dx;
        pen -= dx;
    };

    for (const Cluster& c : clusters) {
        if (c.base == BREAK) {
            endLine(glyphs.size());
            pen = 0.0f;
            continue;
        }
        GlyphMetrics m = metrics.Measure(c.utf8, c.base, size);
        float kern = 0.0f;
        if (glyphs.size() > lineStart && glyphs.back().face == m.face && m.face >= 0) {
            kern = metrics.Kerning(m.face, glyphs.back().base, c.base, size);
        }
        size_t index = glyphs.size();
        if (TextLayout::IsBreakAnywhere(c.base) && index > lineStart) lastBreak = index;
        // A wrap first moves the last word down; if the moved part and this glyph still overflow,
        // the line breaks again right before this glyph.
        while (wrap && !IsBlank(c.base) && index > lineStart && pen + kern + m.advance > boxWidth + EPS) {
            if (lastBreak <= lineStart) laid.brokeWord = true;
            size_t at = (lastBreak > lineStart) ? lastBreak : index;
            endLine(at);
            shiftToNewLine(at);
            if (at == index) {
                pen = 0.0f;
                kern = 0.0f;
            }
        }
        LaidGlyph g;
        g.cluster = c.utf8;
        g.base = c.base;
        g.face = m.face;
        g.x = pen + kern;
        g.advance = m.advance;
        pen = g.x + g.advance;
        glyphs.push_back(std::move(g));
        if (IsBlank(c.base) || TextLayout::IsBreakAnywhere(c.base)) lastBreak = glyphs.size();
    }
    endLine(glyphs.size());

    float step = r.lineHeight * style.lineSpacing;
    for (size_t i = 0; i < r.lines.size(); ++i) r.lines[i].top = float(i) * step;
    laid.height = r.lines.empty() ? 0.0f : float(r.lines.size() - 1) * step + r.lineHeight;
    return laid;
}

float WidestLine(const TextLayoutResult& r) {
    float w = 0.0f;
    for (const auto& l : r.lines) w = std::max(w, l.width);
    return w;
}

}  // namespace

TextLayoutResult TextLayout::Layout(IGlyphMetrics& metrics, std::string_view text, const TextStyle& style,
                                    Vector2 box) {
    std::vector<Cluster> clusters = Clusters(text);
    Laid laid;
    if (style.bestFit && style.maxSize >= style.minSize && style.minSize > 0) {
        // Largest size whose layout fits the box without breaking a word: binary search over the
        // sizes. When none fits, the smallest size is used, words broken if they must.
        int lo = style.minSize, hi = style.maxSize;
        laid = Flow(metrics, clusters, style, lo, box.x);
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            Laid attempt = Flow(metrics, clusters, style, mid, box.x);
            bool fits = !attempt.brokeWord && (box.y <= 0.0f || attempt.height <= box.y + EPS) &&
                        (box.x <= 0.0f || WidestLine(attempt.result) <= box.x + EPS);
            if (fits) {
                lo = mid;
                laid = std::move(attempt);
            } else {
                hi = mid - 1;
            }
        }
        if (laid.result.fontSize != lo) laid = Flow(metrics, clusters, style, lo, box.x);
    } else {
        laid = Flow(metrics, clusters, style, std::max(1, style.fontSize), box.x);
    }
    TextLayoutResult& r = laid.result;

    if (style.verticalOverflow == VerticalWrapMode::Truncate && box.y > 0.0f) {
        size_t keep = 0;
        while (keep < r.lines.size() && r.lines[keep].top + r.lineHeight <= box.y + EPS) ++keep;
        if (keep < r.lines.size()) {
            r.truncated = true;
            size_t glyphEnd = keep == 0 ? 0 : r.lines[keep - 1].firstGlyph + r.lines[keep - 1].glyphCount;
            r.lines.resize(keep);
            r.glyphs.resize(glyphEnd);
            laid.height = keep == 0 ? 0.0f : r.lines.back().top + r.lineHeight;
        }
    }

    float widest = WidestLine(r);
    r.extent = {widest, laid.height};
    const float boxW = box.x > 0.0f ? box.x : widest;
    const float boxH = box.y > 0.0f ? box.y : laid.height;
    int anchor = static_cast<int>(style.alignment);
    int column = anchor % 3, row = anchor / 3;
    float dy = row == 0 ? 0.0f : row == 1 ? (boxH - laid.height) * 0.5f : boxH - laid.height;
    for (auto& line : r.lines) {
        float dx = column == 0 ? 0.0f : column == 1 ? (boxW - line.width) * 0.5f : boxW - line.width;
        line.top += dy;
        for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            r.glyphs[i].x += dx;
            r.glyphs[i].y = line.top;
        }
    }
    return r;
}

// The zero box leaves lines at their natural width, and best fit is switched off so that fontSize
// alone decides the size.
Vector2 TextLayout::PreferredSize(IGlyphMetrics& metrics, std::string_view text, const TextStyle& style) {
    TextStyle s = style;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return Layout(metrics, text, s, {0.0f, 0.0f}).extent;
}

std::u32string TextLayout::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        char32_t min;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            cp = b0 & 0x1F;
            min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            cp = b0 & 0x0F;
            min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            cp = b0 & 0x07;
            min = 0x10000;
        } else {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        int got = 1;
        while (got < len && i + size_t(got) < n &&
               (static_cast<unsigned char>(text[i + size_t(got)]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(got)]) & 0x3F);
            ++got;
        }
        if (got < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            i += size_t(got);
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

void TextLayout::AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

bool TextLayout::IsCombining(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F);
}

bool TextLayout::IsBreakAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) ||  // CJK radicals, kana, CJK symbols and ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographs
}

}  // namespace engine
