#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <unordered_set>

#include "framework/json/JToken.h"

using namespace framework;

namespace {

// Runs f and returns the text of the JsonException it throws. The marker text returned when
// nothing is thrown makes a comparison fail readably; an exception of another type passes through
// to the test framework.
template <typename F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const JsonException& e) {
        return e.what();
    }
    return "<no exception>";
}

// Parses a text that must be a valid JSON object. A failed parse is reported, but the null pointer
// is still returned, so callers can dereference the result only for valid text.
JObjectPtr Obj(std::string_view text) {
    auto o = JObject::Parse(text);
    EXPECT_TRUE(o) << text;
    return o;
}

TEST(JToken, MissingMemberIsNoneCarryingTheAskedName) {
    auto o = Obj(R"({"a":1})");
    JTokenPtr missing = (*o)["missing"];
    // The lookup returns a real token, so calls can be chained on it without a null check.
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->IsNone());
    EXPECT_FALSE(missing->IsValid());
    EXPECT_EQ(missing->Name(), "missing");
    EXPECT_EQ(missing->OptInt(7), 7);
    EXPECT_FALSE(missing->GetInt().has_value());
    // A None token is not equal to a null pointer, even though both may look like "nothing".
    EXPECT_FALSE(JToken::Equals(missing, nullptr));
    EXPECT_EQ(MessageOf([&] { missing->AsInt(); }), "Try to do AsInt() on None token! (name=\"missing\")");
    EXPECT_EQ(o->Count(), 1) << "reading a missing member must not add it";
}

// Every As… label on the wrong kind, with the kind and name in the message.
TEST(JToken, AccessorLabelsOnWrongKinds) {
    auto o = Obj(R"({"s":"x","n":3,"b":true,"a":[1],"z":null})");
    struct Case {
        const char* member;
        std::function<void(const JTokenPtr&)> call;
        const char* message;
    } cases[] = {
        {"s", [](const JTokenPtr& t) { t->AsInt(); }, "Try to do AsInt() on String token! (name=\"s\")"},
        {"n", [](const JTokenPtr& t) { t->AsString(); },
         "Try to do AsString() on Number token! (name=\"n\")"},
        {"n", [](const JTokenPtr& t) { t->AsBool(); }, "Try to do AsBool() on Number token! (name=\"n\")"},
        {"b", [](const JTokenPtr& t) { t->AsLong(); }, "Try to do AsLong() on Bool token! (name=\"b\")"},
        {"b", [](const JTokenPtr& t) { t->AsFloat(); }, "Try to do AsFloat() on Bool token! (name=\"b\")"},
        {"s", [](const JTokenPtr& t) { t->AsDouble(); },
         "Try to do AsDouble() on String token! (name=\"s\")"},
        {"a", [](const JTokenPtr& t) { t->AsObject(); }, "Try to do AsObject() on Array token! (name=\"a\")"},
        {"a", [](const JTokenPtr& t) { t->AsValue(); }, "Try to do AsValue() on Array token! (name=\"a\")"},
        {"z", [](const JTokenPtr& t) { t->AsArray(); }, "Try to do AsArray() on Null token! (name=\"z\")"},
        {"z", [](const JTokenPtr& t) { t->AsCollection(); },
         "Try to do AsCollection() on Null token! (name=\"z\")"},
        {"n", [](const JTokenPtr& t) { t->Count(); }, "Try to do Count() on Number token! (name=\"n\")"},
        {"b", [](const JTokenPtr& t) { (*t)["k"]; }, "Try to do Get[string]() on Bool token! (name=\"b\")"},
        {"b", [](const JTokenPtr& t) { (*t)[0]; }, "Try to do Get[int]() on Bool token! (name=\"b\")"},
        {"s", [](const JTokenPtr& t) { t->Set("k", 1); },
         "Try to do Set[string]() on String token! (name=\"s\")"},
        {"s", [](const JTokenPtr& t) { t->Set(0, 1); }, "Try to do Set[int]() on String token! (name=\"s\")"},
        {"a", [](const JTokenPtr& t) { (*t)["x"]; }, "Try to do Get[string]() on Array token! (name=\"a\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf([&] { c.call((*o)[c.member]); }), c.message);
}

TEST(JToken, ArrayIndexingByNameAndRange) {
    auto a = JArray::Parse("[10,20,30]");
    ASSERT_TRUE(a);
    // A string index on an array is read as a number, and blanks around it are allowed, so " 2 "
    // finds the third item. Text that is not a number throws instead.
    EXPECT_EQ((*a)["1"]->AsInt(), 20);
    EXPECT_EQ((*a)[" 2 "]->AsInt(), 30);
    // An index past the end throws and does not give None, unlike a missing object member. The
    // name is empty because this array was parsed on its own.
    EXPECT_EQ(MessageOf([&] { (*a)[5]; }), "Index 5 out of array range! (count=3,name=\"\")");
    EXPECT_THROW((*a)[-1], JIndexOutOfRangeException);
    a->Set("0", "x");
    EXPECT_EQ((*a)[0]->AsString(), "x");
    // A null pointer is stored as a Null token, so reading the slot back still gives a token.
    a->SetToken(1, nullptr);
    EXPECT_TRUE((*a)[1]->IsNull());
    auto o = Obj(R"({"list":[1]})");
    EXPECT_EQ(MessageOf([&] { (*(*o)["list"])[3]; }), "Index 3 out of array range! (count=1,name=\"list\")");
    // On an object, an index is the member named with its digits.
    auto byDigits = Obj(R"({"0":"zero"})");
    EXPECT_EQ((*byDigits)[0]->AsString(), "zero");
}

TEST(JToken, PathWalk) {
    auto o = Obj(R"({"a":{"x":1},"n":5,"arr":[{"k":"v"}]})");
    EXPECT_EQ(o->Get("a.x")->AsInt(), 1);
    // A path segment made of digits selects an array item, here the first one.
    EXPECT_EQ(o->Get("arr.0.k")->AsString(), "v");
    // "b" is missing, and the walk still goes on to the end: the result is None and carries the
    // last segment, "c".
    auto c = o->Get("a.b.c");
    EXPECT_TRUE(c->IsNone());
    EXPECT_EQ(c->Name(), "c");
    // Stepping into a number gives None too, although indexing a number directly throws.
    auto b = o->Get("n.b");
    EXPECT_TRUE(b->IsNone());
    EXPECT_EQ(b->Name(), "b");
    EXPECT_EQ(o->Get("zzz")->Name(), "zzz");
    // An array met on the way is stricter: "x" is not an index, so this throws and does not give
    // None.
    EXPECT_THROW(o->Get("arr.x"), JInvalidTypeException);
    // Called on a number, Get does not split the path; the None it returns is named with the whole
    // text.
    EXPECT_EQ((*o)["n"]->Get("p.q")->Name(), "p.q");
}

TEST(JToken, NumberConversionsAndTextParsing) {
    auto o = Obj(R"({"i":42,"l":4294967297,"f":-2.75,"d":1e39,"s":"42","t":" TRUE ","x":"4x","b":true})");
    EXPECT_EQ((*o)["i"]->AsLong(), 42);
    EXPECT_EQ((*o)["i"]->AsDouble(), 42.0);
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1.
    EXPECT_EQ((*o)["l"]->AsInt(), 1) << "a long gives its low 32 bits";
    EXPECT_EQ((*o)["f"]->AsInt(), -2) << "truncation toward zero";
    EXPECT_EQ((*o)["f"]->AsLong(), -2);
    // 1e39 is above the largest float, about 3.4e38, so it becomes infinity, while the conversion
    // to an integer below clamps.
    EXPECT_EQ((*o)["d"]->AsFloat(), INFINITY);
    EXPECT_EQ((*o)["d"]->AsLong(), INT64_MAX) << "out of range saturates";
    // Opt parses the text of a string, but Get and As do not convert between strings and numbers:
    // the same "42" gives an empty optional and an exception below.
    EXPECT_EQ((*o)["s"]->OptInt(0), 42);
    EXPECT_EQ((*o)["s"]->OptDouble(0), 42.0);
    EXPECT_FALSE((*o)["s"]->GetInt().has_value());
    EXPECT_THROW((*o)["s"]->AsInt(), JInvalidTypeException);
    // The whole text must be a number. "4x" is not read as 4 but gives the default.
    EXPECT_EQ((*o)["x"]->OptInt(9), 9);
    // Blanks and letter case are ignored when text is read as a bool.
    EXPECT_TRUE((*o)["t"]->OptBool(false));
    EXPECT_EQ((*o)["i"]->OptString("d"), "42");
    EXPECT_EQ((*o)["f"]->OptString(), "-2.75");
    EXPECT_THROW((*o)["i"]->AsString(), JInvalidTypeException);
    EXPECT_EQ((*o)["b"]->OptString(), "True");
    // ToString of a lone bool gives "True", not JSON. ToFormatString gives the JSON form, "true",
    // and puts quotes around strings.
    EXPECT_EQ((*o)["b"]->ToString(), "True");
    // A bool does not turn into 1 or 0; asking for a number gives the default.
    EXPECT_EQ((*o)["b"]->OptInt(3), 3);
    EXPECT_EQ((*o)["b"]->ToFormatString(), "true");
    EXPECT_EQ((*o)["s"]->ToFormatString(), "\"42\"");
    EXPECT_EQ(std::get<std::int32_t>((*o)["i"]->AsValue()), 42);
    EXPECT_EQ(std::get<std::string>((*o)["zz"]->OptValue(std::string("def"))), "def");
    enum class Kind { A, B, C };
    EXPECT_EQ((*o)["zz"]->OptEnum(Kind::C), Kind::C);
    auto two = JToken::Create(2);
    // The number is taken as the enumerator's value: A is 0, B is 1, so 2 is C.
    EXPECT_EQ(two->AsEnum<Kind>(), Kind::C);
}

TEST(JToken, OptCollectionsAndDefaults) {
    auto o = Obj(R"({"a":[1],"o":{},"n":1})");
    // When the kind already fits, the same token comes back, so changes made through it reach the
    // document.
    EXPECT_EQ((*o)["a"]->OptArray(), (*o)["a"]);
    // On a wrong kind the result is a new empty array that is not part of the document.
    auto fresh = (*o)["n"]->OptArray();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Count(), 0);
    EXPECT_EQ((*o)["missing"]->OptObject()->Count(), 0);
    EXPECT_EQ((*o)["o"]->OptCollection(nullptr), (*o)["o"]);
    // GetObject reports a wrong kind with a null pointer and makes no substitute object.
    EXPECT_EQ((*o)["a"]->GetObject(), nullptr);
    EXPECT_EQ((*o)["missing"]->OptString(), "");
    EXPECT_EQ((*o)["missing"]->OptString("dflt"), "dflt");
}

TEST(JToken, CreateWrapsSupportedValuesAndRejectsOthers) {
    EXPECT_TRUE(JToken::Create(nullptr)->IsNull());
    EXPECT_TRUE(JToken::Create(std::optional<int>())->IsNull());
    EXPECT_TRUE(dynamic_cast<JInt*>(JToken::Create(std::optional<int>(5)).get()));
    EXPECT_TRUE(dynamic_cast<JLong*>(JToken::Create(5LL).get()));
    EXPECT_TRUE(dynamic_cast<JFloat*>(JToken::Create(5.0f).get()));
    EXPECT_TRUE(dynamic_cast<JDouble*>(JToken::Create(5.0).get()));
    EXPECT_TRUE(dynamic_cast<JString*>(JToken::Create("t").get()));
    EXPECT_TRUE(JToken::Create(static_cast<const char*>(nullptr))->IsNull());
    auto a = JToken::Create(std::list<std::string>{"x", "y"});
    EXPECT_EQ(a->ToString(), R"(["x","y"])");
    auto same = JToken::Create(1);
    EXPECT_EQ(JToken::Create(same), same);
    EXPECT_EQ(MessageOf([] { JToken::Create(static_cast<short>(1)); }),
              "Can not cast from short to framework::JToken!");
    EXPECT_THROW(JToken::Create(1u), JInvalidTypeException);
}

// Any range becomes an array of Create(item), whatever the container hands out while iterating
// (std::vector<bool> gives proxy references, not bools).
TEST(JToken, CreateTurnsEveryRangeIntoAnArrayOfItsItems) {
    std::vector<bool> flags{true, false, true};
    const std::vector<bool>& constFlags = flags;
    std::vector<std::optional<double>> maybe{0.5, std::nullopt};
    std::map<int, int> pairs{{1, 2}};
    struct Case {
        const char* what;
        std::function<JTokenPtr()> create;
        const char* json;
    } cases[] = {
        {"vector<bool>", [&] { return JToken::Create(flags); }, "[true,false,true]"},
        {"const vector<bool>", [&] { return JToken::Create(constFlags); }, "[true,false,true]"},
        {"moved vector<bool>", [] { return JToken::Create(std::vector<bool>{false}); }, "[false]"},
        {"optional doubles", [&] { return JToken::Create(maybe); }, "[0.5,null]"},
        {"nested",
         [] {
             return JToken::Create(std::vector<std::vector<int>>{{1}, {}});
         },
         "[[1],[]]"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.create()->ToString(), c.json) << c.what;
    EXPECT_THROW(JToken::Create(pairs), JInvalidTypeException) << "a pair is no value";
}

TEST(JToken, EqualityAndHashFollowClassAndValue) {
    auto i1 = JToken::Create(1), i1b = JToken::Create(1), l1 = JToken::Create(1LL), f1 = JToken::Create(1.0f);
    EXPECT_TRUE(JToken::Equals(i1, i1b));
    EXPECT_FALSE(JToken::Equals(i1, l1));
    EXPECT_FALSE(JToken::Equals(i1, f1));
    EXPECT_TRUE(JToken::Equals(std::make_shared<JNone>("a"), std::make_shared<JNone>("b")));
    EXPECT_TRUE(JToken::Equals(std::make_shared<JNull>(), std::make_shared<JNull>()));
    EXPECT_FALSE(JToken::Equals(std::make_shared<JNull>(), std::make_shared<JNone>()));
    EXPECT_FALSE(JToken::Equals(JObject::Parse("{}"), JObject::Parse("{}")));
    auto o = JObject::Parse("{}");
    EXPECT_TRUE(JToken::Equals(o, o));
    EXPECT_FALSE(JToken::Equals(JToken::Create("a"), JToken::Create("A")));
    EXPECT_EQ(JToken::Create(123)->Hash(), 123u);
    EXPECT_EQ(JToken::Create(true)->Hash(), 1u);
    EXPECT_EQ(std::make_shared<JNull>()->Hash(), 0u);
    std::unordered_set<JTokenPtr, JTokenHash, JTokenEqual> set{JToken::Create("k"), JToken::Create("k"),
                                                               JToken::Create(3), JToken::Create(3LL)};
    EXPECT_EQ(set.size(), 3u);
}

TEST(JToken, SharedTokenStoredUnderTwoKeysCarriesTheLastName) {
    auto o = std::make_shared<JObject>();
    auto inner = std::make_shared<JObject>();
    o->Add("first", inner);
    // The name is kept in the token, not in the parent, so the second Add overwrites "first". Both
    // members still point to the same object, and the change to inner below shows up under both
    // keys.
    o->Add("second", inner);
    EXPECT_EQ((*o)["first"], (*o)["second"]);
    EXPECT_EQ(inner->Name(), "second");
    inner->Add("v", 1);
    EXPECT_EQ(o->ToString(), R"({"first":{"v":1},"second":{"v":1}})");
    o->SetToken("nothing", nullptr);
    EXPECT_TRUE((*o)["nothing"]->IsNull());
}

TEST(JToken, ObjectMembersKeepInsertionOrderAndRemove) {
    auto o = std::make_shared<JObject>();
    // Keys run backwards while values run forwards: i = 0 adds k19, i = 14 adds k5 and i = 19 adds
    // k0.
    for (int i = 0; i < 20; ++i) o->Add("k" + std::to_string(19 - i), i);  // past the indexed size
    // Adding an existing key replaces its value in place, so the count stays 20 and k5 keeps
    // position 14.
    o->Add("k5", "replaced");
    EXPECT_EQ(o->Count(), 20);
    EXPECT_EQ(o->Keys().front(), "k19");
    EXPECT_EQ((*o)["k5"]->AsString(), "replaced");
    EXPECT_EQ(o->Keys()[14], "k5");
    EXPECT_TRUE(o->Remove("k19"));
    EXPECT_FALSE(o->Remove("k19"));
    // After the first member is removed, the later ones must still be found by name, so lookup has
    // to follow the shifted positions.
    EXPECT_EQ((*o)["k0"]->AsInt(), 19);
    EXPECT_TRUE((*o)["k19"]->IsNone());
    EXPECT_EQ(o->Keys().front(), "k18");
    o->Clear();
    EXPECT_EQ(o->ToString(), "{}");
}

TEST(JToken, ArrayOperations) {
    auto a = std::make_shared<JArray>(std::vector<int>{1, 2, 3});
    a->Add(JTokenPtr());
    a->Add("s");
    a->Insert(0, JToken::Create(0));
    EXPECT_EQ(a->ToString(), R"([0,1,2,3,null,"s"])");
    EXPECT_EQ(a->IndexOf(JToken::Create(3)), 3);
    EXPECT_TRUE(a->Contains(JToken::Create("s")));
    // The array holds the int 3, and a long 3 is not equal to it.
    EXPECT_FALSE(a->Contains(JToken::Create(3LL)));
    // Remove takes out the item equal to 2, leaving [0,1,3,null,"s"]; RemoveAt then drops the 0 by
    // position.
    EXPECT_TRUE(a->Remove(JToken::Create(2)));
    a->RemoveAt(0);
    EXPECT_EQ(a->ToString(), R"([1,3,null,"s"])");
    EXPECT_THROW(a->Insert(9, nullptr), std::out_of_range);
    // The array holds four items, so 4 is the first index past the end.
    EXPECT_THROW(a->RemoveAt(4), std::out_of_range);
    std::vector<JTokenPtr> target(5);
    // Four items from offset 1 just fill the five slots; offset 2 would need six. The target
    // receives the same tokens, not copies.
    a->CopyTo(target, 1);
    EXPECT_EQ(target[1], (*a)[0]);
    EXPECT_THROW(a->CopyTo(target, 2), std::out_of_range);
    EXPECT_EQ(a->First()->AsInt(), 1);
    EXPECT_EQ(a->Last()->AsString(), "s");
    auto ints = a->ToList<int>([](const JTokenPtr& t) { return t->OptInt(-1); });
    // Null and "s" do not convert to an int, so both give the -1 passed to OptInt.
    EXPECT_EQ(ints, (std::vector<int>{1, 3, -1, -1}));
    EXPECT_EQ(a->ToArray<int>().size(), 4u);
    a->AddRange(std::vector<double>{0.5});
    EXPECT_EQ(a->Last()->AsDouble(), 0.5);
    auto empty = std::make_shared<JArray>();
    // An empty array has no first item and returns a null pointer here, not a None token.
    EXPECT_EQ(empty->First(), nullptr);
    // Has no JSON base class; From accepts it because it offers ToJson.
    struct Rec {
        int v;
        JObjectPtr ToJson() const {
            auto o = std::make_shared<JObject>();
            o->Add("v", v);
            return o;
        }
    };
    EXPECT_EQ(JArray::From(std::vector<Rec>{{1}, {2}})->ToString(), R"([{"v":1},{"v":2}])");
    EXPECT_EQ(JArray::From(std::vector<int>{1, 2}, [](int x) { return x * 10; })->ToString(), "[10,20]");
}

TEST(JToken, DeepCopyIsIndependentAndNameless) {
    auto o = Obj(R"({"a":{"b":[1,{"c":2}]},"s":"t"})");
    auto copy = std::static_pointer_cast<JObject>(o->Copy());
    EXPECT_EQ(copy->ToString(), o->ToString());
    EXPECT_NE((*copy)["a"], (*o)["a"]);
    // Changes an array deep inside the copy; the original text checked below shows that nested
    // containers were copied too.
    copy->Get("a.b")->AsArray()->Add(3);
    EXPECT_EQ(o->ToString(), R"({"a":{"b":[1,{"c":2}]},"s":"t"})");
    // A copy taken on its own has no name, but the members of a copied object have theirs, because
    // they are stored under their keys again.
    EXPECT_EQ((*o)["s"]->Copy()->Name(), "");
    EXPECT_EQ((*copy)["s"]->Name(), "s");
    auto none = (*o)["gone"]->Copy();
    EXPECT_TRUE(none->IsNone());
    EXPECT_EQ(none->Name(), "");
}

TEST(JToken, MergeObjectsAndArrays) {
    auto target = Obj(R"({"a":{"x":1},"b":[1,2]})");
    auto source = Obj(R"({"a":{"y":2},"b":[{"z":3}],"c":null})");
    target->Merge(source);
    // Objects merge member by member and arrays index by index: {"z":3} replaces the 1, and the 2
    // stays because the source array is shorter. A null in the source is taken over as a value.
    EXPECT_EQ(target->ToString(), R"({"a":{"x":1,"y":2},"b":[{"z":3},2],"c":null})");
    EXPECT_NE((*(*target)["b"])[0], (*(*source)["b"])[0]) << "merged values are copies";
    // Merging a token with itself must leave it unchanged; Merge returns the target, so calls can
    // be chained.
    EXPECT_EQ(target->Merge(target)->ToString(), target->ToString());
    auto arr = JArray::Parse(R"([{"a":1},[1],5])");
    arr->Merge(JArray::Parse(R"([{"b":2},[7,8],"x",true])"));
    // By index: two objects merge, [1] becomes [7,8], "x" replaces 5, and true is appended because
    // the target has no fourth item.
    EXPECT_EQ(arr->ToString(), R"([{"a":1,"b":2},[7,8],"x",true])");
    auto replaced = Obj(R"({"a":{"x":1}})");
    replaced->Merge(Obj(R"({"a":[1]})"));
    // When the kinds differ, the source value replaces the target's and nothing of the old object
    // is kept.
    EXPECT_EQ(replaced->ToString(), R"({"a":[1]})");
}

}  // namespace
