#include <gtest/gtest.h>

#include "puzzle/WordSource.h"
#include "puzzle/WordText.h"

using namespace Game;

TEST(WordText, StrippedNormalisedAndCountedForms) {
    struct Case { const char* word; const char* stripped; const char* normalised; int count; } cases[] = {
        {"Ice cream", "Icecream", "icecream", 8},
        {"jack-o'-lantern", "jackolantern", "jackolantern", 12},
        {"T-REX", "TREX", "trex", 4},
        {" - ' ", "", "", 0},
        {"Crème Brûlée", "CrèmeBrûlée", "crèmebrûlée", 11},
        {"ÉCOLE", "ÉCOLE", "école", 5},
        {"ПРИВЕТ", "ПРИВЕТ", "привет", 6},
        {"a\xF0\x9F\x8D\x8E", "a\xF0\x9F\x8D\x8E", "a\xF0\x9F\x8D\x8E", 3},  // outside the BMP: two units
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripWord(c.word), c.stripped) << c.word;
        EXPECT_EQ(NormalizeWord(c.word), c.normalised) << c.word;
        EXPECT_EQ(LetterCount(c.word), c.count) << c.word;
    }
}

TEST(WordText, Utf16RoundTripAndMalformedInput) {
    const std::string text = "w\xC3\xA9 \xF0\x9F\x8D\x8E";
    EXPECT_EQ(ToUtf8(ToUtf16(text)), text);
    // A truncated character becomes one U+FFFD, overlong and stray bytes one each.
    EXPECT_EQ(ToUtf16("a\xE2\x82"), (std::u16string{u'a', 0xFFFD}));
    EXPECT_EQ(ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(ToUtf16("\x80z"), (std::u16string{0xFFFD, u'z'}));
    EXPECT_EQ(ToUtf8(std::u16string{0xD83C}), "\xEF\xBF\xBD");
}

TEST(WordText, UpperCaseIsUndoneByNormalising) {
    struct Case { char16_t letter, upper; } cases[] = {
        {u'a', u'A'}, {u'Z', u'Z'}, {u'7', u'7'}, {u'é', u'É'}, {u'ÿ', u'Ÿ'}, {u'ß', u'ß'}, {u'÷', u'÷'},
        {u'ā', u'Ā'}, {u'ĺ', u'Ĺ'}, {u'ž', u'Ž'}, {u'σ', u'Σ'}, {u'ς', u'ς'}, {u'я', u'Я'}, {u'ё', u'Ё'}, {u'猫', u'猫'},
    };
    for (auto [letter, upper] : cases) EXPECT_EQ(ToUpper(letter), upper) << ToUtf8(letter);
    // Over the scripts the word lists use, lower-casing takes every upper-cased letter back.
    for (char16_t c = 1; c < 0x500; ++c)
        if (ToUpper(c) != c) {
            EXPECT_EQ(NormalizeWord(ToUtf8(ToUpper(c))), ToUtf8(c)) << static_cast<int>(c);
        }
}

TEST(WordSource, GroupsEntriesByLetterCountInFirstSeenOrder) {
    auto source = WordSource::FromText("cat\r\n\r\nice cream\rdog\n\rcat\nsea-horse\nox\n");
    ASSERT_EQ(source.Groups().size(), 3u);
    EXPECT_EQ(source.Groups()[0].first, 3);
    EXPECT_EQ(source.Groups()[0].second.Items(), (std::vector<std::string>{"cat", "dog"}));
    EXPECT_EQ(source.Groups()[1].first, 8);
    EXPECT_EQ(source.Groups()[1].second.Items(), (std::vector<std::string>{"ice cream", "sea-horse"}));
    EXPECT_EQ(source.Groups()[2].first, 2);
    EXPECT_EQ(source.WordTotal(), 5u);
    ASSERT_NE(source.Find(8), nullptr);
    EXPECT_EQ(source.Find(4), nullptr);
}

TEST(WordSource, LinesAreKeptExactlyAsWritten) {
    auto source = WordSource::FromText(" Cat\nCat \ncat");
    ASSERT_EQ(source.Groups().size(), 1u);
    EXPECT_EQ(source.Groups()[0].second.Items(), (std::vector<std::string>{" Cat", "Cat ", "cat"}));
    EXPECT_TRUE(WordSource::FromText("\n\r\r\n").Groups().empty());
}
