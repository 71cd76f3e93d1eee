#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class FieldBinder;
class SpriteRenderer;
}  // namespace engine

namespace game {

// One runway lane marker: empty or full, with an arrow tinted by the runway level.
class RunSlot : public engine::Component {
public:
    engine::SpritePtr empty;
    engine::SpritePtr full;
    engine::Ref<engine::SpriteRenderer> lane;
    engine::Ref<engine::SpriteRenderer> arrow;
    std::vector<engine::Color> colors;

    // Shows the full or empty look and tints the arrow for the runway level.
    void Show(bool isFull, int runwayLevel);
    bool isFull() const { return _full; }

    void DeclareFields(engine::FieldBinder& b);

private:
    bool _full = false;
};

}  // namespace game
