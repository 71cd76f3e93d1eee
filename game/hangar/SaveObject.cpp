#include "game/hangar/SaveObject.h"

#include <exception>

#include "framework/json/JToken.h"

namespace game {

namespace {

const char* Bool(bool b) {
    return b ? "true" : "false";
}

}  // namespace

std::string SaveObject::ToJson() const {
    std::string s = "{\"listPlanes\":[";
    for (size_t i = 0; i < listPlanes.size(); ++i) {
        const PlaneObject& p = listPlanes[i];
        if (i) s += ',';
        s += "{\"level\":" + std::to_string(p.level) + ",\"flying\":" + Bool(p.flying) +
             ",\"parkingIndex\":" + std::to_string(p.parkingIndex) + "}";
    }
    s += "],\"listBoxes\":[";
    for (size_t i = 0; i < listBoxes.size(); ++i) {
        const BoxObject& b = listBoxes[i];
        if (i) s += ',';
        s += "{\"planeLevel\":" + std::to_string(b.planeLevel) +
             ",\"parkingIndex\":" + std::to_string(b.parkingIndex) + ",\"higherBox\":" + Bool(b.higherBox) +
             "}";
    }
    s += "]}";
    return s;
}

std::optional<SaveObject> SaveObject::FromJson(std::string_view text) {
    framework::JTokenPtr root = framework::JToken::OptParse(text, nullptr);
    if (!root || !root->IsObject()) return std::nullopt;
    SaveObject out;
    framework::JTokenPtr planes = (*root)["listPlanes"];
    framework::JTokenPtr boxes = (*root)["listBoxes"];
    if ((planes->IsValid() && !planes->IsArray()) || (boxes->IsValid() && !boxes->IsArray()))
        return std::nullopt;
    for (int i = 0; planes->IsArray() && i < planes->Count(); ++i) {
        framework::JTokenPtr e = (*planes)[i];
        if (!e->IsObject()) continue;
        PlaneObject p;
        p.level = (*e)["level"]->OptInt(p.level);
        p.flying = (*e)["flying"]->OptBool(p.flying);
        p.parkingIndex = (*e)["parkingIndex"]->OptInt(p.parkingIndex);
        out.listPlanes.push_back(p);
    }
    for (int i = 0; boxes->IsArray() && i < boxes->Count(); ++i) {
        framework::JTokenPtr e = (*boxes)[i];
        if (!e->IsObject()) continue;
        BoxObject b;
        b.planeLevel = (*e)["planeLevel"]->OptInt(b.planeLevel);
        b.parkingIndex = (*e)["parkingIndex"]->OptInt(b.parkingIndex);
        b.higherBox = (*e)["higherBox"]->OptBool(b.higherBox);
        out.listBoxes.push_back(b);
    }
    return out;
}

}  // namespace game
