#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/json/JToken.h"
#include "framework/json/JsonReader.h"

using namespace framework;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

std::string Outcome(std::string_view text) {
    try {
        return JToken::Parse(text)->ToString();
    } catch (const JsonException& e) {
        return std::string("error: ") + e.what();
    }
}

// Doubles from just below the 15-digit boundary up to the largest one write as that boundary's
// text, which must read back (as the largest double) so a saved tree never becomes unreadable.
TEST(JsonLargestDouble, WrittenTextReadsBack) {
    const double cases[] = {kMax, -kMax, std::nextafter(kMax, 0.0), 1.7976931348623153e308,
                            -1.7976931348623153e308};
    for (double v : cases) {
        auto a = std::make_shared<JArray>();
        a->Add(v);
        const std::string text = a->ToString();
        EXPECT_EQ(text, v > 0 ? "[1.79769313486232E+308]" : "[-1.79769313486232E+308]");
        auto back = JArray::Parse(text);
        ASSERT_TRUE(back) << text;
        auto d = std::dynamic_pointer_cast<JDouble>((*back)[0]);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->value(), v > 0 ? kMax : -kMax) << text;
        EXPECT_EQ(back->ToString(), text) << "writing the read-back tree gives the same text";
    }
    // Just below the boundary a 15-digit text is in range and reads as itself.
    auto below = JArray::Parse("[1.79769313486231E+308]");
    EXPECT_EQ((*below)[0]->AsDouble(), 1.79769313486231e308);
}

TEST(JsonLargestDouble, OutOfRangeNumbers) {
    struct Case {
        const char* text;
        const char* outcome;
    } cases[] = {
        {"[1.8e308]", "[1.79769313486232E+308]"},
        {"[-1.5E+309]", "[-1.79769313486232E+308]"},
        {"[123.0e99999]", "[1.79769313486232E+308]"},
        {"[1e-400]", "[0.0]"},
        {"[-1.5e-400]", "[0.0]"},
        {"[1e400]", "error: Invalid token '1e400' in input string"},
        {"[-2E+308]", "error: Invalid token '-2E+308' in input string"},
        {"[99999999999999999999]", "error: Invalid token '99999999999999999999' in input string"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.text), c.outcome) << c.text;
}

// Leniencies beyond comments, single quotes and the byte-order mark, kept on purpose: stored
// documents may rely on them.
TEST(JsonReaderLeniency, AcceptedAndRejected) {
    struct Case {
        std::string text;
        std::string outcome;
    } cases[] = {
        {"[\"a\x01"
         "b\tc\nd\x1F\"]",
         R"(["a\u0001b\tc\nd\u001F"])"},  // raw control characters in strings
        {"[\x7F\"x\x7F\"]", "error: Invalid character '\x7F' in input string"},
        {"\f[\v1,\f2\v]\v", "[1,2]"},                // form feed and vertical tab are blanks
        {"[\"it\\'s\"]", R"(["it's"])"},             // \' in a double-quoted string
        {"['it\\'s', '\\\"']", R"(["it's","\""])"},  // and in a single-quoted one
        {"[\"a'b\", 'a\"b']", R"(["a'b","a\"b"])"},  // the other quote is a plain character
        {"[1] ]", "[1]"},                            // text after the top is not examined
        {"{\"a\":1,\"a\":[2]}", R"({"a":[2]})"},
        {std::string(JsonReader::MaxDepth, '[') + std::string(JsonReader::MaxDepth, ']'),
         std::string(JsonReader::MaxDepth, '[') + std::string(JsonReader::MaxDepth, ']')},
        {std::string(JsonReader::MaxDepth + 1, '[') + std::string(JsonReader::MaxDepth + 1, ']'),
         "error: Invalid token '[' in input string"},
        {"[\v", "error: Input doesn't evaluate to proper JSON text"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.text), c.outcome) << c.text;
}

}  // namespace
