// Text entry through the driver into a real input field on the running game's menu canvas.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/template/Template.h"
#include "engine/ui/InputField.h"
#include "framework/json/JToken.h"
#include "tests/e2e/DriverFixture.h"

namespace e2e {
namespace {

class TextEntry : public DriverFixture {
protected:
    // A name field and a password field from a template, on the menu module's canvas.
    void SetUp() override {
        DriverFixture::SetUp();
        auto tpl = engine::Template::Parse("Fields", R"({"name": "Fields", "rect": {"stretch": true},
          "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "sortingOrder": 500}],
          "children": [
            {"name": "Name", "rect": {"size": [600, 100], "pos": [0, 200]},
             "components": [{"type": "Image"}, {"type": "InputField", "textComponent": "Text", "characterLimit": 12}],
             "children": [{"name": "Text", "rect": {"stretch": true},
                           "components": [{"type": "Text", "fontSize": 40, "raycastTarget": false}]}]},
            {"name": "Password", "rect": {"size": [600, 100], "pos": [0, 0]},
             "components": [{"type": "Image"}, {"type": "InputField", "textComponent": "Text", "contentType": "Password"}],
             "children": [{"name": "Text", "rect": {"stretch": true},
                           "components": [{"type": "Text", "fontSize": 40, "raycastTarget": false}]}]}]})");
        ASSERT_TRUE(tpl);
        ASSERT_TRUE(engine::Instantiate(tpl));
    }
    framework::JTokenPtr Field() { return (*(*Dump())["ui"])["focusedField"]; }
};

TEST_F(TextEntry, TypedTextAndKeysReachTheFocusedFieldAndPasswordsShowOnlyStars) {
    EXPECT_NE(Fails(R"({"cmd":"type","text":"x"})").find("no input field has focus"), std::string::npos);
    EXPECT_TRUE(Field()->IsNull());

    Do(R"({"cmd":"tap","path":"Fields/Name"})");
    Do(R"({"cmd":"type","text":"pilot 7"})");
    Do(R"({"cmd":"key","key":"left","shift":true})");
    Do(R"({"cmd":"type","text":"9"})");
    framework::JTokenPtr f = Field();
    EXPECT_EQ((*f)["node"]->OptString(), "Fields/Name");
    EXPECT_EQ((*f)["shown"]->OptString(), "pilot 9");
    EXPECT_EQ((*f)["caret"]->OptInt(-1), 7);
    EXPECT_NE(Fails(R"({"cmd":"key","key":"tab"})").find("\"key\" must be"), std::string::npos);

    Do(R"({"cmd":"tap","path":"Fields/Password"})");
    Do(R"({"cmd":"type","text":"hunter2"})");
    const std::string dump = Dump()->ToString();
    EXPECT_EQ(dump.find("hunter2"), std::string::npos) << "a password never appears in a dump";
    EXPECT_EQ((*Field())["shown"]->OptString(), "*******");
    Do(R"({"cmd":"type","text":"!","submit":true})");
    EXPECT_TRUE(Field()->IsNull());
}

}  // namespace
}  // namespace e2e
