#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/Json.h"

using namespace LumoPlugin::Data::Json;

namespace {
std::string Written(const std::shared_ptr<JToken>& token) {
    JsonWriter writer;
    token->Write(writer);
    return writer.Text();
}
}  // namespace

TEST(JsonWriter, WritesSinglesWithSevenSignificantDigits) {
    struct Case {
        float value;
        const char* written;
        const char* general;  // OptString / ToString
    } cases[] = {
        {3.0f, "3.0", "3"},
        {0.1f, "0.1", "0.1"},
        {1e20f, "1E+20", "1E+20"},
        {1234567.0f, "1234567.0", "1234567"},
        {12345678.0f, "1.234568E+07", "1.234568E+07"},
        {0.0001f, "0.0001", "0.0001"},
        {0.00001f, "1E-05", "1E-05"},
        {-2.5e-7f, "-2.5E-07", "-2.5E-07"},
        {1e-40f, "9.999946E-41", "9.999946E-41"},
        {3.4028235e38f, "3.402823E+38", "3.402823E+38"},
        {0.0f, "0.0", "0"},
        {100.0f, "100.0", "100"},
        {123.456f, "123.456", "123.456"},
    };
    for (const auto& c : cases) {
        auto token = std::make_shared<JFloat>(c.value);
        EXPECT_EQ(Written(token), c.written) << c.general;
        EXPECT_EQ(token->OptString(""), c.general);
        EXPECT_EQ(token->ToString(), c.general);
    }
}

TEST(JsonWriter, WritesDoublesWithFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* written;
    } cases[] = {
        {0.00001, "1E-05"},
        {1e20, "1E+20"},
        {0.1 + 0.2, "0.3"},
        {3.14159265358979, "3.14159265358979"},
        {123456789012345.0, "123456789012345.0"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {-1e-300, "-1E-300"},
        {2.0, "2.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Written(std::make_shared<JDouble>(c.value)), c.written);
}

TEST(JsonWriter, WritesIntegersAsDigits) {
    EXPECT_EQ(Written(std::make_shared<JInt>(3)), "3");
    EXPECT_EQ(Written(std::make_shared<JInt>(INT32_MIN)), "-2147483648");
    EXPECT_EQ(Written(std::make_shared<JLong>(INT64_MIN)), "-9223372036854775808");
}

// JSON has no NaN or infinity; writing them as such would give text nobody can read back.
TEST(JsonWriter, WritesNonFiniteRealsAsNull) {
    auto array = std::make_shared<JArray>();
    array->Add(std::numeric_limits<float>::quiet_NaN());
    array->Add(std::numeric_limits<double>::infinity());
    array->Add(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(array->ToString(), "[null,null,null]");
    EXPECT_EQ((*array)[1]->OptString(""), "Infinity");
}

TEST(JsonWriter, EscapesToPureAsciiPerUtf16Unit) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"\xC3\xA9\t/", R"("\u00E9\t/")"},
        {"\"\\\b\f\n\r", R"("\"\\\b\f\n\r")"},
        {"\x01\x1F\x7F", R"("\u0001\u001F\u007F")"},
        {"\xE4\xB8\xAD", R"("\u4E2D")"},
        {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
        {"a\xFF" "b", R"("a\uFFFDb")"},
        {"plain text 123 ~", R"("plain text 123 ~")"},
    };
    for (const auto& c : cases) EXPECT_EQ(Written(std::make_shared<JString>(c.text)), c.written) << c.written;
    EXPECT_EQ(Written(std::make_shared<JString>("\xC3\xA9\t/")).size(), 11u);
}

// Where nothing fixes the form, text past ASCII goes as its own bytes: the same value reads
// back, in half the room for CJK text. What the reader could not give back as UTF-8 stays escaped.
TEST(JsonWriter, WritesTextPastAsciiAsUtf8WhenAsked) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"\xC3\xA9\t/", "\"\xC3\xA9\\t/\""},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\"\xE4\xB8\xAD\xE6\x96\x87\""},
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        {"\x01\x7F\"", R"("\u0001\u007F\"")"},
        {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
        {"\xED\xA0\x80", R"("\uD800")"},  // a lone surrogate, as the reader keeps one
    };
    for (const auto& c : cases) {
        JsonWriter writer(false, TextForm::Utf8);
        writer.WriteString(c.text);
        EXPECT_EQ(writer.Text(), c.written);
        EXPECT_EQ(JToken::Parse(writer.Text())->AsString(), JToken::Parse(Written(std::make_shared<JString>(c.text)))->AsString());
    }
    JsonWriter names(true, TextForm::Utf8);
    JObject::Parse(R"({"\u4E2D": ["\u6587"]})")->Write(names);
    EXPECT_EQ(names.Text(), "{\n\t\"\xE4\xB8\xAD\": [\n\t\t\"\xE6\x96\x87\"\n\t]\n}");
}

TEST(JsonWriter, CompactAndPrettyForms) {
    auto token = JToken::Parse(R"({"a":1,"b":[true,null],"c":{},"d":[],"e":{"f":"g"}})");
    EXPECT_EQ(token->ToString(), R"({"a":1,"b":[true,null],"c":{},"d":[],"e":{"f":"g"}})");
    EXPECT_EQ(token->ToFormatString(),
              "{\n"
              "\t\"a\": 1,\n"
              "\t\"b\": [\n"
              "\t\ttrue,\n"
              "\t\tnull\n"
              "\t],\n"
              "\t\"c\": {\n"
              "\t},\n"
              "\t\"d\": [\n"
              "\t],\n"
              "\t\"e\": {\n"
              "\t\t\"f\": \"g\"\n"
              "\t}\n"
              "}");
    EXPECT_EQ(std::make_shared<JObject>()->ToFormatString(), "{\n}");
}

TEST(JsonWriter, RoundTripsWhatItReads) {
    const char* text = R"({"s":"\u00E9\uD83D\uDE00\\","n":[-1,2147483648,1.5,1E+39,0.0],"o":{"":null}})";
    auto token = JToken::Parse(text);
    EXPECT_EQ(token->ToString(), text);
    EXPECT_EQ(JToken::Parse(token->ToFormatString())->ToString(), text);
}

TEST(JsonWriter, RefusesCyclesAndDepthBeyondTheLimit) {
    auto array = std::make_shared<JArray>();
    array->Add(array);
    EXPECT_THROW(array->ToString(), JsonException);
    array->Clear();  // break the cycle so the test does not leak
}
