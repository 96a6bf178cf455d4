#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/Utf8.h"

namespace Utf8 = LumoPlugin::Data::Json::Utf8;

namespace {

constexpr char32_t BAD = Utf8::REPLACEMENT;

std::u32string DecodeAll(std::string_view text, bool allowSurrogates = false) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) out += Utf8::Decode(text, i, allowSurrogates);
    return out;
}

}  // namespace

TEST(Utf8, MalformedSequencesBecomeOneReplacementEach) {
    struct Case { const char* why; std::string text; std::u32string decoded; } cases[] = {
        {"ASCII", "az~", U"az~"},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8D\x8E", U"é中🍎"},
        {"the edges of the ranges", "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {0x80, 0xFFFF, 0x10FFFF}},
        {"a stray continuation byte", "a\x80z", {'a', BAD, 'z'}},
        {"two stray bytes", "\xBF\x80", {BAD, BAD}},
        {"a cut-off three-byte character", "a\xE2\x82", {'a', BAD}},
        {"a cut-off four-byte character before text", "\xF0\x9F\x8Dz", {BAD, 'z'}},
        {"a lead byte at the end", "z\xC3", {'z', BAD}},
        {"a character broken by ASCII", "\xE4\xB8" "A", {BAD, 'A'}},
        {"overlong two bytes", "\xC0\xAF", {BAD, BAD}},
        {"overlong three bytes", "\xE0\x80\xAF", {BAD, BAD, BAD}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {BAD, BAD, BAD, BAD}},
        {"an encoded surrogate", "\xED\xA0\x80", {BAD, BAD, BAD}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {BAD, BAD, BAD, BAD}},
        {"bytes that never start a character", "\xF5\xFE\xFF", {BAD, BAD, BAD}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeAll(c.text), c.decoded) << c.why;
        std::string sanitized;
        for (char32_t cp : c.decoded) Utf8::Append(sanitized, cp);
        EXPECT_EQ(Utf8::Sanitize(c.text), sanitized) << c.why;
    }
}

TEST(Utf8, SurrogatesOnlyWhenAskedFor) {
    EXPECT_EQ(DecodeAll("\xED\xA0\x80", true), std::u32string{0xD800});
    EXPECT_EQ(DecodeAll("\xED\xBF\xBF", true), std::u32string{0xDFFF});
    EXPECT_EQ(DecodeAll("\xED\x9F\xBF"), std::u32string{0xD7FF});
}
