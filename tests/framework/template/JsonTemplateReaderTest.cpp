/*
 * Tests UI templates written as JSON, from the file to the built node tree. The fixture installs
 * JsonTemplateReader, points the resource loader at a temporary folder and creates an engine. A
 * test writes a template file, loads it by resource path through Template::Load and passes the
 * result to Instantiate. Bad documents must end in a null template and an error line that names
 * the path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/template/JsonTemplateReader.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

class JsonTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetStatics();
        ResourceLoader::Reset();
        // Loaded templates are cached by path, and the tests reuse paths under "UI", so an old
        // entry could hide a new file.
        Template::ClearCache();
        framework::JsonTemplateReader::Install();
        ResourceLoader::SetPackagedRoot(dir.Str());
        std::filesystem::create_directories(dir.Path() / "UI");
        _engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        // The engine goes first, while the template cache and the reader are still in place.
        _engine.reset();
        Template::ClearCache();
        // Takes the reader out again, so it does not stay active for other tests in the same
        // program.
        Template::SetReader(nullptr);
        ResourceLoader::Reset();
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir.Path() / rel, std::ios::binary) << text;
    }

    testsupport::TempDir dir;

private:
    std::unique_ptr<Engine> _engine;
};

TEST_F(JsonTemplates, LoadsAFileByResourcePathAndBuildsIt) {
    // The text holds a comment line and single-quoted strings, which strict JSON forbids; the
    // reader has to accept both.
    Write("UI/Tip.json", R"({
        // The toast: a panel with a label.
        "name": "CommonTip",
        "rect": {"size": [700, 120], "pos": [0, -300]},
        "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "Image", "color": [0, 0, 0, 0.7]}],
        "children": [{"name": "Text", "rect": {"stretch": true},
                      "components": [{"type": "Text", "text": "没有空位", "fontSize": 40, 'alignment': 'MiddleCenter'}]}]
    })");
    LogCapture log;
    TemplatePtr tpl = Template::Load("UI/Tip");
    ASSERT_NE(tpl, nullptr);
    // The template is named after its resource path, while the root node takes its name from the
    // "name" field of the document.
    EXPECT_EQ(tpl->name(), "UI/Tip");
    EXPECT_EQ(Template::Load("UI/Tip"), tpl);  // cached and shared
    Node* root = Instantiate(tpl);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(root->name(), "CommonTip");
    // The size comes from "rect", not from a component entry: the document lists no RectTransform,
    // yet the node has one.
    EXPECT_EQ(root->GetComponent<RectTransform>()->size(), (Vector2{700, 120}));
    EXPECT_FLOAT_EQ(root->GetComponent<Image>()->color.a, 0.7f);
    auto* text = root->Find("Text")->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "没有空位");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
}

TEST_F(JsonTemplates, MissingMalformedAndNonObjectDocumentsAreErrorLines) {
    Write("UI/Bad.json", R"({"name": "Bad", "children": [)");
    Write("UI/List.json", R"([1, 2, 3])");
    struct Case {
        const char* path;
        const char* expected;
    };
    // For the broken document just the start of the message is compared, because the rest is the
    // parser's own wording.
    const Case cases[] = {
        {"UI/Missing", "Template \"UI/Missing\": resource not found"},
        {"UI/Bad", "Template \"UI/Bad\": "},
        {"UI/List", "Template \"UI/List\": the top of a template must be a node object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(Template::Load(c.path), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected));
        // Instantiate accepts the null of a failed load and returns null, so callers may chain the
        // two calls.
        EXPECT_EQ(Instantiate(Template::Load(c.path)), nullptr);
    }
}

}  // namespace
