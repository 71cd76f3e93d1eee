#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A plane on a place in the saved hangar.
struct PlaneObject {
    int level = 1;
    bool flying = false;
    int parkingIndex = 0;
};

// A gift box on a place in the saved hangar.
struct BoxObject {
    int planeLevel = 1;
    int parkingIndex = 0;
    bool higherBox = false;
};

// The saved hangar record stored under "saved_list_planes".
struct SaveObject {
    static constexpr const char* KEY = "saved_list_planes";
    static constexpr const char* EMPTY = "{\"listPlanes\":[],\"listBoxes\":[]}";

    std::vector<PlaneObject> listPlanes;
    std::vector<BoxObject> listBoxes;

    // Compact JSON, members in field order, booleans as true/false.
    std::string ToJson() const;
    // The record of a JSON text; none when the text is not an object of that shape. Missing
    // members of an entry keep their defaults; entries that are not objects are skipped.
    static std::optional<SaveObject> FromJson(std::string_view text);
};

}  // namespace game
