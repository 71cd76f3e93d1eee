#include <gtest/gtest.h>

#include <string>

#include "tests/support/StrictJson.h"

using testsupport::StrictJson;

// The checker the driver fuzz harness holds every answer line to: it must refuse what the lenient
// reader lets through (Infinity, NaN, single quotes, bad UTF-8) and accept what RFC 8259 allows.
TEST(StrictJson, AcceptsTheGrammarAndRefusesLenientForms) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {R"({"ok":true,"cmd":"press","screen":[1.5,-2e-3,0,1E+308]})", true},
        {" [null, false, \"\\u00e9\\n\", {}] ", true},
        {"\"\xC3\xA9\xF0\x9F\x98\x80\"", true},
        {"{\"screen\":[Infinity.0,Infinity.0]}", false},
        {"[NaN]", false},
        {"[-Infinity]", false},
        {"{'cmd':1}", false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[1e]", false},
        {"{\"a\":1,}", false},
        {"[1] [2]", false},
        {"\"tab\tinside\"", false},
        {"\"\\x41\"", false},
        {"\"\\u12G4\"", false},
        {"\"\xFF\"", false},
        {"\"\xC0\xAF\"", false},          // overlong '/'
        {"\"\xED\xA0\x80\"", false},      // a UTF-16 surrogate
        {"\"\xF4\x90\x80\x80\"", false},  // above U+10FFFF
        {"\"\xE2\x82\"", false},          // cut short
        {"", false},
        {std::string(512, '[') + std::string(512, ']'), true},
        {std::string(514, '[') + std::string(514, ']'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrictJson::Valid(c.text), c.valid) << c.text.substr(0, 60);
    }
}
