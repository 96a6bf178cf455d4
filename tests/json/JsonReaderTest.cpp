#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ReaderTree.h"
#include "json/Json.h"

using namespace LumoPlugin::Data::Json;
using JsonCheck::ParsedBy;
using JsonCheck::Typed;

namespace {

std::string ParseError(std::string_view text) {
    try {
        JToken::Parse(text);
    } catch (const JsonException& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

// Parsing reads the whole text in one pass of its own: whatever the text, it must give what
// the reader gives, value for value and class for class, or raise the reader's error.
TEST(JsonReader, ParseGivesWhatTheReaderGives) {
    std::vector<std::string> texts = {
        // numbers at the edges of each class and of single and double range
        "[3.4028234e38, 3.4028235e38, 3.40282356e38, 3.4028236e38, 340282356779733661637539395458142568448.0]",
        "[1e38, 9.99999999e37, 1e-37, 1e-38, 1.1754943e-38, 1.4e-45, 7e-46, 0.1e39, 10e37, 0.001e41]",
        "[1.7976931348623157e308, 1.7976931348623158e308, 1e308, 9.9e307, 2.2250738585072014e-308, 4.9e-324]",
        "[1e-400, 1e-5000, 0e999999999, -0.0, 0.000, 00012, -0012, 123456789012345678901234567890e-10]",
        "[2147483647, 2147483648, -2147483649, 9223372036854775807, -9223372036854775808, 0000000000000000000001]",
        "1.7976931348623159e308", "1e309", "9223372036854775808", "[-9223372036854775809]",
        "0." + std::string(400, '0') + "1",
        // strings: escapes, surrogates, malformed UTF-8, quotes of both kinds, long ones
        R"(["\u00e9\uD83D\uDE00\uD800\u0041\uDC00", 'it\'s', "tab\there", "\/\b\f\n\r"])",
        "[\"a\x80" "b\xE4\xB8" "c\xC0\xAF" "d\xED\xA0\x80\", \"\xE4\xB8\xAD\xE6\x96\x87 text past six\"]",
        "[\"" + std::string(70000, 'x') + "\", \"" + std::string(70000, 'y') + "\\n\"]",
        "{\"" + std::string(300, 'k') + "\": 1, \"short\": 2, \"short\": 3, \"shortly\": [], \"shortly\": {}}",
        // what the reader refuses, and where
        "[1 2]", "{\"a\" 1}", "{\"a\":1,}", "{1:2}", "[\"a\":1]", "{a:1}", "[tru]", "[-x]", "[1.e5]",
        "[\"\\x\"]", "[\"\\u12G4\"]", "[\"\\uD800\\uZZZZ\"]", "[1 / 2]", "[\xC3\xA9]", "{\"a\":1 \"unclosed",
        "{\"a\":1 tru", "[1 -]", "{\"a\" 1e400}", "[", "{\"a\":", "[1, /* never closed", "/", "[1]/",
        "", " // only a comment", "\xEF\xBB\xBF [true, false, null] trailing", "{} {",
    };
    // Many containers, names and 64-bit values, so that the parse's storage grows in every way.
    std::string large = "[";
    for (int i = 0; i < 30000; ++i) {
        if (i % 3 == 0) large += "{\"name number " + std::to_string(i % 700) + "\": " + std::to_string(i) + ", \"v\": [";
        large += std::to_string(int64_t{1} << 40 | i) + ", " + std::to_string(i * 0.25) + ", \"s" + std::to_string(i) + "\"";
        large += i % 3 == 0 ? "]}, " : ", ";
    }
    texts.push_back(large + "null]");
    for (const auto& text : texts) EXPECT_EQ(ParsedBy(text, false), ParsedBy(text, true)) << text.substr(0, 200);
}

TEST(JsonReader, TypesNumberLiteralsByFormAndRange) {
    struct Case {
        const char* literal;
        const char* typed;
    } cases[] = {
        {"7", "JInt 7"},
        {"-2147483648", "JInt -2147483648"},
        {"2147483648", "JLong 2147483648"},
        {"-9223372036854775808", "JLong -9223372036854775808"},
        {"1.5", "JFloat 1.5"},
        {"1.0", "JFloat 1.0"},
        {"-0.5", "JFloat -0.5"},
        {"3.14159265358979", "JFloat 3.141593"},
        {"1e5", "JFloat 100000.0"},
        {"2E-3", "JFloat 0.002"},
        {"1e39", "JDouble 1E+39"},
        {"-1.5e300", "JDouble -1.5E+300"},
        {"1e-50", "JFloat 0.0"},
        {"1e-400", "JFloat 0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Typed(JToken::Parse(c.literal)), c.typed) << c.literal;
}

TEST(JsonReader, LongLiteralsAreReadByTheirValueNotTheirExponent) {
    // Thousands of digits: a tiny value written without an exponent is zero, a huge one with a
    // negative exponent is still too large.
    EXPECT_EQ(Typed(JToken::Parse("0." + std::string(5000, '0') + "1")), "JFloat 0.0");
    EXPECT_EQ(Typed(JToken::Parse("-0." + std::string(5000, '0') + "1")), "JFloat -0.0");
    EXPECT_EQ(ParseError("1" + std::string(5000, '0') + "e-1").rfind("Invalid token '1000", 0), 0u);
    EXPECT_EQ(Typed(JToken::Parse("1" + std::string(5000, '0') + "e-4999")), "JFloat 10.0");
}

TEST(JsonReader, NumbersBeyondDoubleOrLongRaise) {
    EXPECT_EQ(ParseError("1e400"), "Invalid token '1e400' in input string");
    EXPECT_EQ(ParseError("[99999999999999999999]"), "Invalid token '99999999999999999999' in input string");
}

TEST(JsonReader, AcceptsCommentsAndSingleQuotes) {
    const char* text = R"(// content file
        { 'name' : 'it', /* block
        comment */ "list": [1, /**/ 2] // trailing
        , 'q': 'say "hi" \' ok' })";
    auto token = JToken::Parse(text);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->ToString(), R"({"name":"it","list":[1,2],"q":"say \"hi\" ' ok"})");
}

TEST(JsonReader, DecodesEscapesAndSurrogatePairsToUtf8) {
    auto token = JToken::Parse(R"("\"\\\/\b\f\n\r\t\u00e9\u4E2D\ud83d\ude00")");
    EXPECT_EQ(token->AsString(), "\"\\/\b\f\n\r\t\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST(JsonReader, KeepsLoneSurrogatesSoTheyWriteBack) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {R"(["\uD800"])", R"(["\uD800"])"},
        {R"(["\uDC00x"])", R"(["\uDC00x"])"},
        {R"(["\uD800\u0041"])", R"(["\uD800A"])"},
        {R"(["\uDBFF\uDFFF"])", R"(["\uDBFF\uDFFF"])"},
    };
    for (const auto& c : cases) EXPECT_EQ(JToken::Parse(c.text)->ToString(), c.written) << c.text;
}

TEST(JsonReader, ReplacesMalformedUtf8) {
    // A stray continuation byte, a truncated sequence (one U+FFFD), an overlong form and an
    // encoded surrogate (one for each byte).
    auto token = JToken::Parse("[\"a\x80" "b\xE4\xB8" "c\xC0\xAF" "d\xED\xA0\x80\"]");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->ToString(), R"(["a\uFFFDb\uFFFDc\uFFFD\uFFFDd\uFFFD\uFFFD\uFFFD"])");
}

TEST(JsonReader, ReadsOnlyTheFirstValue) {
    struct Case {
        const char* text;
        const char* compact;
    } cases[] = {
        {"{} trailing garbage", "{}"},
        {"[1] [2]", "[1]"},
        {"12abc", "12"},
        {"\xEF\xBB\xBF{\"a\":true}", "{\"a\":true}"},
        {"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
        {"\"text\"", "text"},
        {"null", "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(JToken::Parse(c.text)->ToString(), c.compact) << c.text;
}

TEST(JsonReader, TextWithoutAValueGivesNull) {
    for (const char* text : {"", "   \n\t", "// only a comment", "/* open comment"})
        EXPECT_EQ(JToken::Parse(text), nullptr) << text;
}

TEST(JsonReader, MalformedTextRaisesTheReaderMessages) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"[1 2]", "Invalid token '2' in input string"},
        {"{\"a\" 1}", "Invalid token '1' in input string"},
        {"{\"a\":1,}", "Invalid token '}' in input string"},
        {"[1,]", "Invalid token ']' in input string"},
        {"{1:2}", "Invalid token '1' in input string"},
        {"]", "Invalid token ']' in input string"},
        {"[\"a\":1]", "Invalid token ':' in input string"},
        {"{a:1}", "Invalid character 'a' in input string"},
        {"[tru]", "Invalid character ']' in input string"},
        {"[-x]", "Invalid character 'x' in input string"},
        {"[1.e5]", "Invalid character 'e' in input string"},
        {"[\"\\x\"]", "Invalid character 'x' in input string"},
        {"[\"\\u12G4\"]", "Invalid character 'G' in input string"},
        {"[1 / 2]", "Invalid character '/' in input string"},
        {"[\xC3\xA9]", "Invalid character '\xC3\xA9' in input string"},
        {"[", "Input doesn't evaluate to proper JSON text"},
        {"{\"a\":", "Input doesn't evaluate to proper JSON text"},
        {"{\"a\"", "Input doesn't evaluate to proper JSON text"},
        {"[\"abc", "Input doesn't evaluate to proper JSON text"},
        {"[\"\\u12", "Input doesn't evaluate to proper JSON text"},
        {"tr", "Input doesn't evaluate to proper JSON text"},
        {"-", "Input doesn't evaluate to proper JSON text"},
        {"[1, /* never closed", "Input doesn't evaluate to proper JSON text"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

TEST(JsonReader, LongTokensAreCutInMessages) {
    const std::string text = "[1 \"" + std::string(500, 'x') + "\"]";
    const std::string message = ParseError(text);
    EXPECT_LT(message.size(), 120u);
    EXPECT_EQ(message.rfind("Invalid token '\"xxx", 0), 0u);
}

TEST(JsonReader, DeepNestingRaisesInsteadOfOverflowing) {
    const int deep = JsonReader::MAX_DEPTH;
    const std::string ok = std::string(deep, '[') + std::string(deep, ']');
    EXPECT_TRUE(JToken::Parse(ok));
    const std::string hostile = std::string(1'000'000, '[');
    EXPECT_THROW(JToken::Parse(hostile), JsonException);
    EXPECT_THROW(JToken::Parse(std::string(deep + 1, '[') + std::string(deep + 1, ']')), JsonException);
}

TEST(JsonReader, DeliversTheTokenStream) {
    JsonReader reader(R"({"k":[1,"s",null]})");
    std::vector<JsonToken> tokens;
    while (reader.Read()) tokens.push_back(reader.Token());
    const std::vector<JsonToken> expected = {JsonToken::ObjectStart, JsonToken::PropertyName, JsonToken::ArrayStart,
                                             JsonToken::Int,         JsonToken::String,       JsonToken::Null,
                                             JsonToken::ArrayEnd,    JsonToken::ObjectEnd};
    EXPECT_EQ(tokens, expected);
    EXPECT_TRUE(reader.EndOfInput());
}

// Random mutations of a valid document: every one parses or raises a JsonException, as the
// reader's token stream does.
TEST(JsonReader, HostileInputParsesOrRaises) {
    const std::string seed =
        R"({"a":[1,2.5,"x\u00e9",{'b':null}],/*c*/"d":true,"e":-1e3,"long name":"text past six","f":2147483648})";
    const std::string alphabet = "{}[],:\"'\\/*-+.eE0123456789tfnul \n\x80\xC3\xED\xF0\xFF";
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < edits; ++i) {
            const std::size_t at = random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0: text.insert(text.begin() + at, c); break;
                case 1: if (at < text.size()) text.erase(at, 1); break;
                default: if (at < text.size()) text[at] = c; break;
            }
        }
        ASSERT_EQ(ParsedBy(text, false), ParsedBy(text, true)) << text;
        std::shared_ptr<JToken> token;
        try {
            token = JToken::Parse(text);
        } catch (const JsonException&) {
            continue;
        }
        // What we write, we read back.
        if (token) {
            EXPECT_NO_THROW(JToken::Parse(token->ToFormatString())) << text;
        }
    }
}
