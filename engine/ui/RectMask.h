#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips everything drawn below its node to the node's rectangle (axis-aligned bounding box in the
// frame), and stops pointer hits outside it from reaching those children.
class RectMask : public Component {};

}  // namespace engine
