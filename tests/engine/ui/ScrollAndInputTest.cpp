#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "UITestFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RecycleScrollList.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class ScrollList : public uitest::UIFixture {
protected:
    // The base set-up comes first because MakeRect needs its canvas. The cell factory and the
    // listener are in place before SetCount, so the cells built for the rows come from the factory
    // and have their row recorded. Each row takes 100 + 20 = 120 units in a view 500 high.
    void SetUp() override {
        UIFixture::SetUp();
        auto* view = MakeRect("Shop", {600, 500});
        view->node()->AddComponent<Image>();
        view->node()->AddComponent<RectMask>();
        auto* content = MakeRect("Content", {0, 0}, view->node());
        list = view->node()->AddComponent<RecycleScrollList>();
        list->content = content;
        list->cellSize = 100;
        list->spacing = 20;
        list->padding = 10;
        list->createCell = [](Node* parent) { return Node::Create("Cell", parent); };
        list->onCellUpdate.AddListener([this](Node* cell, int row) { rowOf[cell] = row; });
        list->SetCount(100);
    }
    // The canvas-space top edge of a cell.
    float Top(Node* cell) { return cell->GetComponent<RectTransform>()->CanvasCorners()[1].y; }

    RecycleScrollList* list = nullptr;
    // The row last reported for each cell. A reused cell overwrites its entry, so a stale row
    // number would show up as a mismatch.
    std::map<Node*, int> rowOf;
};

TEST_F(ScrollList, OnlyVisibleRowsHaveCellsAndScrolledOutCellsAreReused) {
    // Rows span [10 + 120 i, 110 + 120 i); the view shows [offset, offset + 500).
    struct Case {
        float offset;
        int first, last;
    };
    const Case cases[] = {{0, 0, 4},      {1200, 10, 14},  {1300, 10, 14},
                          {1320, 11, 15}, {99999, 95, 99}, {-50, 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        Node* before = list->CellAt(c.first == 11 ? 10 : -1);
        list->SetScrollPosition(c.offset);
        std::vector<int> want;
        for (int i = c.first; i <= c.last; ++i) want.push_back(i);
        EXPECT_EQ(list->VisibleRows(), want);
        for (int i = c.first; i <= c.last; ++i) {
            Node* cell = list->CellAt(i);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(rowOf[cell], i);
            // Row i's top edge sits 10 + 120 i below the view's top (250) plus the scroll offset.
            EXPECT_NEAR(Top(cell), 250 - (10 + 120.0f * float(i)) + list->scrollPosition(), 0.01f);
        }
        // Row 10 scrolled out at 1320: its cell now shows row 15.
        if (before) {
            EXPECT_EQ(list->CellAt(15), before);
        }
        EXPECT_EQ(list->CellsBuilt(), 5);
    }
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);  // clamped at the start
    list->SetScrollPosition(1e6f);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 11500);  // 20 + 100*100 + 99*20 - 500

    // Fewer rows: the spare cells stay built and hidden.
    list->SetCount(3);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->CellsBuilt(), 5);
    int hidden = 0;
    Node* content = list->content->node();
    for (size_t i = 0; i < content->childCount(); ++i) hidden += content->GetChild(i)->activeSelf() ? 0 : 1;
    EXPECT_EQ(hidden, 2);
}

TEST_F(ScrollList, ScrollToRowGlidesAndADragScrollsByThePointerTravel) {
    // Row 50 starts at 10 + 50 * 120 = 6010, which is the offset that brings its top edge to the
    // top of the view. Two ticks of 0.15 s make up the whole 0.3 s glide.
    list->ScrollToRow(50, 0.3f);
    list->Tick(0.15f);
    float mid = list->scrollPosition();
    EXPECT_GT(mid, 6010 * 0.5f);  // easing out: past half way at half time
    EXPECT_LT(mid, 6010.0f);
    list->Tick(0.15f);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 6010);
    EXPECT_EQ(list->VisibleRows().front(), 50);
    EXPECT_FALSE(list->isGliding());

    // Without inertia the list must stop where the pointer is released, which the last Tick
    // confirms.
    list->inertia = false;
    list->SetScrollPosition(0);
    Vector2 at = canvas->CanvasToScreen({0, 0});
    UIEventSystem::PointerDown(at);
    UIEventSystem::PointerMove(at - Vector2{0, 150});  // finger moves up the screen by 150 px
    UIEventSystem::PointerMove(at - Vector2{0, 200});
    UIEventSystem::PointerUp(at - Vector2{0, 200});
    // Pointer positions are absolute, so the two moves add up to 200 px of travel, not 150 + 200.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 200);
    list->Tick(0.5f);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 200);
}

class Input : public uitest::UIFixture {
protected:
    // The label and the hint cover the whole field, so both are taken out of raycasts to let a
    // press reach the field itself.
    InputField* MakeField(const char* name, Vector2 pos) {
        auto* rt = MakeRect(name, {400, 80}, nullptr, pos);
        rt->node()->AddComponent<Image>();
        auto* f = rt->node()->AddComponent<InputField>();
        auto* label = MakeRect("Text", {400, 80}, rt->node())->node()->AddComponent<Text>();
        label->raycastTarget = false;
        auto* hint = MakeRect("Placeholder", {400, 80}, rt->node())->node()->AddComponent<Text>();
        hint->text = "Password";
        hint->raycastTarget = false;
        f->textComponent = label;
        f->placeholder = hint;
        return f;
    }
};

TEST_F(Input, FocusedFieldTakesTypingMasksPasswordsAndKeepsTheLimit) {
    InputField* account = MakeField("Account", {0, 200});
    InputField* password = MakeField("Password", {0, 0});
    password->contentType = InputField::ContentType::Password;
    password->characterLimit = 6;
    std::vector<std::string> ended;
    account->onEndEdit.AddListener([&](const std::string& s) { ended.push_back("account:" + s); });

    InputField::Type("lost");  // nothing focused: dropped
    EXPECT_EQ(account->text(), "");

    Vector2 a = canvas->CanvasToScreen({0, 200});
    UIEventSystem::PointerDown(a);
    UIEventSystem::PointerUp(a);
    EXPECT_TRUE(account->isFocused());
    InputField::Type(
        "ab\x01"
        "c");
    InputField::Type("\xe4\xb8\xad");  // 中
    EXPECT_EQ(account->text(), "abc\xe4\xb8\xad");
    InputField::Backspace();
    EXPECT_EQ(account->text(), "abc");
    EXPECT_EQ(account->textComponent->text, "abc");
    EXPECT_FALSE(account->placeholder->enabled());

    Vector2 p = canvas->CanvasToScreen({0, 0});
    UIEventSystem::PointerDown(p);
    UIEventSystem::PointerUp(p);
    EXPECT_EQ(ended, (std::vector<std::string>{"account:abc"}));
    EXPECT_TRUE(password->isFocused());
    EXPECT_TRUE(password->placeholder->enabled());
    InputField::Type(
        "\xe5\xaf\x86\xe7\xa0\x81"
        "12345");  // 密码12345: 7 characters, limit 6
    EXPECT_EQ(password->text(),
              "\xe5\xaf\x86\xe7\xa0\x81"
              "1234");
    EXPECT_EQ(password->DisplayText(), "******");
    EXPECT_EQ(password->textComponent->text, "******");
    InputField::Submit();
    EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(Input, TheCaretEditsInsideTheTextAndASelectionIsReplaced) {
    InputField* f = MakeField("Name", {0, 0});
    f->characterLimit = 8;
    auto* caret = MakeRect("Caret", {2, 40}, f->textComponent->node())->node()->AddComponent<Image>();
    f->caret = caret;
    f->ActivateInputField();
    InputField::Type("h\xc3\xa9llo");  // héllo
    struct Step {
        EditKey key;
        bool shift;
        const char* typed;  // typed after the key, or nullptr
        const char* text;
        size_t caret, anchor;
    } steps[] = {
        {EditKey::Home, false, "<", "<h\xc3\xa9llo", 1, 1},
        {EditKey::Right, true, nullptr, "<h\xc3\xa9llo", 2, 1},
        {EditKey::Right, true, "E", "<Ello", 2, 2},  // the selection "hé" is replaced
        {EditKey::End, true, nullptr, "<Ello", 5, 2},
        {EditKey::Left, false, nullptr, "<Ello", 2, 2},  // collapses to the selection's start
        {EditKey::Delete, false, nullptr, "<Elo", 2, 2},
        {EditKey::Backspace, false, nullptr, "<lo", 1, 1},
        {EditKey::Home, false, "123456789", "12345<lo", 5, 5},  // cut to the limit of 8
        {EditKey::SelectAll, false, nullptr, "12345<lo", 8, 0},
        {EditKey::Backspace, false, nullptr, "", 0, 0},
    };
    for (const Step& st : steps) {
        InputField::Key(st.key, st.shift);
        if (st.typed) InputField::Type(st.typed);
        EXPECT_EQ(f->text(), st.text) << int(st.key);
        EXPECT_EQ(f->caretPosition(), st.caret) << st.text;
        EXPECT_EQ(f->anchorPosition(), st.anchor) << st.text;
    }
    EXPECT_TRUE(f->placeholder->enabled());

    // The caret shows after the text, blinks, and moves right as the text grows.
    InputField::Type("ab");
    ASSERT_TRUE(caret->enabled());
    float atTwo = caret->GetComponent<RectTransform>()->anchoredPosition().x;
    InputField::Type("cd");
    EXPECT_GT(caret->GetComponent<RectTransform>()->anchoredPosition().x, atTwo);
    for (int i = 0; i < 40 && caret->enabled(); ++i) eng().Step(1.0f / 60.0f);
    EXPECT_FALSE(caret->enabled()) << "hidden for the second half of its blink";
    InputField::Submit();
    EXPECT_FALSE(caret->enabled());
}

TEST_F(Input, CompositionShowsAtTheCaretAndPasswordsAreNeverCopied) {
    InputField* f = MakeField("Name", {0, 0});
    f->ActivateInputField();
    InputField::Type("ab");
    InputField::Key(EditKey::Left);
    InputField::Compose("zhong");
    EXPECT_EQ(f->text(), "ab") << "composition is not text yet";
    EXPECT_EQ(f->textComponent->text, "azhongb");
    InputField::Type("\xe4\xb8\xad");  // the input method commits 中
    EXPECT_EQ(f->text(),
              "a\xe4\xb8\xad"
              "b");
    EXPECT_EQ(f->textComponent->text,
              "a\xe4\xb8\xad"
              "b");
    InputField::Key(EditKey::SelectAll);
    EXPECT_EQ(InputField::Copy(),
              "a\xe4\xb8\xad"
              "b");
    EXPECT_EQ(InputField::Copy(true),
              "a\xe4\xb8\xad"
              "b");
    EXPECT_EQ(f->text(), "");

    f->contentType = InputField::ContentType::Password;
    InputField::Type("secret");
    InputField::Key(EditKey::SelectAll);
    EXPECT_EQ(InputField::Copy(true), "");
    EXPECT_EQ(f->text(), "secret") << "a password is neither copied nor cut";
    InputField::Compose("ab");
    EXPECT_EQ(f->textComponent->text, "********");
}

}  // namespace
