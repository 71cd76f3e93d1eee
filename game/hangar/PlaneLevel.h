#pragma once

namespace game {

// A plane is counted two ways. Its level is what the player sees and what is stored (the save's
// "level" and "planeLevel", "unlocked_plane", the "Name_" text keys, analytics): the first plane is
// level 1. Its index selects the per-plane tables (catalogue rows, prices, earnings, lap times,
// sprites, the buy button's "curr_plane_index"): the first plane is index 0. Convert only here; a
// step to the next plane stays a step of its own kind (level + 1, index + 1).
struct PlaneLevel {
    static constexpr int FIRST = 1;

    // The level of the plane at a table index.
    static constexpr int FromIndex(int index) { return index + 1; }
    // The table index of the plane of a level.
    static constexpr int ToIndex(int level) { return level - 1; }
};

}  // namespace game
