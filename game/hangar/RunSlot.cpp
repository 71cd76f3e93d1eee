#include "game/hangar/RunSlot.h"

#include <cstdlib>

#include "engine/template/FieldBinder.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

void RunSlot::DeclareFields(engine::FieldBinder& b) {
    b.Asset("empty", empty);
    b.Asset("full", full);
    b.Bind("lane", lane);
    b.Bind("arrow", arrow);
    std::vector<std::string> hex;
    b.Value("colors", hex);
    for (const std::string& h : hex) {
        engine::Color c = engine::Color::white();
        if (h.size() == 7 && h[0] == '#') {
            unsigned v = static_cast<unsigned>(std::strtoul(h.c_str() + 1, nullptr, 16));
            c = engine::Color(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f,
                              1.0f);
        }
        colors.push_back(c);
    }
}

void RunSlot::Show(bool isFull, int runwayLevel) {
    _full = isFull;
    if (lane) lane->sprite = isFull ? full : empty;
    if (arrow && runwayLevel >= 0 && runwayLevel < static_cast<int>(colors.size()))
        arrow->color = colors[runwayLevel];
}

}  // namespace game
