#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

// A world sprite drawn at its node's world transform through the camera, below every canvas.
// Lower sortingOrder draws first; equal orders draw farther (larger z) first, then in tree order.
// A sprite is 100 design pixels per world unit at scale 1.
class SpriteRenderer : public Component, public IColorTarget {
public:
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    SpritePtr sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    bool grey = false;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    // Loads the sprite at a resource path; "" clears it.
    void SetSprite(std::string_view path);
    const std::string& spritePath() const { return _spritePath; }
    // The sprite's size in world units at scale 1 (zero without a sprite).
    Vector2 WorldSize() const;

    // Every enabled renderer on an active node, in draw order.
    static std::vector<SpriteRenderer*> All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _spritePath;
};

}  // namespace engine
