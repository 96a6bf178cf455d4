#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <thread>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "json/Json.h"

using namespace LumoPlugin::Data::Json;

namespace {

template <class F>
std::string ErrorOf(F&& action) {
    try {
        action();
    } catch (const JsonException& e) {
        return e.what();
    }
    return "(no error)";
}

struct Item : IToJson {
    int id;
    explicit Item(int i) : id(i) {}
    std::shared_ptr<JObject> ToJson() const override {
        auto object = std::make_shared<JObject>();
        object->Add("id", id);
        return object;
    }
};

}  // namespace

TEST(JToken, AbsentMemberIsANoneThatAnswersWithDefaults) {
    auto object = JObject::Parse(R"({"a":1})");
    auto missing = (*object)["missing"];
    EXPECT_TRUE(missing->IsNone());
    EXPECT_FALSE(missing->IsValid());
    EXPECT_EQ(missing->Name, "missing");
    EXPECT_EQ(missing->OptInt(5), 5);
    EXPECT_EQ(missing->OptString(), "");
    EXPECT_EQ(missing->OptString("d"), "d");
    EXPECT_FALSE(missing->GetInt().has_value());
    EXPECT_EQ(ErrorOf([&] { missing->AsInt(); }), "Try to do AsInt() on None token! (name=\"missing\")");
    EXPECT_EQ(object->Count(), 1);  // lookup leaves the object alone
}

TEST(JToken, StrictAccessorsOnTheWrongKindRaiseNamedMessages) {
    auto object = JObject::Parse(R"({"b":true,"n":1,"s":"x","o":{},"a":[],"z":null})");
    struct Case {
        const char* member;
        std::function<void(const std::shared_ptr<JToken>&)> action;
        const char* message;
    } cases[] = {
        {"b", [](auto t) { t->AsInt(); }, "Try to do AsInt() on Bool token! (name=\"b\")"},
        {"n", [](auto t) { t->AsBool(); }, "Try to do AsBool() on Number token! (name=\"n\")"},
        {"n", [](auto t) { t->AsString(); }, "Try to do AsString() on Number token! (name=\"n\")"},
        {"s", [](auto t) { t->AsDouble(); }, "Try to do AsDouble() on String token! (name=\"s\")"},
        {"s", [](auto t) { t->AsLong(); }, "Try to do AsLong() on String token! (name=\"s\")"},
        {"s", [](auto t) { t->AsFloat(); }, "Try to do AsFloat() on String token! (name=\"s\")"},
        {"o", [](auto t) { t->AsArray(); }, "Try to do AsArray() on Object token! (name=\"o\")"},
        {"o", [](auto t) { t->AsValue(); }, "Try to do AsValue() on Object token! (name=\"o\")"},
        {"a", [](auto t) { t->AsObject(); }, "Try to do AsObject() on Array token! (name=\"a\")"},
        {"z", [](auto t) { t->AsCollection(); }, "Try to do AsCollection() on Null token! (name=\"z\")"},
        {"z", [](auto t) { t->Count(); }, "Try to do Count() on Null token! (name=\"z\")"},
        {"n", [](auto t) { (*t)[0]; }, "Try to do Get[int]() on Number token! (name=\"n\")"},
        {"n", [](auto t) { t->Set(0, nullptr); }, "Try to do Set[int]() on Number token! (name=\"n\")"},
        {"s", [](auto t) { (*t)["k"]; }, "Try to do Get[string]() on String token! (name=\"s\")"},
        {"b", [](auto t) { t->Set("k", nullptr); }, "Try to do Set[string]() on Bool token! (name=\"b\")"},
        {"a", [](auto t) { (*t)["k"]; }, "Try to do Get[string]() on Array token! (name=\"a\")"},
        {"a", [](auto t) { t->Set("k", nullptr); }, "Try to do Set[string]() on Array token! (name=\"a\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { c.action((*object)[c.member]); }), c.message) << c.message;
    EXPECT_THROW(object->Get("b")->AsInt(), JInvalidTypeException);
}

TEST(JToken, LenientAccessorsFollowTheMatrix) {
    auto object = JObject::Parse(R"({"t":true,"i":12,"f":2.75,"big":3000000000,"s12":" 12 ","abc":"abc",
        "sT":"TRUE","sf":"1.5e2","o":{"k":1},"a":[1]})");
    auto at = [&](const char* name) { return (*object)[name]; };

    EXPECT_EQ(at("t")->OptString(""), "True");
    EXPECT_EQ(at("t")->OptInt(4), 4);
    EXPECT_EQ(at("i")->OptBool(true), true);
    EXPECT_EQ(at("i")->OptDouble(0), 12.0);
    EXPECT_EQ(at("f")->OptInt(0), 2);
    EXPECT_EQ(at("f")->OptString("x"), "2.75");
    EXPECT_EQ(at("big")->OptInt(0), -1294967296);  // low 32 bits
    EXPECT_EQ(at("big")->OptLong(0), 3000000000);

    EXPECT_EQ(at("s12")->OptInt(0), 12);
    EXPECT_EQ(at("s12")->OptLong(0), 12);
    EXPECT_FALSE(at("s12")->GetInt().has_value());
    EXPECT_THROW(at("s12")->AsInt(), JInvalidTypeException);
    EXPECT_EQ(at("abc")->OptInt(7), 7);
    EXPECT_EQ(at("abc")->OptBool(true), true);
    EXPECT_EQ(at("sT")->OptBool(false), true);
    EXPECT_EQ(at("sf")->OptFloat(0), 150.0f);
    EXPECT_EQ(at("sf")->OptDouble(0), 150.0);
    EXPECT_EQ(at("sf")->OptInt(9), 9);

    EXPECT_EQ(at("o")->OptString("d"), "d");
    EXPECT_EQ(at("o")->OptObject(), at("o"));
    EXPECT_EQ(at("o")->OptCollection(), at("o"));
    EXPECT_EQ(at("o")->OptArray(nullptr), nullptr);
    EXPECT_EQ(at("o")->GetArray(), nullptr);
    EXPECT_EQ(at("a")->GetCollection(), at("a"));
    auto fresh = at("i")->OptObject();
    EXPECT_TRUE(fresh && fresh->IsObject() && fresh->Count() == 0);
    EXPECT_TRUE(at("i")->OptCollection()->IsArray());
    EXPECT_TRUE(at("i")->OptArray()->IsArray());

    EXPECT_EQ(std::get<int32_t>(at("i")->AsValue()), 12);
    EXPECT_EQ(std::get<std::string>(at("abc")->OptValue(1)), "abc");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(at("o")->GetValue()));
    EXPECT_EQ(std::get<int32_t>(at("o")->OptValue(3)), 3);
}

TEST(JToken, StringTextParsingForLenientReads) {
    struct Case {
        const char* text;
        std::optional<int32_t> asInt;
        std::optional<int64_t> asLong;
        std::optional<double> asDouble;
    } cases[] = {
        {"12", 12, 12, 12.0},
        {"  -7\t", -7, -7, -7.0},
        {"+3", 3, 3, 3.0},
        {"2147483648", std::nullopt, 2147483648, 2147483648.0},
        {"99999999999999999999", std::nullopt, std::nullopt, 1e20},
        {"1.5", std::nullopt, std::nullopt, 1.5},
        {".5", std::nullopt, std::nullopt, 0.5},
        {"-2e-3", std::nullopt, std::nullopt, -0.002},
        {"1,5", std::nullopt, std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"- 1", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        JString token(c.text);
        EXPECT_EQ(token.OptInt(-99), c.asInt.value_or(-99)) << c.text;
        EXPECT_EQ(token.OptLong(-99), c.asLong.value_or(-99)) << c.text;
        EXPECT_EQ(token.OptDouble(-99), c.asDouble.value_or(-99)) << c.text;
    }
    EXPECT_EQ(JString("1e39").OptFloat(-1), -1);  // too large for a single
    EXPECT_EQ(JString(" False ").OptBool(true), false);
    EXPECT_EQ(JString("yes").OptBool(false), false);
}

TEST(JToken, NumericConversionsBetweenWidths) {
    EXPECT_EQ(JDouble(-2.9).AsInt(), -2);
    EXPECT_EQ(JFloat(2.9f).AsLong(), 2);
    EXPECT_EQ(JDouble(1e20).AsInt(), INT32_MIN);  // out of range, defined
    EXPECT_EQ(JDouble(std::nan("")).AsLong(), INT64_MIN);
    EXPECT_EQ(JLong(0x1'0000'0005).AsInt(), 5);
    EXPECT_EQ(JDouble(0.1).AsFloat(), 0.1f);
    EXPECT_TRUE(std::isinf(JDouble(1e300).AsFloat()));
    EXPECT_EQ(JInt(-3).AsDouble(), -3.0);
    EXPECT_EQ(JLong(1LL << 40).AsFloat(), 1099511627776.0f);
}

TEST(JToken, ParseVariants) {
    EXPECT_EQ(JObject::Parse(""), nullptr);
    EXPECT_EQ(JObject::Parse("[1]"), nullptr);
    EXPECT_THROW(JObject::Parse("{bad"), JsonException);
    EXPECT_EQ(JObject::OptParse("")->Count(), 0);
    EXPECT_EQ(JObject::OptParse("{bad")->Count(), 0);
    auto def = std::make_shared<JObject>();
    EXPECT_EQ(JObject::OptParse("[1]", def), def);
    EXPECT_EQ(JObject::OptParse("{\"a\":1}", def)->Count(), 1);

    EXPECT_EQ(JArray::Parse("{}"), nullptr);
    EXPECT_EQ(JArray::Parse("[1,2]")->Count(), 2);
    EXPECT_TRUE(JArray::OptParse("[1,")->IsArray());
    auto defArray = std::make_shared<JArray>();
    EXPECT_EQ(JArray::OptParse("{}", defArray), defArray);

    auto fallback = std::make_shared<JInt>(0);
    EXPECT_EQ(JToken::OptParse("[1,", fallback), fallback);
    EXPECT_EQ(JToken::OptParse("", fallback), nullptr);
    EXPECT_EQ(JToken::OptParse("5", fallback)->AsInt(), 5);
}

TEST(JToken, ObjectStorageSetsNamesAndKeepsOrder) {
    auto object = std::make_shared<JObject>();
    object->Add("x", 1);
    object->Add("y", "two");
    object->Set("gone", nullptr);
    object->Set(3, JToken::Create(true));
    object->Add("x", 10);  // replaced in place
    EXPECT_EQ(object->ToString(), R"({"x":10,"y":"two","gone":null,"3":true})");
    EXPECT_EQ((*object)["3"], (*object)[3]);
    EXPECT_TRUE((*object)["gone"]->IsNull());
    EXPECT_FALSE(JToken::Equal((*object)["gone"], nullptr));
    EXPECT_EQ((*object)["y"]->Name, "y");

    object->Remove("y");
    object->Remove("never there");
    EXPECT_EQ(object->Keys(), (std::vector<std::string>{"x", "gone", "3"}));
    std::vector<std::string> names;
    for (const auto& member : *object) names.push_back(member->Name);
    EXPECT_EQ(names, object->Keys());
    EXPECT_EQ(object->ToJson(), object);
    object->Clear();
    EXPECT_EQ(object->ToString(), "{}");
}

TEST(JToken, LargeObjectsLookUpAfterRemoval) {
    auto object = std::make_shared<JObject>();
    for (int i = 0; i < 40; ++i) object->Add("k" + std::to_string(i), i);
    object->Remove("k5");
    object->Add("k5", 500);
    object->Add("k39", 39'000);
    EXPECT_EQ(object->Count(), 40);
    EXPECT_EQ((*object)["k6"]->AsInt(), 6);
    EXPECT_EQ((*object)["k5"]->AsInt(), 500);
    EXPECT_EQ((*object)["k39"]->AsInt(), 39'000);
    EXPECT_EQ(object->Keys().back(), "k5");
    EXPECT_TRUE((*object)["k40"]->IsNone());
}

TEST(JToken, ASharedTokenCarriesItsLastName) {
    auto first = std::make_shared<JObject>();
    auto second = std::make_shared<JObject>();
    auto value = JToken::Create(1);
    first->Set("a", value);
    second->Set("b", value);
    EXPECT_EQ(value->Name, "b");
    EXPECT_EQ(first->ToString(), R"({"b":1})");
    EXPECT_EQ((*first)["a"], value);  // still found under its key
}

TEST(JToken, ArrayOperations) {
    auto array = std::make_shared<JArray>(std::vector<int>{1, 2, 3});
    EXPECT_EQ(ErrorOf([&] { (*array)[3]; }), "Index 3 out of array range! (count=3,name=\"\")");
    EXPECT_EQ(ErrorOf([&] { array->Set(-1, nullptr); }), "Index -1 out of array range! (count=3,name=\"\")");
    auto holder = std::make_shared<JObject>();
    holder->Add("list", array);
    EXPECT_EQ(ErrorOf([&] { (*array)["7"]; }), "Index 7 out of array range! (count=3,name=\"list\")");
    EXPECT_THROW(array->RemoveAt(3), JIndexOutOfRangeException);

    EXPECT_EQ((*array)["1"]->AsInt(), 2);
    array->Set("1", JToken::Create(20));
    array->Add(nullptr);
    array->Add(std::shared_ptr<JToken>());
    array->Insert(0, "s");
    array->Insert(array->Count(), 4.5);
    EXPECT_EQ(array->ToString(), R"(["s",1,20,3,null,null,4.5])");
    EXPECT_EQ(array->First()->AsString(), "s");
    EXPECT_EQ(array->Last()->AsDouble(), 4.5);
    EXPECT_EQ((*array)[1]->Name, "");  // storing in an array does not name it

    EXPECT_EQ(array->IndexOf(JToken::Create(3)), 3);
    EXPECT_FALSE(array->Contains(JToken::Create(int64_t{3})));  // a long is not an int
    EXPECT_FALSE(array->Contains(nullptr));
    EXPECT_TRUE(array->Remove(JToken::Create(nullptr)));
    EXPECT_FALSE(array->Remove(JToken::Create("absent")));
    array->RemoveAt(0);
    EXPECT_EQ(array->ToString(), R"([1,20,3,null,4.5])");

    std::vector<std::shared_ptr<JToken>> copy(2);
    array->CopyTo(copy, 1);
    ASSERT_EQ(copy.size(), 6u);
    EXPECT_EQ(copy[0], nullptr);
    EXPECT_EQ(copy[1], (*array)[0]);

    auto appended = std::make_shared<JArray>();
    appended->AddRange(std::vector<std::string>{"a", "b"});
    appended->AddRange(static_cast<const std::vector<int>*>(nullptr));
    appended->AddRange(std::shared_ptr<std::vector<int>>());
    appended->AddRange(*JArray::Parse("[1,{}]"));
    EXPECT_EQ(appended->ToString(), R"(["a","b",1,{}])");
    EXPECT_EQ(std::make_shared<JArray>()->First(), nullptr);
    EXPECT_FALSE(array->IsReadOnly());
}

TEST(JToken, PathLookup) {
    auto object = JObject::Parse(R"({"a":{"b":1,"":{"c":2}},"list":[{"x":"y"}]})");
    EXPECT_EQ(object->Get("a.b")->AsInt(), 1);
    EXPECT_EQ(object->Get("a..c")->AsInt(), 2);
    EXPECT_EQ(object->Get("list.0.x")->AsString(), "y");
    auto none = object->Get("a.x.y");
    EXPECT_TRUE(none->IsNone());
    EXPECT_EQ(none->Name, "y");
    EXPECT_EQ(object->Get("a.b.c")->Name, "c");
    auto scalar = JToken::Create(1);
    EXPECT_EQ(scalar->Get("a")->Name, "a");
    EXPECT_EQ(scalar->Get("a.b")->Name, "a.b");
    EXPECT_THROW(object->Get("list.1"), JIndexOutOfRangeException);
    EXPECT_THROW(object->Get("list.first"), JInvalidTypeException);
}

TEST(JToken, EqualityAndHashing) {
    auto i1 = JToken::Create(1);
    struct Case {
        std::shared_ptr<JToken> a, b;
        bool equal;
    } cases[] = {
        {i1, JToken::Create(int64_t{1}), false},
        {i1, JToken::Create(1.0), false},
        {i1, JToken::Create(1), true},
        {JToken::Create(1.5f), JToken::Create(1.5f), true},
        {JToken::Create(0.0f), JToken::Create(-0.0f), true},
        {JToken::Create(-0.0), JToken::Create(0.0), true},
        {JToken::Create(std::nanf("")), JToken::Create(std::nanf("")), true},
        {JToken::Create("a"), JToken::Create("a"), true},
        {JToken::Create("a"), JToken::Create("A"), false},
        {std::make_shared<JString>(nullptr), std::make_shared<JString>(nullptr), true},
        {std::make_shared<JString>(nullptr), JToken::Create(""), false},
        {JToken::Create(true), JToken::Create(true), true},
        {JToken::Create(true), JToken::Create(1), false},
        {std::make_shared<JNull>(), std::make_shared<JNull>(), true},
        {std::make_shared<JNone>("x"), std::make_shared<JNone>("y"), true},
        {std::make_shared<JNull>(), std::make_shared<JNone>(), false},
        {std::make_shared<JObject>(), std::make_shared<JObject>(), false},
        {std::make_shared<JNull>(), nullptr, false},
        {nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JToken::Equal(c.a, c.b), c.equal) << (c.a ? c.a->ToString() : "nullptr");
        EXPECT_EQ(JToken::Equal(c.b, c.a), c.equal);
        if (c.equal && c.a) {
            EXPECT_EQ(c.a->GetHashCode(), c.b->GetHashCode());
        }
    }
    EXPECT_TRUE(*i1 == *JToken::Create(1));
    EXPECT_TRUE(*i1 != *JToken::Create(2));

    struct Hash {
        std::shared_ptr<JToken> token;
        int32_t hash;
    } hashes[] = {
        {JToken::Create(true), 1},
        {JToken::Create(false), 0},
        {JToken::Create(-5), -5},
        {JToken::Create(int64_t{0x0000000300000005}), 6},
        {JToken::Create(1.0f), 0x3F800000},
        {JToken::Create(1.0), 0x3FF00000},
        {std::make_shared<JNull>(), 0},
    };
    for (const auto& h : hashes) EXPECT_EQ(h.token->GetHashCode(), h.hash) << h.token->ToString();

    std::unordered_set<std::shared_ptr<JToken>, JTokenHash, JTokenEqual> set{JToken::Create("k"), JToken::Create(2)};
    EXPECT_TRUE(set.contains(JToken::Create("k")));
    EXPECT_FALSE(set.contains(JToken::Create(int64_t{2})));
}

TEST(JToken, CreateFromNativeValues) {
    auto array = std::make_shared<JArray>();
    array->Add(true);
    array->Add(int32_t{-1});
    array->Add(int64_t{1} << 40);
    array->Add(0.5f);
    array->Add(0.25);
    array->Add(std::string("s"));
    array->Add(std::string_view("v"));
    array->Add(static_cast<const char*>(nullptr));
    array->Add(std::optional<int>{});
    array->Add(std::optional<float>{2.0f});
    array->Add(std::vector<std::vector<bool>>{{true}, {}});
    array->Add(std::list<double>{1.0});
    EXPECT_EQ(array->ToString(), R"([true,-1,1099511627776,0.5,0.25,"s","v",null,null,2.0,[[true],[]],[1.0]])");
    EXPECT_TRUE(dynamic_cast<JFloat*>((*array)[3].get()));
    EXPECT_TRUE(dynamic_cast<JLong*>((*array)[2].get()));

    auto same = std::make_shared<JInt>(4);
    EXPECT_EQ(JToken::Create(same), same);

#ifdef WG_PORTABLE
    // Without the demangler the names are the compiler's own.
    const std::string names[] = {typeid(char).name(), typeid(unsigned).name(), typeid(JToken).name()};
#else
    const std::string names[] = {"char", "unsigned int", "LumoPlugin::Data::Json::JToken"};
#endif
    EXPECT_EQ(ErrorOf([] { JToken::Create('c'); }), "Can not cast from " + names[0] + " to " + names[2] + "!");
    EXPECT_EQ(ErrorOf([] { JToken::Create(1u); }), "Can not cast from " + names[1] + " to " + names[2] + "!");
    EXPECT_THROW(JToken::Create(short{1}), JInvalidTypeException);
    EXPECT_THROW(JToken::Create(std::vector<uint8_t>{1}), JInvalidTypeException);
}

TEST(JToken, ToStringOfValuesIsTheirOwnText) {
    struct Case {
        std::shared_ptr<JToken> token;
        const char* text;
    } cases[] = {
        {JToken::Create("raw \"text\""), "raw \"text\""},
        {JToken::Create(false), "False"},
        {JToken::Create(3.0f), "3"},
        {JToken::Create(-12), "-12"},
        {std::make_shared<JNull>(), "null"},
        {std::make_shared<JNone>("n"), "null"},
        {JObject::Parse(R"({"a":[1]})"), R"({"a":[1]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.token->ToString(), c.text);
    EXPECT_EQ(JToken::Create(true)->ToFormatString(), "true");
}

TEST(JToken, FromAndToListMapInOrder) {
    std::vector<Item> items{Item(1), Item(2)};
    EXPECT_EQ(JArray::From(items)->ToString(), R"([{"id":1},{"id":2}])");
    std::vector<std::shared_ptr<Item>> pointers{std::make_shared<Item>(3), nullptr};
    EXPECT_EQ(JArray::From(pointers)->ToString(), R"([{"id":3},null])");
    EXPECT_EQ(JArray::From(std::vector<int>{1, 2}, [](int v) { return v * 10; })->ToString(), "[10,20]");

    auto array = JArray::Parse(R"([1,"2",true])");
    auto ints = array->ToList([](const std::shared_ptr<JToken>& t) { return t->OptInt(-1); });
    EXPECT_EQ(ints, (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(array->ToArray([](const std::shared_ptr<JToken>& t) { return t->OptString(); }),
              (std::vector<std::string>{"1", "2", "True"}));
    std::function<int(const std::shared_ptr<JToken>&)> none;
    EXPECT_TRUE(array->ToList(none).empty());
    EXPECT_EQ(array->ToArray(none), (std::vector<int>{0, 0, 0}));
}

TEST(JToken, KindQueries) {
    auto object = JObject::Parse(R"({"b":true,"n":1,"s":"x","o":{},"a":[],"z":null})");
    struct Case {
        const char* member;
        JType type;
        bool value, valid;
    } cases[] = {
        {"b", JType::Bool, true, true},   {"n", JType::Number, true, true},  {"s", JType::String, true, true},
        {"o", JType::Object, false, true}, {"a", JType::Array, false, true}, {"z", JType::Null, false, false},
        {"?", JType::None, false, false},
    };
    for (const auto& c : cases) {
        auto token = (*object)[c.member];
        EXPECT_EQ(token->Type(), c.type) << c.member;
        EXPECT_TRUE(token->Is(c.type));
        EXPECT_EQ(token->IsValue(), c.value) << c.member;
        EXPECT_EQ(token->IsValid(), c.valid) << c.member;
    }
    EXPECT_EQ(std::string(JTypeName(JType::Number)), "Number");
}

TEST(JToken, ParsedMembersOutliveTheirDocument) {
    // Members kept after the rest of their document is dropped, on this thread and another,
    // and the tokens of a parse that raises part way, all stay sound.
    std::shared_ptr<JToken> words;
    std::shared_ptr<JToken> seed;
    {
        auto root = JToken::Parse(R"({"theme": {"words": ["owl", "a longer word than fits inline"]}, "seed": 8192})");
        words = root->GetItem("theme")->GetItem("words");
        seed = root->GetItem("seed");
    }
    std::thread([keep = std::move(seed)]() mutable { EXPECT_EQ(keep->AsLong(), 8192); keep.reset(); }).join();
    ASSERT_EQ(words->Count(), 2);
    EXPECT_EQ(words->GetAt(1)->AsString(), "a longer word than fits inline");
    EXPECT_EQ(words->ToString(), R"(["owl","a longer word than fits inline"])");
    for (int i = 0; i < 3; ++i) EXPECT_THROW(JToken::Parse(R"({"a": [1, 2, "three", {"b": tru}]})"), JsonException);
}

// A parsed container makes its members when first used. Whatever is asked of it first must
// see them all, and they are made once: the same tokens, under their names, every time.
TEST(JToken, EveryFirstUseOfAParsedContainerSeesItsMembers) {
    const char* text = R"({"n": 1, "list": [10, "x", {"deep": true}], "n": 2, "tail": null})";
    using Check = std::function<std::string(const std::shared_ptr<JToken>&)>;
    auto list = [](const std::shared_ptr<JToken>& root) { return root->GetItem("list")->AsArray(); };
    const std::vector<std::pair<const char*, Check>> firstUses = {
        {"Count", [](auto& r) { return std::to_string(r->Count()); }},
        {"Keys", [](auto& r) { return r->AsObject()->Keys().front() + r->AsObject()->Keys().back(); }},
        {"ContainsKey", [](auto& r) { return std::to_string(r->AsObject()->ContainsKey("tail")); }},
        {"enumeration", [](auto& r) { return std::to_string(std::distance(r->AsCollection()->begin(), r->AsCollection()->end())); }},
        {"MemberAt", [](auto& r) { return r->AsCollection()->MemberAt(0)->ToString(); }},
        {"Get", [](auto& r) { return r->Get("list.2.deep")->ToString(); }},
        {"ToString", [](auto& r) { return r->ToString(); }},
        {"Set", [](auto& r) { r->Set("added", JToken::Create(3)); return r->ToString(); }},
        {"Remove", [](auto& r) { r->AsObject()->Remove("n"); return r->ToString(); }},
        {"Clear", [](auto& r) { r->AsObject()->Clear(); return r->ToString(); }},
        {"array Count", [=](auto& r) { return std::to_string(list(r)->Count()); }},
        {"array Items", [=](auto& r) { return std::to_string(list(r)->Items().size()); }},
        {"array First, Last", [=](auto& r) { return list(r)->First()->ToString() + list(r)->Last()->ToString(); }},
        {"array index", [=](auto& r) { return (*list(r))[1]->ToString(); }},
        {"array IndexOf", [=](auto& r) { return std::to_string(list(r)->IndexOf(JToken::Create("x"))); }},
        {"array ToList", [=](auto& r) { return std::to_string(list(r)->ToList([](auto& t) { return t->Type(); }).size()); }},
        {"array Add", [=](auto& r) { list(r)->Add(4); return list(r)->ToString(); }},
        {"array Insert", [=](auto& r) { list(r)->Insert(0, 9); return list(r)->ToString(); }},
        {"array RemoveAt", [=](auto& r) { list(r)->RemoveAt(0); return list(r)->ToString(); }},
        {"array CopyTo", [=](auto& r) {
             std::vector<std::shared_ptr<JToken>> out;
             list(r)->CopyTo(out, 1);
             return std::to_string(out.size());
         }},
    };
    const std::vector<std::string> expected = {
        "3", "ntail", "1", "3", "2", "True", R"({"n":2,"list":[10,"x",{"deep":true}],"tail":null})",
        R"({"n":2,"list":[10,"x",{"deep":true}],"tail":null,"added":3})", R"({"list":[10,"x",{"deep":true}],"tail":null})",
        "{}", "3", "3", "10{\"deep\":true}", "x", "1", "3", R"([10,"x",{"deep":true},4])", R"([9,10,"x",{"deep":true}])",
        R"(["x",{"deep":true}])", "4",
    };
    ASSERT_EQ(firstUses.size(), expected.size());
    for (std::size_t i = 0; i < firstUses.size(); ++i)
        EXPECT_EQ(firstUses[i].second(JToken::Parse(text)), expected[i]) << firstUses[i].first;

    auto root = JToken::Parse(text);
    EXPECT_EQ(root->GetItem("list"), root->GetItem("list"));
    EXPECT_EQ(root->Get("list.2"), root->GetItem("list")->GetAt(2));
    EXPECT_EQ(root->GetItem("list")->Name, "list");
    EXPECT_EQ(root->Get("list.2")->Name, "");
    EXPECT_EQ(root->Get("list.2.deep")->Name, "deep");
}

// A part of a parsed text taken elsewhere before it was read is read where it went.
TEST(JToken, AnUnreadPartMovedToAnotherTreeIsReadThere) {
    auto other = std::make_shared<JObject>();
    {
        auto root = JObject::Parse(R"({"board": {"rows": [["a", "b"], ["c", "d"]], "size": 2}})");
        other->Set("kept", root->GetItem("board"));
    }
    EXPECT_EQ(other->ToString(), R"({"kept":{"rows":[["a","b"],["c","d"]],"size":2}})");
    EXPECT_EQ(other->Get("kept.rows.1.0")->AsString(), "c");
}

// Reading one parsed tree from several threads, which tokens never forbade, makes each
// container's members once: every thread finds the same tokens.
TEST(JToken, ThreadsReadingOneParsedTreeFindTheSameTokens) {
    std::string text = "[";
    for (int i = 0; i < 200; ++i) text += std::string(i ? "," : "") + R"({"a":[1,{"b":[2,3]}],"c":"text past six"})";
    const auto root = JToken::Parse(text + "]");
    auto walk = [&root] {
        std::vector<const JToken*> seen;
        std::function<void(const JToken&)> visit = [&](const JToken& token) {
            seen.push_back(&token);
            if (token.IsCollection())
                for (const auto& member : static_cast<const JCollection&>(token)) visit(*member);
        };
        visit(*root);
        return seen;
    };
    std::vector<std::vector<const JToken*>> seen(4);
    std::vector<std::thread> threads;
    for (auto& out : seen) threads.emplace_back([&out, &walk] { out = walk(); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(seen[0].size(), 1u + 200u * 8u);
    for (const auto& other : seen) EXPECT_EQ(other, seen[0]);
}
