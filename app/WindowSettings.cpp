#include "app/WindowSettings.h"

#include <fstream>
#include <iterator>
#include <limits>

#include "framework/json/JToken.h"

namespace app {

std::optional<engine::WindowPlacement> WindowSettings::Load(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / FILE, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.size() > 4096) return std::nullopt;
    framework::JObjectPtr o = framework::JObject::OptParse(text, nullptr);
    if (!o) return std::nullopt;
    engine::WindowPlacement p;
    int* fields[] = {&p.x, &p.y, &p.width, &p.height};
    const char* names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        auto v = (*o)[names[i]]->GetValue();
        if (!v || !std::holds_alternative<std::int32_t>(*v)) return std::nullopt;
        *fields[i] = std::get<std::int32_t>(*v);
    }
    p.fullscreen = (*o)["fullscreen"]->OptBool(false);
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    return p;
}

bool WindowSettings::Save(const std::filesystem::path& dataDir, const engine::WindowPlacement& p) {
    if (p.width <= 0 || p.height <= 0) return false;
    framework::JObject o;
    o.Add("x", p.x);
    o.Add("y", p.y);
    o.Add("width", p.width);
    o.Add("height", p.height);
    o.Add("fullscreen", p.fullscreen);
    const std::filesystem::path file = dataDir / FILE;
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << o.ToString() << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace app
