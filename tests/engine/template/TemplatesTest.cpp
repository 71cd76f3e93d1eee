#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using V = TemplateValue;

namespace {

// Behaviours are created by the template code, so a test cannot hand them its list; they reach it
// through this pointer. It is null outside a running fixture, and they then record nothing.
std::vector<std::string>* g_events = nullptr;

// A game behaviour with one field of each kind a screen binds.
class DemoDialog : public Component {
public:
    Ref<Button> closeBtn;
    Ref<Text> title;
    Ref<Node> panel;
    std::vector<Ref<Image>> stars;
    // The defaults matter: tests for missing or bad members expect to find exactly these values
    // again.
    float speed = 1.0f;
    std::string label = "default";
    Color tint = Color::white();
    // Seen from Awake: were the references already bound?
    bool boundAtAwake = false;

    // The names are the member names looked up in the component's description. Bind turns node
    // paths into references, Value copies plain data. A member of the description that is not
    // declared here is reported as a warning.
    void DeclareFields(FieldBinder& b) {
        b.Bind("closeBtn", closeBtn);
        b.Bind("title", title);
        b.Bind("panel", panel);
        b.Bind("stars", stars);
        b.Value("speed", speed);
        b.Value("label", label);
        b.Value("tint", tint);
        if (g_events) g_events->push_back("bind DemoDialog");
    }

protected:
    void Awake() override {
        // Has to be noted inside Awake: looking at the references after Instantiate would not tell
        // whether they were bound before or after waking.
        boundAtAwake = closeBtn && title && panel;
        if (g_events) g_events->push_back("awake DemoDialog");
    }
};

// Lives on a child; its Awake must come after every binding in the instance.
class ChildProbe : public Component {
public:
    Ref<Node> target;
    void DeclareFields(FieldBinder& b) {
        b.Bind("target", target);
        if (g_events) g_events->push_back("bind ChildProbe");
    }

protected:
    void Awake() override {
        if (g_events) g_events->push_back("awake ChildProbe");
    }
};

class TemplatesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetStatics();
        Templates::Reset();
        // Registered after the reset, under the type names that the descriptions use.
        Templates::RegisterBehaviour<DemoDialog>("DemoDialog");
        Templates::RegisterBehaviour<ChildProbe>("ChildProbe");
        _engine = std::make_unique<Engine>();
        g_events = &events;
    }
    void TearDown() override {
        // Cleared before the engine is destroyed, so nothing that runs during its teardown is
        // recorded. The list itself is a fixture member and lives longer than both.
        g_events = nullptr;
        _engine.reset();
        Templates::Reset();
    }

    static V Rect(V size, V pos = V::Arr({0, 0})) { return V::Obj({{"size", size}, {"pos", pos}}); }

    // A dialog: root rect with the behaviour; Panel with a title text, a close button and two stars.
    static V Dialog(V behaviour) {
        return V::Obj({
            {"name", "DemoDialog"},
            {"rect", V::Obj({{"stretch", true}})},
            {"components", V::Arr({behaviour})},
            {"children",
             V::Arr({V::Obj({
                 {"name", "Panel"},
                 {"rect", Rect(V::Arr({800, 600}))},
                 {"components", V::Arr({V::Obj({{"type", "Image"},
                                                {"color", "#336699"},
                                                {"imageType", "Filled"},
                                                {"fillAmount", 0.25}})})},
                 {"children",
                  V::Arr({
                      V::Obj({{"name", "Title"},
                              {"rect", Rect(V::Arr({600, 80}), V::Arr({0, 250}))},
                              {"components", V::Arr({V::Obj({{"type", "Text"},
                                                             {"text", "Speed x2"},
                                                             {"fontSize", 48},
                                                             {"alignment", "MiddleCenter"}})})}}),
                      V::Obj({{"name", "Close"},
                              {"rect", Rect(V::Arr({80, 80}))},
                              {"components", V::Arr({V::Obj({{"type", "Image"}}),
                                                     V::Obj({{"type", "Button"}, {"interactable", false}})})},
                              {"children", V::Arr({V::Obj({{"name", "Probe"},
                                                           {"active", false},
                                                           {"components",
                                                            V::Arr({V::Obj({{"type", "ChildProbe"},
                                                                            {"target", "/Panel"}})})}})})}}),
                      V::Obj({{"name", "Star"},
                              {"rect", Rect(V::Arr({40, 40}))},
                              {"components", V::Arr({V::Obj({{"type", "Image"}})})}}),
                      V::Obj({{"name", "Star2"},
                              {"tag", "Bonus"},
                              {"rect", Rect(V::Arr({40, 40}))},
                              {"components", V::Arr({V::Obj({{"type", "Image"}})})}}),
                  })},
             })})},
        });
    }

    static V GoodBehaviour() {
        // Sets every field that DemoDialog declares, with values that differ from the defaults, so
        // a field that was skipped shows up. For a component reference the path names the node,
        // and the type of the field decides which component is taken from it.
        return V::Obj({{"type", "DemoDialog"},
                       {"closeBtn", "Panel/Close"},
                       {"title", "Panel/Title"},
                       {"panel", "Panel"},
                       {"stars", V::Arr({"Panel/Star", "Panel/Star2"})},
                       {"speed", 2.5},
                       {"label", "hi"},
                       {"tint", V::Arr({1, 0, 0, 0.5})}});
    }

    std::vector<std::string> events;

private:
    std::unique_ptr<Engine> _engine;
};

TEST_F(TemplatesFixture, BuildsTheTreeWithComponentsAndValues) {
    Node* canvasNode = Node::Create("Canvas");
    canvasNode->AddComponent<Canvas>();
    LogCapture log;
    auto tpl = std::make_shared<const Template>("UI/DemoDialog", Dialog(GoodBehaviour()));
    Node* root = Instantiate(tpl, canvasNode);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(root->name(), "DemoDialog");
    EXPECT_EQ(root->parent(), canvasNode);

    Node* panel = root->Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* img = panel->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->color, Color::FromBytes(0x33, 0x66, 0x99));
    EXPECT_EQ(img->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    EXPECT_EQ(panel->GetComponent<RectTransform>()->size(), (Vector2{800, 600}));

    auto* title = root->Find("Panel/Title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Speed x2");
    EXPECT_EQ(title->fontSize, 48);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(root->Find("Panel/Title")->GetComponent<RectTransform>()->anchoredPosition(),
              (Vector2{0, 250}));

    auto* btn = root->Find("Panel/Close")->GetComponent<Button>();
    ASSERT_NE(btn, nullptr);
    EXPECT_FALSE(btn->interactable());
    EXPECT_EQ(root->Find("Panel/Star2")->tag(), "Bonus");
    EXPECT_FALSE(root->Find("Panel/Close/Probe")->activeSelf());
    // The root stretches over its parent canvas.
    EXPECT_EQ(root->GetComponent<RectTransform>()->anchorMax(), (Vector2{1, 1}));
}

TEST_F(TemplatesFixture, BehaviourFieldsAreBoundBeforeAnythingWakes) {
    auto tpl = std::make_shared<const Template>("UI/DemoDialog", Dialog(GoodBehaviour()));
    Node* root = Instantiate(tpl);
    auto* d = root->GetComponent<DemoDialog>();
    ASSERT_NE(d, nullptr);
    // Taken during Awake, so it shows that closeBtn, title and panel were filled in by then.
    EXPECT_TRUE(d->boundAtAwake);
    EXPECT_EQ(d->closeBtn.Get(), root->Find("Panel/Close")->GetComponent<Button>());
    EXPECT_EQ(d->title.Get(), root->Find("Panel/Title")->GetComponent<Text>());
    EXPECT_EQ(d->panel.Get(), root->Find("Panel"));
    ASSERT_EQ(d->stars.size(), 2u);
    // List entries keep the order of the paths in the description.
    EXPECT_EQ(d->stars[1].Get(), root->Find("Panel/Star2")->GetComponent<Image>());
    EXPECT_FLOAT_EQ(d->speed, 2.5f);
    EXPECT_EQ(d->label, "hi");
    EXPECT_EQ(d->tint, (Color{1, 0, 0, 0.5f}));

    // The probe sits on an inactive node: bound (root-relative path) but not awake.
    auto* probe = root->Find("Panel/Close/Probe")->GetComponent<ChildProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->target.Get(), root->Find("Panel"));
    // Both bindings come before the first Awake, the root's before the child's. "awake ChildProbe"
    // is absent because its node is inactive.
    EXPECT_EQ(events, (std::vector<std::string>{"bind DemoDialog", "bind ChildProbe", "awake DemoDialog"}));
    // Activation wakes the component within the call, so the event can be checked on the next line
    // without running a frame.
    root->Find("Panel/Close/Probe")->SetActive(true);
    EXPECT_EQ(events.back(), "awake ChildProbe");
}

TEST_F(TemplatesFixture, InactiveRootWakesOnlyWhenActivated) {
    V desc = Dialog(GoodBehaviour());
    V inactive;
    // Copies the members into a new object so that "active" can be added. The dialog's root has no
    // such member yet, so it does not appear twice.
    for (const auto& [k, v] : desc.Members()) inactive.Add(k, v);
    inactive.Add("active", false);
    Node* root = Instantiate(std::make_shared<const Template>("UI/Hidden", inactive));
    EXPECT_FALSE(root->activeSelf());
    // Binding does not wait for activation: an inactive instance already has its references but
    // has not woken.
    EXPECT_EQ(events, (std::vector<std::string>{"bind DemoDialog", "bind ChildProbe"}));
    root->SetActive(true);
    // Still the last event, because Probe is inactive in its own right and does not wake along
    // with the root.
    EXPECT_EQ(events.back(), "awake DemoDialog");
    EXPECT_TRUE(root->GetComponent<DemoDialog>()->boundAtAwake);
}

TEST_F(TemplatesFixture, BadTypesPathsAndValuesAreErrorLinesNamingTemplateNodeAndPath) {
    struct Case {
        const char* name;
        V behaviour;
        const char* expected;  // the error line must contain this
    };
    const Case cases[] = {
        {"unknown type", V::Obj({{"type", "NoSuchDialog"}}),
         "Template \"UI/Broken\": node \"DemoDialog\": unknown component type \"NoSuchDialog\""},
        {"path to no node", V::Obj({{"type", "DemoDialog"}, {"closeBtn", "Panel/Missing"}}),
         "Template \"UI/Broken\": DemoDialog on \"DemoDialog\": field \"closeBtn\": no node at path "
         "\"Panel/Missing\""},
        {"node without the component", V::Obj({{"type", "DemoDialog"}, {"closeBtn", "Panel/Title"}}),
         "field \"closeBtn\": node at \"Panel/Title\" has no Button"},
        {"one bad path in a list",
         V::Obj({{"type", "DemoDialog"}, {"stars", V::Arr({"Panel/Star", "Panel/Nope"})}}),
         "field \"stars\": no node at path \"Panel/Nope\""},
        {"wrong shape", V::Obj({{"type", "DemoDialog"}, {"speed", "fast"}}),
         "field \"speed\": expected a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Node* root = Instantiate(std::make_shared<const Template>("UI/Broken", Dialog(c.behaviour)));
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        // The rest of the tree is still there.
        EXPECT_NE(root->Find("Panel/Close")->GetComponent<Button>(), nullptr);
        if (auto* d = root->GetComponent<DemoDialog>()) {
            EXPECT_FLOAT_EQ(d->speed, 1.0f);  // a bad value keeps the default
            EXPECT_FALSE(d->closeBtn);        // a bad path leaves the reference empty
        }
    }
}

TEST_F(TemplatesFixture, UnknownMembersWarnAndMissingOnesKeepDefaults) {
    LogCapture log;
    Node* root = Instantiate(std::make_shared<const Template>(
        "UI/Sparse", Dialog(V::Obj({{"type", "DemoDialog"}, {"closeBtm", "Panel/Close"}}))));
    auto* d = root->GetComponent<DemoDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->closeBtn);
    EXPECT_EQ(d->label, "default");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Template \"UI/Sparse\": DemoDialog on \"DemoDialog\": no field \"closeBtm\""));
}

TEST_F(TemplatesFixture, ToggleGroupsAndAnimatorsAreReadWithTheirReferences) {
    V tabs = V::Obj({
        {"name", "Tabs"},
        {"rect", V::Obj({{"size", V::Arr({600, 100})}})},
        {"components",
         V::Arr({V::Obj({{"type", "ToggleGroup"}}),
                 V::Obj({{"type", "Animator"},
                         {"defaultState", "Idle"},
                         {"states",
                          V::Arr({V::Obj({{"name", "Idle"}}),
                                  V::Obj({{"name", "show"},
                                          {"next", "Idle"},
                                          {"tracks",
                                           V::Arr({V::Obj({{"path", "A"},
                                                           {"property", "scale"},
                                                           {"keys", V::Arr({V::Arr({0, 0.5, 0.5}),
                                                                            V::Arr({0.2, 1, 1})})}})})}})})},
                         {"transitions",
                          V::Arr({V::Obj({{"from", "Idle"}, {"trigger", "show"}, {"to", "show"}})})}})})},
        {"children", V::Arr({
                         V::Obj({{"name", "A"},
                                 {"rect", V::Obj({})},
                                 {"components",
                                  V::Arr({V::Obj({{"type", "Image"}}),
                                          V::Obj({{"type", "Toggle"}, {"group", ".."}, {"isOn", true}})})}}),
                         V::Obj({{"name", "B"},
                                 {"rect", V::Obj({})},
                                 {"components", V::Arr({V::Obj({{"type", "Image"}}),
                                                        V::Obj({{"type", "Toggle"}, {"group", "/"}})})}}),
                     })},
    });
    LogCapture log;
    Node* root = Instantiate(std::make_shared<const Template>("UI/Tabs", tabs));
    // ".." is not a path of child names: one error, the other toggle joins the group.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "field \"group\": no node at path \"..\""));
    auto* group = root->GetComponent<ToggleGroup>();
    auto* b = root->Find("B")->GetComponent<Toggle>();
    ASSERT_EQ(b->group(), group);
    b->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));

    auto* anim = root->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim->ClipLength("show"), 0.2f);
    anim->SetTrigger("show");
    EXPECT_EQ(anim->CurrentStateName(), "show");
    EXPECT_FLOAT_EQ(root->Find("A")->localScale().x, 0.5f);
}

}  // namespace
