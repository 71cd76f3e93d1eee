#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "framework/json/JToken.h"
#include "framework/json/JsonReader.h"

using namespace framework;

namespace {

// Turns a parse into a comparable string, so a text that parses when it should fail shows up as a
// readable mismatch. Only JsonException is caught; another exception type escapes and fails the
// test.
std::string ParseError(std::string_view text) {
    try {
        JToken::Parse(text);
    } catch (const JsonException& e) {
        return e.what();
    }
    return "<parsed>";
}

// Parse and OptParse differ on bad input. For text of the wrong kind, such as "[1]" for an object,
// Parse returns null, and for broken text it throws; OptParse turns both into its fallback, or
// into an empty container when none is given.
TEST(JsonParse, EntryPointsByTopKind) {
    EXPECT_EQ(JObject::OptParse("")->Count(), 0);
    EXPECT_EQ(JObject::OptParse("[1]")->Count(), 0);
    EXPECT_EQ(JObject::OptParse("5")->Count(), 0);
    EXPECT_EQ(JObject::Parse("[1]"), nullptr);
    EXPECT_THROW(JToken::Parse("5"), JsonException);
    EXPECT_THROW(JObject::Parse("{"), JsonException);
    EXPECT_EQ(JArray::Parse("{}"), nullptr);
    EXPECT_EQ(JArray::OptParse("{}")->Count(), 0);
    auto def = std::make_shared<JArray>();
    // Compares shared pointers, so the very same fallback instance has to come back, not an equal
    // copy.
    EXPECT_EQ(JArray::OptParse("[", def), def);
    auto fallback = JToken::Create(1);
    EXPECT_EQ(JToken::OptParse("nope", fallback), fallback);
    EXPECT_EQ(JObject::OptParse(R"({"a":1})", nullptr)->Count(), 1);
}

TEST(JsonParse, NumberKinds) {
    struct Case {
        const char* text;
        const char* kind;
    } cases[] = {{R"({"v":1.5})", "JFloat"},
                 {R"({"v":3})", "JInt"},
                 {R"({"v":3000000000})", "JLong"},
                 {R"({"v":1e39})", "JDouble"},
                 {R"({"v":-2147483648})", "JInt"},
                 {R"({"v":-2147483649})", "JLong"},
                 {R"({"v":2E3})", "JFloat"},
                 {R"({"v":-1.0e-50})", "JFloat"},
                 {R"({"v":1.7976931348623157e308})", "JDouble"}};
    for (const auto& c : cases) {
        auto v = (*JObject::Parse(c.text))["v"];
        std::string kind = dynamic_cast<JFloat*>(v.get())    ? "JFloat"
                           : dynamic_cast<JDouble*>(v.get()) ? "JDouble"
                           : dynamic_cast<JLong*>(v.get())   ? "JLong"
                           : dynamic_cast<JInt*>(v.get())    ? "JInt"
                                                             : "other";
        EXPECT_EQ(kind, c.kind) << c.text;
    }
    // A fractional number keeps single precision.
    EXPECT_EQ((*JObject::Parse(R"({"v":0.1})"))["v"]->AsDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(ParseError("[12345678901234567890]"), "Invalid token '12345678901234567890' in input string");
    EXPECT_EQ(ParseError("[1e400]"), "Invalid token '1e400' in input string");
}

// Read with fractions as doubles, a number with a fraction or an exponent keeps every digit a double
// holds; whole numbers keep their integer kinds.
TEST(JsonParse, FractionsReadAsDoubles) {
    struct Case {
        const char* text;
        double value;
        bool isDouble;
    } cases[] = {
        {R"({"v":1700001061.5})", 1700001061.5, true},  // a float is 1700001024
        {R"({"v":0.1})", 0.1, true},
        {R"({"v":2E3})", 2000.0, true},
        {R"({"v":1e39})", 1e39, true},
        {R"({"v":3})", 3.0, false},
        {R"({"v":3000000000})", 3000000000.0, false},
    };
    for (const auto& c : cases) {
        JTokenPtr v = (*JsonReader::Read(c.text, JsonReader::Fractions::Double))["v"];
        EXPECT_EQ(dynamic_cast<JDouble*>(v.get()) != nullptr, c.isDouble) << c.text;
        EXPECT_EQ(v->AsDouble(), c.value) << c.text;
    }
}

TEST(JsonParse, LenientSyntax) {
    auto o = JObject::Parse(R"(
        // line comment
        { /* block */ 'single': 'it', "esc":'a\'b"c', "a":1, "a":2, "b":3 } trailing ] garbage)");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ToString(), R"({"single":"it","esc":"a'b\"c","a":2,"b":3})")
        << "single-quoted strings end at their quote; a repeated key keeps its first place";
    EXPECT_EQ(JArray::Parse("\xEF\xBB\xBF[true,false,null]")->ToString(), "[true,false,null]");
    EXPECT_EQ((*JObject::Parse(R"({"u":"\u00e9\uD83D\uDE00\/"})"))["u"]->AsString(),
              "\xC3\xA9\xF0\x9F\x98\x80/");
}

// There are three kinds of message: the input ends too early, a complete token stands in the wrong
// place, or a character cannot start or continue a token. In "[01]" the 0 is already a whole
// number, so the 1 is reported as a token; in "[1.]" a digit has to follow the point, so the
// bracket is reported as a character.
TEST(JsonParse, ErrorMessages) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Input doesn't evaluate to proper JSON text"},
        {"   // only a comment", "Input doesn't evaluate to proper JSON text"},
        {"[1,2", "Input doesn't evaluate to proper JSON text"},
        {R"({"a":"open)", "Input doesn't evaluate to proper JSON text"},
        {"[tr", "Input doesn't evaluate to proper JSON text"},
        {"/* never closed", "Input doesn't evaluate to proper JSON text"},
        {"5", "Invalid token '5' in input string"},
        {"\"text\"", "Invalid token '\"text\"' in input string"},
        {"true", "Invalid token 'true' in input string"},
        {"}", "Invalid token '}' in input string"},
        {"[1,]", "Invalid token ']' in input string"},
        {R"({"a" 1})", "Invalid token '1' in input string"},
        {R"({"a":1,})", "Invalid token '}' in input string"},
        {"{1:2}", "Invalid token '1' in input string"},
        {"[1 2]", "Invalid token '2' in input string"},
        {"[01]", "Invalid token '1' in input string"},
        {"[@]", "Invalid character '@' in input string"},
        {"[+1]", "Invalid character '+' in input string"},
        {"[1.]", "Invalid character ']' in input string"},
        {"[trux]", "Invalid character 'x' in input string"},
        {R"(["\q"])", "Invalid character 'q' in input string"},
        {R"(["\u12G4"])", "Invalid character 'G' in input string"},
        {"[/x]", "Invalid character '/' in input string"},
        {"[\"\xFF\"]", "Invalid character '\xEF\xBF\xBD' in input string"},
        {"[\"\xC0\xAF\"]", "Invalid character '\xEF\xBF\xBD' in input string"},
        {"[\"\xED\xA0\x80\"]", "Invalid character '\xEF\xBF\xBD' in input string"},
        {"[\"\xE4\xB8", "Input doesn't evaluate to proper JSON text"},
        {"[\xE4\xB8\xAD]", "Invalid character '\xE4\xB8\xAD' in input string"},
    };
    // A stray FF, the overlong C0 AF and the encoded surrogate ED A0 80 are all reported as
    // U+FFFD, the bytes EF BF BD. A sequence cut off by the end of the text counts as input that
    // ends too early.
    for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

TEST(JsonParse, HostileNestingIsRejectedWithoutRecursion) {
    std::string deep(1000000, '[');
    // Without a depth limit this text would be reported as ending too early; the limit shows as an
    // unexpected bracket instead. Exactly MaxDepth levels still have to parse.
    EXPECT_EQ(ParseError(deep), "Invalid token '[' in input string");
    std::string ok(JsonReader::MaxDepth, '[');
    ok += std::string(JsonReader::MaxDepth, ']');
    auto t = JToken::Parse(ok);
    EXPECT_EQ(t->ToString(), ok);
    EXPECT_EQ(JToken::Parse(t->ToFormatString())->ToString(), ok);
}

TEST(JsonParse, DeepTreeBuiltInCodeIsReleasedIteratively) {
    auto root = std::make_shared<JArray>();
    JArray* cur = root.get();
    // Observes the innermost array without keeping it alive, so its expiry shows that the release
    // reached the bottom of the chain.
    std::weak_ptr<JToken> deepest;
    for (int i = 0; i < 200000; ++i) {
        auto next = std::make_shared<JArray>();
        JArray* raw = next.get();
        cur->AddToken(next);
        // Every second level also holds an object with an array inside, so the release has to cope
        // with both container kinds.
        if (i % 2 == 0) {
            auto o = std::make_shared<JObject>();
            o->Add("k", std::make_shared<JArray>());
            cur->AddToken(o);
        }
        // The raw pointer stays usable after next leaves scope, because the parent array now
        // shares ownership.
        cur = raw;
        deepest = next;
    }
    ASSERT_FALSE(deepest.expired());
    root.reset();  // a recursive release would overflow the stack here
    EXPECT_TRUE(deepest.expired());
}

struct WriteCase {
    std::string json;      // parsed, then written compactly
    std::string expected;  // exact compact text
};

class CompactWriter : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CompactWriter, ExactText) {
    EXPECT_EQ(JToken::Parse(GetParam().json)->ToString(), GetParam().expected);
}

// Control and non-ASCII characters become escapes with uppercase hex, and a lone surrogate
// survives as its escape. Floats keep seven significant digits, so 123456789.0 becomes
// 1.234568E+08; doubles keep fifteen. A whole float in plain notation keeps its ".0".
INSTANTIATE_TEST_SUITE_P(
    Texts, CompactWriter,
    ::testing::Values(
        WriteCase{"{ \"a\" : [ 1 , 2 ] , \"b\" : { } , \"c\" : [ ] }", R"({"a":[1,2],"b":{},"c":[]})"},
        WriteCase{R"(["q\"b\\s/\b\f\n\r\t"])", R"(["q\"b\\s/\b\f\n\r\t"])"},
        WriteCase{R"(["\u0001\u001f\u007f"])", R"(["\u0001\u001F\u007F"])"},
        WriteCase{"[\"\xC3\xA9\"]", R"(["\u00E9"])"},
        WriteCase{"[\"\xE4\xB8\xAD\xE6\x96\x87\"]", R"(["\u4E2D\u6587"])"},
        WriteCase{"[\"\xF0\x9F\x98\x80\"]", R"(["\uD83D\uDE00"])"},
        WriteCase{R"(["\uD800x"])", R"(["\uD800x"])"},
        WriteCase{"[1.5, 2.0, 1e7, 0.1, 123456789.0, 1e-5, -0.0001]",
                  "[1.5,2.0,1E+07,0.1,1.234568E+08,1E-05,-0.0001]"},
        WriteCase{"[1e39, 123456789012345678e30]", "[1E+39,1.23456789012346E+47]"},
        WriteCase{"[5, -7, 3000000000, true, false, null]", "[5,-7,3000000000,true,false,null]"}));

// Inside a container a whole double is written as 5.0, which keeps it apart from the integer 5.
TEST(JsonWrite, ValueKindsAndMissingMembers) {
    auto o = std::make_shared<JObject>();
    o->Add("d", 5.0);
    o->Add("f", 2.5f);
    o->Add("i", 5);
    o->Add("big", 1e20);
    o->Add("e", "\xC3\xA9");
    o->Add("none", std::make_shared<JNone>("x"));
    EXPECT_EQ(o->ToString(), R"({"d":5.0,"f":2.5,"i":5,"big":1E+20,"e":"\u00E9","none":null})");
    EXPECT_EQ(std::make_shared<JNone>()->ToString(), "null");
    EXPECT_EQ(std::make_shared<JNull>()->ToString(), "null");
    EXPECT_EQ(JToken::Create(5.0)->ToString(), "5") << "a value's ToString is its plain text";
    // Asked directly, a string value returns its raw text; quotes and escapes belong to the
    // container's output.
    EXPECT_EQ(JToken::Create("a\"b")->ToString(), "a\"b");
    // A malformed byte in a text built in code is written as the replacement character.
    EXPECT_EQ(JArray(std::vector<std::string>{"a\xFFz"}).ToString(), R"(["a\uFFFDz"])");
}

// The writer driven token by token: a missing text is written as null, in both forms.
TEST(JsonWrite, MissingTextIsNull) {
    for (bool indented : {false, true}) {
        JsonWriter w(indented);
        w.WriteArrayStart();
        w.Write(static_cast<const char*>(nullptr));
        // An empty text is still a text and must not be treated like the null pointer.
        w.Write("");
        w.WriteArrayEnd();
        EXPECT_EQ(w.Text(), indented ? "[\n\tnull,\n\t\"\"\n]" : "[null,\"\"]");
    }
}

// The writer keeps spare room past its text: a text read midway, a target that already held text
// and growth across many pieces must all come out exact.
TEST(JsonWrite, AppendsToTargetAcrossGrowth) {
    for (bool indented : {false, true}) {
        std::string target = "x=";
        std::string expected = "x=[";
        {
            JsonWriter w(target, indented);
            w.WriteArrayStart();
            w.Write("a\"b\u00e9");
            expected += indented ? "\n\t\"a\\\"b\\u00E9\"" : "\"a\\\"b\\u00E9\"";
            EXPECT_EQ(w.Text(), expected);
            for (int i = 0; i < 300; ++i) {
                w.Write(i * 7919);
                expected += (indented ? ",\n\t" : ",") + std::to_string(i * 7919);
            }
            w.WriteArrayEnd();
            expected += indented ? "\n]" : "]";
        }
        EXPECT_EQ(target, expected);
    }
}

TEST(JsonWrite, TakeTextEmptiesTheTarget) {
    std::string target = "x";
    std::string taken;
    {
        JsonWriter w(target, false);
        w.WriteArrayStart();
        w.Write(1);
        w.WriteArrayEnd();
        taken = w.TakeText();
    }
    EXPECT_EQ(taken, "x[1]");
    EXPECT_EQ(target, "");
}

TEST(JsonWrite, IndentedForm) {
    auto t = JToken::Parse(R"({"a":1,"b":[true,{}],"c":{"d":"x"},"e":[]})");
    EXPECT_EQ(t->ToFormatString(),
              "{\n\t\"a\": 1,\n\t\"b\": [\n\t\ttrue,\n\t\t{}\n\t],\n\t\"c\": {\n\t\t\"d\": "
              "\"x\"\n\t},\n\t\"e\": []\n}");
    EXPECT_EQ(JToken::Parse("[]")->ToFormatString(), "[]");
    EXPECT_EQ(JToken::Create(1.5)->ToFormatString(), "1.5");
}

// The source is already in the writer's own form, so the first pass must return it unchanged.
// -9223372036854775808 is the smallest 64-bit value; its positive counterpart does not fit a
// signed 64-bit integer, so the sign cannot simply be applied afterwards.
TEST(JsonWrite, RoundTripThroughTextKeepsTheTree) {
    const char* text = R"({"k":[1,2.5,"s\u00E9",{"n":null,"b":false}],"l":-9223372036854775808})";
    auto once = JToken::Parse(text)->ToString();
    EXPECT_EQ(once, text);
    EXPECT_EQ(JToken::Parse(once)->ToString(), once);
}

}  // namespace
