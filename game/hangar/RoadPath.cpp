#include "game/hangar/RoadPath.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/TweenPath.h"

namespace game {

void RoadPath::DeclareFields(engine::FieldBinder& b) {
    b.Value("pathName", pathName);
    b.Value("halfStraight", halfStraight);
    b.Value("radius", radius);
    b.Value("capSegments", capSegments);
    b.Bind("startPoint", startPoint);
}

void RoadPath::Rebuild() {
    const float s = halfStraight, r = radius;
    // At least two segments per cap keep the outermost point of the curve and a non-zero divisor:
    // n = 2 gives 90, 180 and 270 degrees on the left.
    const int n = capSegments < 2 ? 2 : capSegments;
    std::vector<engine::Vector3> local;
    local.push_back({0.0f, r, 0.0f});
    // Left cap from the top (90 degrees) round to the bottom (270 degrees).
    for (int i = 0; i <= n; ++i) {
        float a = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / n);
        local.push_back({-s + r * std::cos(a), r * std::sin(a), 0.0f});
    }
    // Right cap from the bottom (-90 degrees) round to the top (90 degrees).
    for (int i = 0; i <= n; ++i) {
        float a = std::numbers::pi_v<float> * (-0.5f + static_cast<float>(i) / n);
        local.push_back({s + r * std::cos(a), r * std::sin(a), 0.0f});
    }
    std::vector<engine::Vector3> world;
    world.reserve(local.size());
    for (const auto& p : local) {
        engine::Vector3 w = node()->TransformPoint(p);
        w.z = 0.0f;
        world.push_back(w);
    }
    if (startPoint) startPoint->SetPosition(world.front());
    // The path is closed, so the last point, at the top of the right cap, joins the first one.
    engine::TweenPath::Register(pathName, engine::TweenPath(std::move(world), true));
}

void RoadPath::OnDestroy() {
    engine::TweenPath::Unregister(pathName);
}

}  // namespace game
