// The tween kinds: what each one animates, and the Tween factories that create them.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"

namespace engine {
namespace detail {

namespace {

float DirectionDegrees(Vector2 dir) {
    return std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
}

class NodeTween : public TweenCore {
public:
    explicit NodeTween(Node* n) : node(n) { targets.push_back(n->Token()); }
    Node* node;

protected:
    void Orient(Vector2 dir) {
        if (orient && dir.SqrMagnitude() > 0.0f) node->SetRotation(DirectionDegrees(dir) + orientOffset);
    }
};

class MoveTween : public NodeTween {
public:
    MoveTween(Node* n, Vector3 t, bool w) : NodeTween(n), to(t), world(w) {}
    Vector3 from, to;
    bool world;

protected:
    float OnStart() override {
        from = world ? node->position() : node->localPosition();
        return Vector3::Distance(from, to);
    }
    void Apply(float e, float) override {
        Vector3 v = Vector3::Lerp(from, to, e);
        if (world)
            node->SetPosition(v);
        else
            node->SetLocalPosition(v);
        Orient((to - from).xy());
    }
};

class ScaleTween : public NodeTween {
public:
    ScaleTween(Node* n, Vector3 t) : NodeTween(n), to(t) {}
    Vector3 from, to;

protected:
    float OnStart() override {
        from = node->localScale();
        return Vector3::Distance(from, to);
    }
    void Apply(float e, float) override { node->SetLocalScale(Vector3::Lerp(from, to, e)); }
};

class RotateTween : public NodeTween {
public:
    RotateTween(Node* n, float t) : NodeTween(n), to(t) {}
    float from = 0.0f, to;

protected:
    float OnStart() override {
        from = node->localRotation();
        return std::fabs(to - from);
    }
    void Apply(float e, float) override { node->SetLocalRotation(Mathf::LerpUnclamped(from, to, e)); }
};

class ShakeTween : public NodeTween {
public:
    ShakeTween(Node* n, float s, int v) : NodeTween(n), strength(s), vibrato(std::max(1, v)) {}
    float start = 0.0f, strength;
    int vibrato;

protected:
    float OnStart() override {
        start = node->localRotation();
        return strength;
    }
    // Swings of decaying amplitude; exactly the start angle at both ends.
    void Apply(float e, float) override {
        float offset = e >= 1.0f ? 0.0f : strength * (1.0f - e) * std::sin(e * vibrato * 2.0f * Mathf::PI);
        node->SetLocalRotation(start + offset);
    }
};

class PathTween : public NodeTween {
public:
    PathTween(Node* n, const TweenPath& p) : NodeTween(n), path(p) {}
    TweenPath path;

protected:
    float OnStart() override { return path.length(); }
    void Apply(float e, float) override {
        Vector3 p;
        Vector2 dir;
        path.Sample(e, p, dir);
        // The world depth is the parent's plus the local one (what position().z gives), read
        // without refreshing this node's own world matrix, which the move makes stale anyway.
        Node* parent = node->parent();
        float z = parent ? parent->position().z + node->localPosition().z : node->localPosition().z;
        node->SetPosition({p.x, p.y, z});
        Orient(dir);
    }
};

class ColorTween : public TweenCore {
public:
    ColorTween(IColorTarget* t, Color c, bool alpha) : target(t), to(c), alphaOnly(alpha) {
        if (auto* o = dynamic_cast<Object*>(t)) targets.push_back(o->Token());
    }
    IColorTarget* target;
    Color from, to;
    bool alphaOnly;

protected:
    float OnStart() override {
        from = target->GetColor();
        return std::fabs(to.a - from.a);
    }
    void Apply(float e, float) override {
        if (alphaOnly) {
            Color c = target->GetColor();
            c.a = Mathf::LerpUnclamped(from.a, to.a, e);
            target->SetColor(c);
        } else {
            target->SetColor(Color::Lerp(from, to, e));
        }
    }
};

class ValueTween : public TweenCore {
public:
    ValueTween(float f, float t, std::function<void(float)> fn) : from(f), to(t), onValue(std::move(fn)) {}
    float from, to;
    std::function<void(float)> onValue;

protected:
    float OnStart() override { return std::fabs(to - from); }
    void Apply(float e, float) override {
        if (onValue) onValue(Mathf::LerpUnclamped(from, to, e));
    }
};

}  // namespace

}  // namespace detail

namespace {
template <class T, class... A>
Tween Create(float duration, A&&... a) {
    auto core = std::make_shared<T>(std::forward<A>(a)...);
    core->duration = duration;
    if (TweenManager* m = detail::CurrentTweens()) m->Add(core);
    return TweenFactory::From(std::move(core));
}
bool CheckNode(Node* node, const char* what) {
    if (node) return true;
    Log::Error(std::string("Tween::") + what + ": no target node");
    return false;
}
}  // namespace

Tween Tween::Move(Node* node, Vector3 to, float duration) {
    if (!CheckNode(node, "Move")) return {};
    return Create<detail::MoveTween>(duration, node, to, true);
}
Tween Tween::LocalMove(Node* node, Vector3 to, float duration) {
    if (!CheckNode(node, "LocalMove")) return {};
    return Create<detail::MoveTween>(duration, node, to, false);
}
Tween Tween::Scale(Node* node, float to, float duration) {
    return Scale(node, Vector3{to, to, to}, duration);
}
Tween Tween::Scale(Node* node, Vector3 to, float duration) {
    if (!CheckNode(node, "Scale")) return {};
    return Create<detail::ScaleTween>(duration, node, to);
}
Tween Tween::Rotate(Node* node, float toDegrees, float duration) {
    if (!CheckNode(node, "Rotate")) return {};
    return Create<detail::RotateTween>(duration, node, toDegrees);
}
Tween Tween::Color(IColorTarget* target, engine::Color to, float duration) {
    if (!target) return {};
    return Create<detail::ColorTween>(duration, target, to, false);
}
Tween Tween::Fade(IColorTarget* target, float toAlpha, float duration) {
    if (!target) return {};
    return Create<detail::ColorTween>(duration, target, engine::Color(1, 1, 1, toAlpha), true);
}
Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return Create<detail::ValueTween>(duration, from, to, std::move(onValue));
}
Tween Tween::ShakeRotation(Node* node, float duration, float strength, int vibrato) {
    if (!CheckNode(node, "ShakeRotation")) return {};
    Tween t = Create<detail::ShakeTween>(duration, node, strength, vibrato);
    t._core->ease = Ease::Linear;
    return t;
}
Tween Tween::Path(Node* node, std::string_view pathName, float duration) {
    const TweenPath* path = TweenPath::Find(pathName);
    if (!path) {
        Log::Error("Tween::Path: unknown path '" + std::string(pathName) + "'");
        return {};
    }
    return Path(node, *path, duration);
}
Tween Tween::Path(Node* node, const TweenPath& path, float duration) {
    if (!CheckNode(node, "Path")) return {};
    return Create<detail::PathTween>(duration, node, path);
}

}  // namespace engine
