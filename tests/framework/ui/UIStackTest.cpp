#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/RectTransform.h"
#include "tests/framework/ui/UITestSupport.h"

using namespace uitest;
using framework::UIGroup;

namespace {

// One step of a scenario: an operation, the stack callbacks it must send (in order) and which
// probes exist afterwards with their active state ("A+ B-").
struct Step {
    // Parsed by position: the first character is the operation, and the text from index 2 on is
    // its argument.
    std::string op;  // "O A,B" overlay, "C A" cover, "B" back(true), "b" back(false),
                     // "T n" BackTo the group made by step n, "X" BackTo a group never on the stack
    std::vector<std::string> events;
    // Compared as exact text in the order the probes are found under the canvas; an empty string
    // means that no screen is left on the stack.
    std::string visible;
};

struct Scenario {
    // Doubles as the gtest name suffix, so it must be unique in the table and hold just letters
    // and digits.
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

// UIFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class UIStackScenarios : public UIFixture, public ::testing::WithParamInterface<Scenario> {
protected:
    // Splits on commas without trimming: "Bg,Dlg" gives the templates Bg and Dlg, in that order,
    // while a space after the comma would become part of the label.
    std::vector<engine::TemplatePtr> Tpls(const std::string& list) {
        std::vector<engine::TemplatePtr> out;
        std::stringstream s(list);
        std::string label;
        while (std::getline(s, label, ',')) out.push_back(Tpl(label));
        return out;
    }
    std::string Visible() {
        std::string out;
        // `true` includes inactive nodes; without it a covered screen would vanish from the text
        // instead of showing as "A-".
        std::vector<Probe*> probes = canvas->GetComponentsInChildren<Probe>(true);
        for (Probe* p : probes) {
            if (p->IsDestroying()) continue;
            if (!mod->Holds(p->node())) continue;  // parked in the pool
            // Uses activeInHierarchy, so a screen also counts as hidden when a parent, not its own
            // node, was switched off.
            out += (out.empty() ? "" : " ") + p->label + (p->node()->activeInHierarchy() ? "+" : "-");
        }
        return out;
    }
};

// Only the stack callbacks: pool callbacks are covered by the pool tests.
std::vector<std::string> StackEvents() {
    std::vector<std::string> out;
    for (auto& e : Events())
        if (e.find(".Spawned") == std::string::npos && e.find(".Despawn") == std::string::npos)
            out.push_back(e);
    return out;
}

TEST_P(UIStackScenarios, CallbacksAndVisibility) {
    std::vector<std::shared_ptr<UIGroup>> groups;
    auto stray = std::make_shared<UIGroup>();
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& st = GetParam().steps[i];
        Events().clear();
        std::shared_ptr<UIGroup> made;
        char kind = st.op[0];
        std::string rest = st.op.size() > 2 ? st.op.substr(2) : "";
        if (kind == 'O')
            made = mod->Overlay(Tpls(rest), {});
        else if (kind == 'C')
            made = mod->Cover(Tpls(rest), true, {});
        else if (kind == 'B')
            mod->Back(true);
        else if (kind == 'b')
            mod->Back(false);
        else if (kind == 'T')
            mod->BackTo(groups.at(std::stoul(rest)), true);
        else if (kind == 'X')
            mod->BackTo(stray, true);
        groups.push_back(made);
        Frame();
        EXPECT_EQ(StackEvents(), st.events) << "step " << i << " \"" << st.op << "\"";
        EXPECT_EQ(Visible(), st.visible) << "step " << i << " \"" << st.op << "\"";
    }
}

// The flag in Pause and Resume is true when a whole page is covered or uncovered, and false for a
// change within a page. BackTo can send both: in the "T 0" scenario D, C and B close from the top
// down, then A gets Resume(true) because its page is uncovered and Resume(false) because B above
// it is gone. With "T 1" B is itself the top group of that page, so Resume(true) is all that A and
// B receive.
INSTANTIATE_TEST_SUITE_P(
    Stack, UIStackScenarios,
    ::testing::Values(
        Scenario{"OverlayPausesAndBackResumesWithinThePage",
                 {{"O A", {"A.Show(0)"}, "A+"},
                  {"O B", {"A.Pause(false)", "B.Show(0)"}, "A+ B+"},
                  {"B", {"B.Close", "A.Resume(false)"}, "A+"}}},
        Scenario{"CoverHidesEveryGroupOfThePageAndBackBringsThemBack",
                 {{"O A", {"A.Show(0)"}, "A+"},
                  {"O B", {"A.Pause(false)", "B.Show(0)"}, "A+ B+"},
                  {"C C", {"A.Pause(true)", "B.Pause(true)", "C.Show(0)"}, "A- B- C+"},
                  {"B", {"C.Close", "A.Resume(true)", "B.Resume(true)"}, "A+ B+"}}},
        Scenario{"GroupOfTwoTemplatesGetsCallbacksInTemplateOrder",
                 {{"O Bg,Dlg", {"Bg.Show(0)", "Dlg.Show(0)"}, "Bg+ Dlg+"},
                  {"O Help", {"Bg.Pause(false)", "Dlg.Pause(false)", "Help.Show(0)"}, "Bg+ Dlg+ Help+"},
                  {"B", {"Help.Close", "Bg.Resume(false)", "Dlg.Resume(false)"}, "Bg+ Dlg+"},
                  {"B", {"Bg.Close", "Dlg.Close"}, ""}}},
        Scenario{"BackOnASingleGroupPagePopsItAndTheLowerPageResumesFromCover",
                 {{"O A", {"A.Show(0)"}, "A+"},
                  {"C B", {"A.Pause(true)", "B.Show(0)"}, "A- B+"},
                  {"O D", {"B.Pause(false)", "D.Show(0)"}, "A- B+ D+"},
                  {"B", {"D.Close", "B.Resume(false)"}, "A- B+"},
                  {"B", {"B.Close", "A.Resume(true)"}, "A+"},
                  {"B", {"A.Close"}, ""}}},
        Scenario{"BackToAGroupOnALowerPageClosesEverythingAbove",
                 {{"O A", {"A.Show(0)"}, "A+"},
                  {"O B", {"A.Pause(false)", "B.Show(0)"}, "A+ B+"},
                  {"C C", {"A.Pause(true)", "B.Pause(true)", "C.Show(0)"}, "A- B- C+"},
                  {"O D", {"C.Pause(false)", "D.Show(0)"}, "A- B- C+ D+"},
                  {"T 0", {"D.Close", "C.Close", "B.Close", "A.Resume(true)", "A.Resume(false)"}, "A+"}}},
        Scenario{"BackToReactivatesEveryGroupOfTheUncoveredPage",
                 {{"O A", {"A.Show(0)"}, "A+"},
                  {"O B", {"A.Pause(false)", "B.Show(0)"}, "A+ B+"},
                  {"C C", {"A.Pause(true)", "B.Pause(true)", "C.Show(0)"}, "A- B- C+"},
                  {"T 1", {"C.Close", "A.Resume(true)", "B.Resume(true)"}, "A+ B+"}}},
        Scenario{"BackToTheTopGroupDoesNothing",
                 {{"O A", {"A.Show(0)"}, "A+"},
                  {"O B", {"A.Pause(false)", "B.Show(0)"}, "A+ B+"},
                  {"T 1", {}, "A+ B+"}}},
        Scenario{"BackToAGroupNotOnTheStackEmptiesIt",
                 {{"O A", {"A.Show(0)"}, "A+"},
                  {"C B", {"A.Pause(true)", "B.Show(0)"}, "A- B+"},
                  {"O D", {"B.Pause(false)", "D.Show(0)"}, "A- B+ D+"},
                  {"X", {"D.Close", "B.Close", "A.Close"}, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFixture, GoingBackOnAnEmptyStackOnlyLogs) {
    struct Case {
        const char* name;
        std::function<void(TestMod&)> op;
        const char* line;
    };
    const Case cases[] = {
        {"Back", [](TestMod& m) { m.Back(true); }, "没有任何界面可以回退"},
        {"BackTo", [](TestMod& m) { m.BackTo(std::make_shared<UIGroup>(), true); }, "fail"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // Counted before the call, so that a container node left behind by a failed operation
        // would show up.
        size_t children = canvas->childCount();
        c.op(*mod);
        Frame();
        // Exactly one line of any level is allowed, and the ASSERT guards the Lines()[0] reads
        // below.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error) << c.name;
        EXPECT_EQ(log.Lines()[0].text, c.line) << c.name;
        EXPECT_TRUE(mod->Pages().empty()) << c.name;
        EXPECT_EQ(canvas->childCount(), children) << c.name;
        EXPECT_TRUE(Events().empty()) << c.name;
    }
}

TEST_F(UIFixture, GroupContainerIsAStretchedGroupNodeThatGoesAwayWithTheGroup) {
    auto group = mod->Overlay({Tpl("A"), Tpl("B")});
    ASSERT_TRUE(group && group->container);
    // A raw pointer for the checks while the group is shown; the node is gone after the Back
    // below, where the handle in `group` is tested instead.
    engine::Node* container = group->container.Get();
    EXPECT_EQ(container->name(), "Group");
    EXPECT_EQ(container->parent(), canvas);
    auto* rt = container->GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    // Anchors at both corners with zero offsets make the container exactly as large as its parent.
    EXPECT_EQ(rt->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(rt->pivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(rt->offsetMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rt->offsetMax(), engine::Vector2(0, 0));
    ASSERT_EQ(group->Items.size(), 2u);
    EXPECT_EQ(group->Items[0].Instance->parent(), container);
    // Sibling order follows template order, so B, the second template, has index 1.
    EXPECT_EQ(group->Items[1].Instance->GetSiblingIndex(), 1);
    EXPECT_EQ(group->Stack.Get(), mod);

    mod->Back(false);
    // The container is destroyed at the end of the frame. `group` is a shared pointer held by the
    // test, so its fields can still be read afterwards.
    Frame();
    EXPECT_FALSE(group->container);
    // Kept for reuse: parked, inactive, under the stack's own object.
    ASSERT_TRUE(group->Items[0].Instance);
    // The instance has moved from the container to the canvas node; had it stayed a child, it
    // would have been destroyed along with the container.
    EXPECT_EQ(group->Items[0].Instance->parent(), canvas);
    EXPECT_FALSE(group->Items[0].Instance->activeSelf());
}

TEST_F(UIFixture, WithoutGroupContainersInstancesSitUnderTheStack) {
    // Must be set before Overlay, which is where the container would be created.
    mod->CreateGroupContainer = false;
    auto group = mod->Overlay({Tpl("A")});
    EXPECT_FALSE(group->container);
    EXPECT_EQ(group->Items[0].Instance->parent(), canvas);
}

TEST_F(UIFixture, AMissingTemplateShowsNothingAndChangesNothing) {
    mod->Overlay({Tpl("A")});
    Events().clear();
    engine::LogCapture log;
    // One usable template next to a null one: the whole group is refused, not just the null entry.
    auto group = mod->Overlay({Tpl("Bg"), nullptr});
    EXPECT_EQ(group, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing"));
    EXPECT_TRUE(Events().empty());  // no pause of A, no half-built group
    ASSERT_EQ(mod->Pages().size(), 1u);
    EXPECT_EQ(mod->TopPage()->Groups.size(), 1u);
    // Bg did not even get a pool list, although its template is valid. Tpl returns the same
    // pointer per label, so this asks about the template that was passed above.
    EXPECT_EQ(mod->ListOf(Tpl("Bg")), nullptr);
}

TEST_F(UIFixture, CallbacksSkipItemsWhoseInstanceIsGone) {
    auto a = mod->Overlay({Tpl("A")});
    auto b = mod->Overlay({Tpl("B")});
    // Destroys A's instance behind the stack's back while its group stays on the page.
    engine::Destroy(a->Items[0].Instance.Get());
    Frame();
    Events().clear();
    mod->Back(true);
    Frame();
    // A would normally get Resume(false) here.
    EXPECT_EQ(StackEvents(), (std::vector<std::string>{"B.Close"}));
    mod->Back(true);  // A's group: no instance, so no callback, but the group still goes
    Frame();
    EXPECT_TRUE(mod->Pages().empty());
}

// A screen that closes itself (Back(true)) when it resumes, as a dialog does whose reason to stay
// went away while it was covered.
class ClosesOnResume : public Probe {
public:
    void OnUIResume(bool fromCover) override {
        // Records the resume before going back, so the log shows R.Resume(false) ahead of the
        // closes it causes.
        Probe::OnUIResume(fromCover);
        // Calls back into the stack while the outer Back is still sending resumes.
        if (auto* m = TestMod::Ins) m->Back(true);
    }
};

TEST_F(UIFixture, AScreenMayGoBackFromItsOwnResume) {
    engine::Templates::RegisterBehaviour<ClosesOnResume>("ClosesOnResume");
    // The "label" value reaches the field that Probe declares, since ClosesOnResume inherits its
    // DeclareFields.
    auto self = engine::Template::Parse(
        "UI/R", R"({"name": "R", "components": [{"type": "ClosesOnResume", "label": "R"}]})");
    // Z comes after R in the same group, so the outer walk still has an item to visit once R has
    // closed the group. That is why Z.Resume(false) arrives after Z.Close.
    mod->Overlay({self, Tpl("Z")});
    mod->Overlay({Tpl("B")});
    Events().clear();
    mod->Back(true);
    Frame();
    // The resumed group is closed from inside its own resume; the walk over it still finishes.
    EXPECT_EQ(StackEvents(), (std::vector<std::string>{"B.Close", "R.Resume(false)", "R.Close", "Z.Close",
                                                       "Z.Resume(false)"}));
    EXPECT_TRUE(mod->Pages().empty());
}

TEST_F(UIFixture, ShowArgumentsReachOnUIShow) {
    mod->Overlay({Tpl("A")}, framework::MakeUIArgs(3, "x", 2.5));
    // Probe records the number of arguments, not their values.
    EXPECT_EQ(StackEvents(), (std::vector<std::string>{"A.Show(3)"}));
}

}  // namespace
