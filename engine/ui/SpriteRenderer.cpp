#include "engine/ui/SpriteRenderer.h"

#include <algorithm>

#include "engine/EngineServices.h"
#include "engine/core/Node.h"
#include "engine/ui/TreeOrder.h"
#include "engine/ui/UIAssets.h"

namespace engine {

namespace {
// The enabled sprite renderers of the current engine.
struct RendererState : EngineServices::Service {
    std::vector<Ref<SpriteRenderer>> enabled;
};

std::vector<Ref<SpriteRenderer>>& Registry() {
    return EngineServices::Current().Get<RendererState>().enabled;
}
}  // namespace

void SpriteRenderer::SetSprite(std::string_view path) {
    _spritePath = std::string(path);
    sprite = path.empty() ? nullptr : UIAssets::LoadSprite(path);
}

Vector2 SpriteRenderer::WorldSize() const {
    return sprite ? sprite->NativeSize() / PIXELS_PER_UNIT : Vector2{0, 0};
}

void SpriteRenderer::OnEnable() {
    for (auto& r : Registry())
        if (r == this) return;
    Registry().emplace_back(this);
}

void SpriteRenderer::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<SpriteRenderer>& r) { return !r || r == this; });
}

std::vector<SpriteRenderer*> SpriteRenderer::All() {
    // Purging first is what lets the loop below use ref.Get() without a null check.
    std::erase_if(Registry(), [](const Ref<SpriteRenderer>& r) { return !r; });
    struct Entry {
        SpriteRenderer* r;
        float z;
        std::vector<int> key;
    };
    std::vector<Entry> es;
    for (auto& ref : Registry()) {
        SpriteRenderer* r = ref.Get();
        if (r->IsDestroying() || !r->isActiveAndEnabled()) continue;
        // Depth and tree key are taken once per renderer, so the sort's comparisons don't walk the
        // tree again.
        es.push_back({r, r->node()->position().z, TreeOrder::Key(r->node())});
    }
    std::stable_sort(es.begin(), es.end(), [](const Entry& a, const Entry& b) {
        if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
        // At equal sortingOrder, z 5 comes before z 2 and is painted under it.
        if (a.z != b.z) return a.z > b.z;
        return a.key < b.key;
    });
    std::vector<SpriteRenderer*> out;
    for (auto& e : es) out.push_back(e.r);
    return out;
}

}  // namespace engine
