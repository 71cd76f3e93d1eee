#include "shooter/PluginExtension.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Node.h"

namespace shooter {

void PluginExtension::LookAt2D(engine::Node& self, engine::Vector3 target, float angle) {
    engine::Vector3 p = self.position();
    float z = std::atan2(target.y - p.y, target.x - p.x) * engine::Mathf::Rad2Deg + angle - 90.0f;
    self.SetRotation(z);
}

void PluginExtension::LookAt2D(engine::Node& self, const engine::Node& target, float angle) {
    LookAt2D(self, target.position(), angle);
}

}  // namespace shooter
