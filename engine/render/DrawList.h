#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextLayout.h"

namespace engine {

// Coordinates of every command are design pixels: origin top-left of the 1080x1920 frame, x right,
// y down. Rotation is in degrees, positive turns counter-clockwise as seen on screen.

// How an image covers its rectangle.
enum class ImageType { Simple, Sliced, Filled };
// Which way a filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right,
// Top, Left (the direction from the centre at which the sector starts).
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class RadialOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// Placement shared by all commands.
struct DrawPlacement {
    // Where the pivot lands.
    Vector2 position;
    // Unscaled size; for images {0,0} means the sprite's native size.
    Vector2 size;
    // Pivot as a fraction of size; (0,0) top-left, (1,1) bottom-right.
    Vector2 pivot{0.5f, 0.5f};
    Vector2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
};

// Paint shared by all commands.
struct DrawPaint {
    // Multiplied with the texels; a solid rectangle's colour.
    Color color = Color::white();
    // Extra transparency (canvas groups); multiplied with color.a.
    float alpha = 1.0f;
    // Luminance of the tinted result (the grey UI mode).
    bool grey = false;
    // Lower orders draw first; equal orders keep submission order.
    int sortingOrder = 0;
    // Axis-aligned design-pixel rectangle outside of which nothing is drawn (masks, scroll lists).
    std::optional<PixelRect> clip;
};

// A sprite quad, a nine-sliced panel, a filled bar or ring, or (without sprite) a solid rectangle.
struct ImageCommand {
    SpritePtr sprite;
    DrawPlacement place;
    DrawPaint paint;
    ImageType type = ImageType::Simple;
    // Mirror the picture inside its rectangle.
    bool flipX = false;
    bool flipY = false;
    // Sliced: draw the centre cell.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    // A FillOrigin or RadialOrigin value (as int) per method.
    int fillOrigin = 0;
    // Portion shown, clamped to [0, 1].
    float fillAmount = 1.0f;
    // Radial360: the sector grows clockwise (on screen) from the origin.
    bool fillClockwise = true;
};

// A UTF-8 text set in the box place.size by TextLayout with style.
struct TextCommand {
    std::string text;
    TextStyle style;
    DrawPlacement place;
    DrawPaint paint;
    // Outline drawn under the text at this distance in pixels (0 = none), in outlineColor.
    float outlineWidth = 0.0f;
    Color outlineColor = Color::black();
    // Drop shadow offset in pixels ({0,0} = none), in shadowColor.
    Vector2 shadowOffset;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
};

using DrawCommand = std::variant<ImageCommand, TextCommand>;

// One frame's draw commands. The scene renderer fills it; an IRenderer draws it.
class DrawList {
public:
    // The frame's background.
    Color clearColor = Color::black();

    void Add(ImageCommand command) { _commands.emplace_back(std::move(command)); }
    void Add(TextCommand command) { _commands.emplace_back(std::move(command)); }
    void Clear() { _commands.clear(); }
    size_t Size() const { return _commands.size(); }
    bool Empty() const { return _commands.empty(); }
    // In submission order.
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    // In draw order: ascending sorting order, submission order within one order.
    std::vector<const DrawCommand*> Sorted() const;

private:
    std::vector<DrawCommand> _commands;
};

// The paint of any command.
const DrawPaint& PaintOf(const DrawCommand& command);

}  // namespace engine
