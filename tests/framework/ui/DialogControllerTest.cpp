#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/DialogController.h"
#include "framework/ui/OkDialog.h"
#include "framework/ui/YesNoDialog.h"
#include "tests/framework/ui/UITestSupport.h"

using namespace uitest;
using framework::Dialog;
using framework::DialogController;
using framework::DialogShow;
using framework::DialogType;

namespace {

// Typed dialog templates with an animator: "Idle" -show-> "show" (0.25 s, back to Idle),
// "Idle" -hide-> "hide" (0.3 s).
std::string DialogJson(const std::string& type, const std::string& hiding) {
    return R"({"name": ")" + type + R"(", "components": [
        {"type": "Animator", "defaultState": "Idle",
         "states": [{"name": "Idle"}, {"name": "show", "length": 0.25, "next": "Idle"}, {"name": "hide", "length": 0.3}],
         "transitions": [{"from": "Idle", "trigger": "show", "to": "show"}, {"from": "Idle", "trigger": "hide", "to": "hide"}]},
        {"type": ")" +
           type + R"(", "hidingAnimation": ")" + hiding + R"(", "title": "Title", "message": "Message",
         "yesButton": "Yes", "noButton": "No", "okButton": "Yes"}],
      "children": [{"name": "Title", "components": [{"type": "Text"}]}, {"name": "Message", "components": [{"type": "Text"}]},
                   {"name": "Yes", "components": [{"type": "Button"}]}, {"name": "No", "components": [{"type": "Button"}]}]})";
}

class Dialogs : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Node* n = engine::Node::Create("Dialogs");
        n->SetPosition({3, 4, 0});
        ctl = n->AddComponent<DialogController>();
        ctl->baseDialogs.resize(10);
        auto yesNo = DialogJson("YesNoDialog", "hide");
        auto ok = DialogJson("OkDialog", "");
        // Remove the fields an OkDialog does not have, so binding stays quiet.
        for (const char* f : {R"("yesButton": "Yes", "noButton": "No", )"})
            ok.erase(ok.find(f), std::string(f).size());
        for (const char* f : {R"(, "okButton": "Yes")"}) yesNo.erase(yesNo.find(f), std::string(f).size());
        ctl->baseDialogs[int(DialogType::YesNo)] = engine::Template::Parse("UI/YesNo", yesNo);
        ctl->baseDialogs[int(DialogType::Ok)] = engine::Template::Parse("UI/Ok", ok);
        ctl->onDialogsOpened = [this] { ++opened; };
        ctl->onDialogsClosed = [this] { ++closed; };
    }
    DialogController* ctl = nullptr;
    int opened = 0;
    int closed = 0;
};

TEST_F(Dialogs, ADialogIsBuiltAtTheControllerStampedWithItsTypeAndShown) {
    Dialog* d = ctl->ShowDialog(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->node()->position(), engine::Vector3(3, 4, 0));
    EXPECT_EQ(d->dialogType, DialogType::Ok);
    EXPECT_TRUE(d->isShowing);
    // No frame has run yet: ShowDialog itself has already started the "show" clip.
    EXPECT_EQ(d->anim->CurrentStateName(), "show");
    EXPECT_EQ(ctl->current.Get(), d);
    EXPECT_EQ(ctl->dialogs.size(), 1u);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ctl->IsDialogShowing());
    EXPECT_TRUE(ctl->IsDialogShowing(DialogType::Ok));
    EXPECT_FALSE(ctl->IsDialogShowing(DialogType::YesNo));
}

TEST_F(Dialogs, OptionsDecideWhatHappensToTheDialogOnTop) {
    struct Case {
        DialogShow option;
        bool shown;       // the new dialog was shown
        const char* old;  // the old dialog afterwards: "showing", "hidden" or "gone"
        size_t stacked;   // dialogs on the controller's stack
        int closedCalls;  // onDialogsClosed
    };
    const Case cases[] = {
        {DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, false, "showing", 1, 0},
        {DialogShow::REPLACE_CURRENT, true, "gone", 1, 1},
        {DialogShow::STACK, true, "hidden", 2, 0},
        {DialogShow::SHOW_PREVIOUS, true, "gone", 1, 1},
        {DialogShow::OVER_CURRENT, true, "gone", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.option));
        Dialog* old = ctl->ShowDialog(DialogType::Ok, DialogShow::REPLACE_CURRENT);
        Advance(0.5f);  // "show" has played: back to Idle
        engine::Ref<Dialog> oldRef(old);
        opened = closed = 0;
        Dialog* d = ctl->ShowDialog(DialogType::YesNo, c.option);
        Advance(0.5f);  // past the old dialog's immediate destruction
        EXPECT_EQ(d != nullptr, c.shown);
        EXPECT_EQ(ctl->current.Get(), c.shown ? d : oldRef.Get());
        std::string state = !oldRef                        ? "gone"
                            : oldRef->isShowing            ? "showing"
                            : oldRef->node()->activeSelf() ? "?"
                                                           : "hidden";
        EXPECT_EQ(state, c.old);
        EXPECT_EQ(ctl->dialogs.size(), c.stacked);
        EXPECT_EQ(closed, c.closedCalls);
        EXPECT_EQ(opened, c.shown ? 1 : 0);
        // Clean slate: close whatever is left.
        while (ctl->IsDialogShowing()) {
            ctl->CloseCurrentDialog();
            Advance(0.5f);
        }
        ASSERT_TRUE(ctl->dialogs.empty());
    }
}

TEST_F(Dialogs, ClosingTheTopOfAStackShowsTheOneBelowAgain) {
    Dialog* below = ctl->ShowDialog(DialogType::Ok);
    Advance(0.5f);
    Dialog* top = ctl->ShowDialog(DialogType::YesNo, DialogShow::STACK);
    Advance(0.5f);
    opened = 0;
    // No time passes before the checks: the lower dialog is back at once, without waiting for the
    // upper one's "hide" clip. Its return counts as opened, and onDialogsClosed comes with the
    // second close, when the stack runs empty.
    ctl->CloseCurrentDialog();
    EXPECT_EQ(ctl->current.Get(), below);
    EXPECT_TRUE(below->node()->activeSelf());
    EXPECT_TRUE(below->isShowing);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(top->isShowing);
    ctl->CloseCurrentDialog();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ctl->IsDialogShowing());
}

TEST_F(Dialogs, WithNoDialogShowPreviousShowsWithoutTakingItOnTheStack) {
    Dialog* d = ctl->ShowDialog(DialogType::Ok, DialogShow::SHOW_PREVIOUS);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isShowing);
    EXPECT_TRUE(ctl->dialogs.empty());
    EXPECT_EQ(opened, 0);
    // The controller doesn't have this dialog on its stack, so it is closed through its own
    // pointer.
    d->Close();
    Frame();
    EXPECT_EQ(closed, 0);  // not subscribed
    EXPECT_FALSE(ctl->IsDialogShowing());
}

TEST_F(Dialogs, CloseWaitsForTheHidingClipOnlyWhenThereIsOne) {
    struct Case {
        DialogType type;  // YesNo hides with "hide" (0.3 s); Ok has no hiding state
        // Seconds after Close by which the object is gone. With 0 there is no clip to wait for and
        // the check in between is skipped.
        float destroyedBy;
    };
    for (Case c : {Case{DialogType::YesNo, 0.3f}, Case{DialogType::Ok, 0.0f}}) {
        SCOPED_TRACE(int(c.type));
        Dialog* d = ctl->ShowDialog(c.type);
        Advance(0.5f);
        int completely = 0;
        // Closing has two stages: onDialogsClosed comes with the call to Close, this event when
        // the dialog is really finished. The counter shows that it fires once and not early.
        d->onDialogCompletelyClosed.AddListener([&completely](Dialog*) { ++completely; });
        engine::Ref<Dialog> ref(d);
        d->Close();
        EXPECT_EQ(closed, 1);  // the closed notification comes at once
        EXPECT_FALSE(d->isShowing);
        if (c.destroyedBy > 0) {
            EXPECT_EQ(d->anim->CurrentStateName(), "hide");
            // Looks at 0.25 s, just before the clip ends, and then 0.1 s further on at 0.35 s,
            // just after it. The margins keep the test from depending on the exact frame.
            Advance(c.destroyedBy - 0.05f);
            EXPECT_TRUE(ref);
            EXPECT_EQ(completely, 0);
        }
        Advance(0.1f);
        EXPECT_FALSE(ref);
        EXPECT_EQ(completely, 1);
        // The object is destroyed by now, so the raw pointer must not be used again.
        d = nullptr;
        closed = 0;
    }
}

TEST_F(Dialogs, TheBackKeyClosesTheCurrentDialogUnlessEscapeIsOff) {
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        Dialog* d = ctl->ShowDialog(DialogType::Ok);
        d->enableEscape = escape;
        Advance(0.5f);
        framework::BackKey::Press();
        Frame();
        // With escape on the key has closed the dialog; with it off the dialog stays and the
        // CloseCurrentDialog below clears it away.
        EXPECT_EQ(ctl->IsDialogShowing(), !escape);
        ctl->CloseCurrentDialog();
        Frame();
    }
}

TEST_F(Dialogs, YesNoAndOkDialogsGetTheirTextsAndCallbacks) {
    std::vector<std::string> heard;
    Dialog* d = ctl->ShowYesNoDialog(
        "Quit?", "Leave the hangar", [&] { heard.push_back("yes"); }, [&] { heard.push_back("no"); });
    auto* yn = dynamic_cast<framework::YesNoDialog*>(d);
    ASSERT_NE(yn, nullptr);
    EXPECT_EQ(yn->title->text, "Quit?");
    EXPECT_EQ(yn->message->text, "Leave the hangar");
    yn->noButton->Click();
    yn->yesButton->Click();
    EXPECT_EQ(heard, (std::vector<std::string>{"no", "yes"}));

    Dialog* o = ctl->ShowOkDialog(
        "Done", "Saved", [&] { heard.push_back("ok"); }, DialogShow::STACK);
    auto* ok = dynamic_cast<framework::OkDialog*>(o);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->title->text, "Done");
    EXPECT_EQ(ok->message->text, "Saved");
    ok->okButton->Click();
    EXPECT_EQ(heard.back(), "ok");
    // CloseDialog closes only a current dialog of that type.
    ctl->CloseDialog(DialogType::YesNo);
    EXPECT_TRUE(ctl->IsDialogShowing(DialogType::Ok));
    ctl->CloseDialog(DialogType::Ok);
    EXPECT_TRUE(ctl->IsDialogShowing(DialogType::YesNo));
}

TEST_F(Dialogs, TextsAndCallbacksAreInPlaceWhenTheDialogOpens) {
    struct Case {
        const char* name;
        std::function<Dialog*()> show;
    };
    std::string titleSeen, messageSeen;
    bool callbackSeen = false;
    ctl->onDialogsOpened = [&] {
        Dialog* d = ctl->current.Get();
        if (auto* yn = dynamic_cast<framework::YesNoDialog*>(d)) {
            titleSeen = yn->title->text;
            messageSeen = yn->message->text;
            callbackSeen = bool(yn->onYesClick) && bool(yn->onNoClick);
        } else if (auto* ok = dynamic_cast<framework::OkDialog*>(d)) {
            titleSeen = ok->title->text;
            messageSeen = ok->message->text;
            callbackSeen = bool(ok->onOkClick);
        }
    };
    const Case cases[] = {
        {"yes/no",
         [&] {
             return ctl->ShowYesNoDialog(
                 "T", "M", [] {}, [] {});
         }},
        {"ok", [&] { return ctl->ShowOkDialog("T", "M", [] {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        titleSeen = messageSeen = "";
        callbackSeen = false;
        ASSERT_NE(c.show(), nullptr);
        EXPECT_EQ(titleSeen, "T");
        EXPECT_EQ(messageSeen, "M");
        EXPECT_TRUE(callbackSeen);
        ctl->CloseCurrentDialog();
        Advance(0.5f);
    }
}

TEST_F(Dialogs, ADialogStackedOverBeforeItsShowAnimationEndedComesBackClosable) {
    Dialog* below = ctl->ShowDialog(DialogType::Ok);
    Advance(0.1f);  // still in "show"
    // Makes sure the test really interrupts the clip: 0.1 s into its 0.25 s. If "show" were
    // shorter, the dialog would be idle when it is hidden and the case would go untested.
    ASSERT_EQ(below->anim->CurrentStateName(), "show");
    ctl->ShowDialog(DialogType::YesNo, DialogShow::STACK);
    Advance(0.5f);
    ctl->CloseCurrentDialog();
    EXPECT_EQ(ctl->current.Get(), below);
    EXPECT_TRUE(below->node()->activeSelf());
    EXPECT_TRUE(below->isShowing);
    // And it can be closed again, with the key as well.
    Advance(0.5f);
    framework::BackKey::Press();
    Frame();
    EXPECT_FALSE(ctl->IsDialogShowing());
    // Just one closed call in the whole test: closing the upper dialog returned to the lower one,
    // and the key then emptied the stack.
    EXPECT_EQ(closed, 1);
}

TEST_F(Dialogs, ATypeWithoutATemplateIsAnErrorLine) {
    // SetUp leaves this slot of baseDialogs empty. The request yields null and an error line, with
    // no notification and nothing on the stack.
    engine::LogCapture log;
    EXPECT_EQ(ctl->ShowDialog(DialogType::RateGame), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no dialog template for type 9"));
    EXPECT_FALSE(ctl->IsDialogShowing());
    EXPECT_EQ(opened, 0);
}

TEST_F(Dialogs, ADialogWithoutAnAnimatorCanStillBeShownAndClosed) {
    // The bare "Dialog" component has no animator, texts or buttons, so showing and closing must
    // not depend on any clip being played.
    ctl->baseDialogs[int(DialogType::Pause)] =
        engine::Template::Parse("UI/Pause", R"({"name": "Pause", "components": [{"type": "Dialog"}]})");
    Dialog* d = ctl->ShowDialog(DialogType::Pause);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isShowing);
    ctl->CloseCurrentDialog();
    EXPECT_FALSE(ctl->IsDialogShowing());
    EXPECT_EQ(closed, 1);
}

}  // namespace
