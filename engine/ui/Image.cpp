#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAssets.h"

namespace engine {

void Image::SetSprite(std::string_view path) {
    _spritePath = std::string(path);
    // The path is remembered even when loading gives null, so spritePath() does not prove that a
    // sprite is present.
    sprite = path.empty() ? nullptr : UIAssets::LoadSprite(path);
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetSize(sprite->NativeSize());
}

void Image::SetFillAmount(float v) {
    fillAmount = std::clamp(v, 0.0f, 1.0f);
}

Vector2 Image::PreferredSize() const {
    // Negative axes leave the choice to the node's other layout elements or its current size.
    if (!sprite) return {-1, -1};
    return sprite->NativeSize();
}

void Image::Emit(DrawList& list, const UIDrawContext& ctx) const {
    auto* rt = rectTransform();
    if (!rt || !ctx.canvas) return;
    ImageCommand cmd;
    cmd.sprite = sprite;
    cmd.place = PlacementOf(*rt, *ctx.canvas);
    if (cmd.place.size.x <= 0 || cmd.place.size.y <= 0) return;
    if (preserveAspect && sprite && type != ImageType::Sliced) {
        Vector2 n = sprite->NativeSize();
        if (n.x > 0 && n.y > 0) {
            float s = std::min(cmd.place.size.x / n.x, cmd.place.size.y / n.y);
            Vector2 fitted{n.x * s, n.y * s};
            // Keep the fitted box centred in the rectangle whatever the pivot.
            Vector2 off{(cmd.place.size.x - fitted.x) * (0.5f - cmd.place.pivot.x),
                        (cmd.place.size.y - fitted.y) * (0.5f - cmd.place.pivot.y)};
            cmd.place.position =
                cmd.place.position + Vector2{off.x * cmd.place.scale.x, off.y * cmd.place.scale.y};
            cmd.place.size = fitted;
        }
    }
    cmd.paint.color = color * tint;
    cmd.paint.alpha = ctx.alpha;
    cmd.paint.grey = grey;
    cmd.paint.sortingOrder = ctx.sortingOrder;
    cmd.paint.clip = ctx.clip;
    cmd.type = type;
    cmd.fillMethod = fillMethod;
    cmd.fillOrigin = fillOrigin;
    cmd.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    cmd.fillClockwise = fillClockwise;
    cmd.fillCenter = fillCenter;
    list.Add(std::move(cmd));
}

}  // namespace engine
