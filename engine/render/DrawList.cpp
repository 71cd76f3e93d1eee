/*
 * Reads the shared paint out of either command type and uses it to order a frame for drawing.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

const DrawPaint& PaintOf(const DrawCommand& command) {
    return std::visit([](const auto& c) -> const DrawPaint& { return c.paint; }, command);
}

// The pointers refer into _commands, so adding to or clearing the list invalidates them.
std::vector<const DrawCommand*> DrawList::Sorted() const {
    std::vector<const DrawCommand*> order;
    order.reserve(_commands.size());
    for (const auto& c : _commands) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const DrawCommand* a, const DrawCommand* b) {
        return PaintOf(*a).sortingOrder < PaintOf(*b).sortingOrder;
    });
    return order;
}

}  // namespace engine
