#include <functional>
#include <string>

#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/template/TemplateConvert.h"
#include "engine/template/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycleScrollList.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Registers a built-in whose values are read by declare(component, binder) once the instance
// exists (so references to later nodes resolve), before anything wakes.
template <class T>
void Builtin(const char* type, std::function<void(T&, FieldBinder&)> declare) {
    std::string name = type;
    Templates::RegisterComponent(name,
                                 [name, declare](Node* n, const TemplateValue& values, TemplateBuild& build) {
                                     T* c = n->AddComponent<T>();
                                     Ref<T> ref(c);
                                     build.Defer([ref, name, n, declare, &values, &build]() {
                                         if (!ref) return;
                                         FieldBinder b(build.tpl().name(), name, n, build.root(), values);
                                         declare(*ref.Get(), b);
                                         b.ReportUnused();
                                     });
                                     return c;
                                 });
}

const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

void GraphicFields(Graphic& g, FieldBinder& b) {
    b.Value("color", g.color);
    b.Value("raycastTarget", g.raycastTarget);
}

void SelectableFields(Selectable& s, FieldBinder& b) {
    bool interactable = s.interactable();
    b.Value("interactable", interactable);
    s.SetInteractable(interactable);
    b.Enum("transition", s.transition,
           {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    b.Value("normalColor", s.normalColor);
    b.Value("pressedColor", s.pressedColor);
    b.Value("disabledColor", s.disabledColor);
    b.Bind("targetGraphic", s.targetGraphic);
}

void PaddingField(RectOffset& p, FieldBinder& b) {
    std::vector<float> v;
    b.Value("padding", v);
    if (v.size() == 4)
        p = {v[0], v[1], v[2], v[3]};
    else if (v.size() == 1)
        p = {v[0], v[0], v[0], v[0]};
}

// Serves the horizontal and the vertical group alike, so a field added here appears in both.
void LinearGroupFields(HorizontalOrVerticalLayoutGroup& g, FieldBinder& b) {
    PaddingField(g.padding, b);
    b.Value("spacing", g.spacing);
    b.Enum("childAlignment", g.childAlignment, kAnchors);
    b.Value("childControlWidth", g.childControlWidth);
    b.Value("childControlHeight", g.childControlHeight);
    b.Value("childForceExpandWidth", g.childForceExpandWidth);
    b.Value("childForceExpandHeight", g.childForceExpandHeight);
}

// One clip track: {"path", "property", "keys": [[t, v...], ...]} (sprite keys: [t, "path"]).
bool ReadTrack(const TemplateValue& v, AnimTrack& tr, std::string& error) {
    tr.path = v["path"].AsString();
    // An unknown property rejects the whole track, since the property decides how each key below
    // is read.
    if (!ParseAnimProperty(v["property"].AsString(), tr.property)) {
        error = "unknown property \"" + v["property"].AsString() + "\"";
        return false;
    }
    for (const auto& k : v["keys"].Items()) {
        // A key needs a numeric time and at least one value. One malformed key fails the track,
        // and the caller then throws away the keys already read.
        if (!k.IsArray() || k.Size() < 2 || !k[0].IsNumber()) {
            error = "a key must be [time, value...]";
            return false;
        }
        AnimKey key;
        key.time = k[0].AsFloat();
        if (tr.property == AnimProperty::Sprite) {
            key.sprite = k[1].AsString();
        } else if (tr.property == AnimProperty::Color && k[1].IsString()) {
            // A colour key may hold one string in place of separate channels; it is converted here
            // into the same four floats.
            auto c = TemplateConvert::ToColor(k[1]);
            if (!c) {
                error = "bad colour key";
                return false;
            }
            key.v[0] = c->r, key.v[1] = c->g, key.v[2] = c->b, key.v[3] = c->a;
        } else {
            // Index 0 is the time, so value i lands in v[i - 1]: [0.5, 10, 20] gives time 0.5,
            // v[0] = 10 and v[1] = 20. Values beyond the fourth are ignored, which also keeps the
            // index inside v.
            for (size_t i = 1; i < k.Size() && i <= 4; ++i) key.v[i - 1] = k[i].AsFloat();
            // Size 4 means a time and three channels, so alpha is filled in as opaque: [0, 1, 0.5,
            // 0] becomes 1, 0.5, 0, 1.
            if (tr.property == AnimProperty::Color && k.Size() == 4) key.v[3] = 1.0f;
        }
        tr.keys.push_back(std::move(key));
    }
    return true;
}

void AnimatorFields(Animator& a, FieldBinder& b) {
    b.Value("defaultState", a.defaultState);
    b.Value("speed", a.speed);
    b.Value("useUnscaledTime", a.useUnscaledTime);
    // States are nested objects, so they are taken raw and read field by field instead of through
    // Value.
    for (const auto& s : b.Raw("states").Items()) {
        AnimatorState st;
        st.name = s["name"].AsString();
        st.loop = s["loop"].AsBool();
        st.speed = s["speed"].AsFloat(1.0f);
        st.next = s["next"].AsString();
        // The clip has no name of its own in the template and takes that of its state.
        st.clip.name = st.name;
        st.clip.length = s["length"].AsFloat(0.0f);
        for (const auto& t : s["tracks"].Items()) {
            AnimTrack tr;
            std::string error;
            if (!ReadTrack(t, tr, error)) {
                Log::Error(b.Where() + ": state \"" + st.name + "\": " + error);
                // Only the faulty track is left out; the state and its other tracks are still
                // added.
                continue;
            }
            st.clip.tracks.push_back(std::move(tr));
        }
        // Runs once all tracks are in, so a template may list its keys in any order.
        st.clip.SortKeys();
        a.states.push_back(std::move(st));
    }
    // States are referred to by name, and the names are not checked against the states read above.
    for (const auto& t : b.Raw("transitions").Items())
        a.transitions.push_back({t["from"].AsString(), t["trigger"].AsString(), t["to"].AsString()});
    // Has to come after the states are read, since FindState searches them. An unknown name is
    // logged but stays in defaultState; an empty one is accepted silently.
    if (!a.defaultState.empty() && !a.FindState(a.defaultState))
        Log::Error(b.Where() + ": no state \"" + a.defaultState + "\" for defaultState");
}

}  // namespace

void RegisterBuiltinComponents() {
    Builtin<Canvas>("Canvas", [](Canvas& c, FieldBinder& b) {
        b.Value("referenceResolution", c.referenceResolution);
        b.Enum("scaleMode", c.scaleMode,
               {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                {"MatchWidthOrHeight", CanvasScaleMode::MatchWidthOrHeight},
                {"Expand", CanvasScaleMode::Expand},
                {"Shrink", CanvasScaleMode::Shrink}});
        b.Value("matchWidthOrHeight", c.matchWidthOrHeight);
        b.Value("scaleFactor", c.scaleFactor);
        b.Value("sortingOrder", c.sortingOrder);
    });
    Builtin<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, FieldBinder& b) {
        b.Value("alpha", g.alpha);
        b.Value("interactable", g.interactable);
        b.Value("blocksRaycasts", g.blocksRaycasts);
        b.Value("ignoreParentGroups", g.ignoreParentGroups);
    });
    Builtin<Image>("Image", [](Image& im, FieldBinder& b) {
        GraphicFields(im, b);
        std::string sprite;
        b.Value("sprite", sprite);
        if (!sprite.empty()) {
            im.SetSprite(sprite);
            if (!im.sprite) Log::Error(b.Where() + ": field \"sprite\": no sprite \"" + sprite + "\"");
        }
        b.Enum("imageType", im.type,
               {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
        b.Enum("fillMethod", im.fillMethod,
               {{"Horizontal", FillMethod::Horizontal},
                {"Vertical", FillMethod::Vertical},
                {"Radial360", FillMethod::Radial360}});
        b.Enum("fillOrigin", im.fillOrigin, {{"Left", 0}, {"Right", 1}, {"Bottom", 0}, {"Top", 1}});
        float fill = im.fillAmount;
        b.Value("fillAmount", fill);
        im.SetFillAmount(fill);
        b.Value("fillClockwise", im.fillClockwise);
        b.Value("fillCenter", im.fillCenter);
        b.Value("preserveAspect", im.preserveAspect);
        b.Value("grey", im.grey);
        bool native = false;
        b.Value("nativeSize", native);
        if (native) im.SetNativeSize();
    });
    Builtin<Text>("Text", [](Text& t, FieldBinder& b) {
        GraphicFields(t, b);
        b.Value("text", t.text);
        std::string font;
        b.Value("font", font);
        t.SetFont(font);
        b.Value("fontSize", t.fontSize);
        b.Enum("alignment", t.alignment, kAnchors);
        b.Value("lineSpacing", t.lineSpacing);
        bool wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
        b.Value("wrap", wrap);
        t.horizontalOverflow = wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
        bool truncate = t.verticalOverflow == VerticalWrapMode::Truncate;
        b.Value("truncate", truncate);
        t.verticalOverflow = truncate ? VerticalWrapMode::Truncate : VerticalWrapMode::Overflow;
        b.Value("bestFit", t.bestFit);
        b.Value("minSize", t.minSize);
        b.Value("maxSize", t.maxSize);
        b.Value("outlineWidth", t.outlineWidth);
        b.Value("outlineColor", t.outlineColor);
    });
    Builtin<Button>("Button", [](Button& btn, FieldBinder& b) { SelectableFields(btn, b); });
    Builtin<Toggle>("Toggle", [](Toggle& t, FieldBinder& b) {
        SelectableFields(t, b);
        b.Bind("graphic", t.graphic);
        Ref<ToggleGroup> group;
        b.Bind("group", group);
        bool on = false;
        b.Value("isOn", on);
        t.SetIsOnWithoutNotify(on);
        if (group) t.SetGroup(group.Get());
    });
    Builtin<ToggleGroup>("ToggleGroup",
                         [](ToggleGroup& g, FieldBinder& b) { b.Value("allowSwitchOff", g.allowSwitchOff); });
    Builtin<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                   [](HorizontalLayoutGroup& g, FieldBinder& b) { LinearGroupFields(g, b); });
    Builtin<VerticalLayoutGroup>("VerticalLayoutGroup",
                                 [](VerticalLayoutGroup& g, FieldBinder& b) { LinearGroupFields(g, b); });
    Builtin<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, FieldBinder& b) {
        PaddingField(g.padding, b);
        b.Value("cellSize", g.cellSize);
        b.Value("spacing", g.spacing);
        b.Enum("childAlignment", g.childAlignment, kAnchors);
        b.Enum("constraint", g.constraint,
               {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
        b.Value("constraintCount", g.constraintCount);
    });
    Builtin<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& f, FieldBinder& b) {
        const std::initializer_list<std::pair<const char*, ContentSizeFitter::FitMode>> modes = {
            {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
            {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
        b.Enum("horizontalFit", f.horizontalFit, modes);
        b.Enum("verticalFit", f.verticalFit, modes);
    });
    Builtin<LayoutElement>("LayoutElement", [](LayoutElement& e, FieldBinder& b) {
        b.Value("ignoreLayout", e.ignoreLayout);
        b.Value("preferredWidth", e.preferredWidth);
        b.Value("preferredHeight", e.preferredHeight);
        b.Value("flexibleWidth", e.flexibleWidth);
        b.Value("flexibleHeight", e.flexibleHeight);
    });
    Builtin<RectMask>("RectMask", [](RectMask&, FieldBinder&) {});
    Builtin<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& r, FieldBinder& b) {
        std::string sprite;
        b.Value("sprite", sprite);
        if (!sprite.empty()) {
            r.SetSprite(sprite);
            if (!r.sprite) Log::Error(b.Where() + ": field \"sprite\": no sprite \"" + sprite + "\"");
        }
        b.Value("color", r.color);
        b.Value("sortingOrder", r.sortingOrder);
        b.Value("flipX", r.flipX);
        b.Value("flipY", r.flipY);
        b.Value("grey", r.grey);
    });
    Builtin<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, FieldBinder& b) {
        b.Value("size", c.size);
        b.Value("offset", c.offset);
        b.Value("isTrigger", c.isTrigger);
    });
    Builtin<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, FieldBinder& b) {
        b.Value("radius", c.radius);
        b.Value("offset", c.offset);
        b.Value("isTrigger", c.isTrigger);
    });
    Builtin<Camera>("Camera",
                    [](Camera& c, FieldBinder& b) { b.Value("orthographicSize", c.orthographicSize); });
    Builtin<RecycleScrollList>("RecycleScrollList", [](RecycleScrollList& l, FieldBinder& b) {
        b.Bind("content", l.content);
        b.Asset("cellTemplate", l.cellTemplate);
        b.Value("cellSize", l.cellSize);
        b.Value("spacing", l.spacing);
        b.Value("padding", l.padding);
        b.Value("horizontal", l.horizontal);
        b.Value("inertia", l.inertia);
        b.Value("decelerationRate", l.decelerationRate);
    });
    Builtin<InputField>("InputField", [](InputField& f, FieldBinder& b) {
        SelectableFields(f, b);
        b.Bind("textComponent", f.textComponent);
        b.Bind("placeholder", f.placeholder);
        b.Bind("caret", f.caret);
        b.Bind("selectionBox", f.selectionBox);
        b.Value("characterLimit", f.characterLimit);
        b.Enum("contentType", f.contentType,
               {{"Standard", InputField::ContentType::Standard},
                {"Password", InputField::ContentType::Password}});
        std::string text;
        b.Value("text", text);
        f.SetText(text);
    });
    Builtin<Animator>("Animator", [](Animator& a, FieldBinder& b) { AnimatorFields(a, b); });
}

}  // namespace engine
