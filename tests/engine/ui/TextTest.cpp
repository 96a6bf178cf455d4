#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiTestScene.h"

namespace Engine::Testing {
namespace {

// Latin letters half the size wide, CJK characters a whole size; lines 1.2 sizes tall.
class FixedMetrics : public TextMetrics {
public:
    float Width(std::string_view s, int size) override {
        float units = 0;
        for (size_t i = 0; i < s.size();) {
            auto b = static_cast<unsigned char>(s[i]);
            size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            units += n >= 3 ? 1.0f : 0.5f;
            i += n;
        }
        return units * static_cast<float>(size);
    }
    float LineHeight(int size) override { return 1.2f * static_cast<float>(size); }
};

std::string Lines(const std::vector<TextLine>& lines) {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : "|") + l.text;
    return out;
}

TEST(TextGenerator, WrapsAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        const char* expected;
    } cases[] = {
        // Size 20: a Latin letter is 10 wide, a CJK character 20.
        {"Hello world again", 120, true, "Hello world|again"},
        {"Hello world again", 100, true, "Hello|world|again"},
        {"Hello   world", 60, true, "Hello|world"},  // spaces at a break vanish
        {"abcdefghij", 45, true, "abcd|efgh|ij"},
        {"你好世界", 50, true, "你好|世界"},
        {"你好，世界。", 60, true, "你好，|世界。"},  // no line starts with a closing mark
        {"ゲームを始める", 60, true, "ゲーム|を始め|る"},  // the long-vowel mark stays with its kana
        {"Level 12で完了", 110, true, "Level 12で|完了"},
        // Korean breaks between words only, and inside a word only when it fills a line.
        {"한국어 텍스트", 100, true, "한국어|텍스트"},
        {"다이아몬드가 부족합니다", 150, true, "다이아몬드가|부족합니다"},
        {"다이아몬드가", 80, true, "다이아몬|드가"},
        {"one\ntwo three", 1000, true, "one|two three"},
        {"no wrap here at all", 50, false, "no wrap here at all"},
        {"", 100, true, ""},
        {"bad \xff\xfe bytes", 1000, true, "bad \xff\xfe bytes"},  // kept, the font draws a replacement
        // An overlong space is two bad bytes, as the font draws them, not a place to break.
        {"ab\xC0\xA0" "cd", 40, true, "ab\xC0\xA0" "c|d"},
    };
    FixedMetrics metrics;
    for (auto& c : cases) EXPECT_EQ(Lines(TextGenerator::Wrap(c.text, metrics, 20, c.width, c.wrap)), c.expected) << c.text;
}

TEST(TextGenerator, BestFitTakesTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        Vector2 box;
        int minSize, maxSize;
        int expected;
    } cases[] = {
        // One line fits up to 18; two lines ("Hello", "world") fit up to 20 (2.4 x 20 = 48 high).
        {"Hello world", {100, 50}, 10, 40, 20},
        {"Hello world", {100, 50}, 10, 15, 15},   // capped by the largest size
        {"Hello world", {100, 5}, 10, 40, 10},    // nothing fits: the smallest size
        {"你好世界你好世界", {200, 200}, 1, 100, 55},  // 3 a line: 3 lines of 66 = 198 high; at 56, 201.6
        {"", {100, 50}, 10, 40, 40},
        {"Hi", {100, 50}, 30, 20, 30},            // min above max: min wins
    };
    FixedMetrics metrics;
    for (auto& c : cases) {
        TextSettings s;
        s.box = c.box;
        s.bestFit = true;
        s.minSize = c.minSize;
        s.maxSize = c.maxSize;
        TextLayout layout = TextGenerator::Generate(c.text, metrics, s);
        EXPECT_EQ(layout.fontSize, c.expected) << c.text << " in " << c.box.x << "x" << c.box.y;
    }
}

TEST(TextGenerator, TruncatesLinesBelowTheBoxUnlessOverflowing) {
    FixedMetrics metrics;
    TextSettings s;
    s.box = {90, 50};
    s.fontSize = 20;  // lines 24 high: two fit in 50
    EXPECT_EQ(Lines(TextGenerator::Generate("one two three four", metrics, s).lines), "one two|three");
    s.truncate = false;
    TextLayout all = TextGenerator::Generate("one two three four", metrics, s);
    EXPECT_EQ(Lines(all.lines), "one two|three|four");
    EXPECT_FLOAT_EQ(all.height, 72);
    EXPECT_FLOAT_EQ(all.width, 70);
    // A box shorter than one line still shows that line (it overhangs the box).
    s.truncate = true;
    s.box = {200, 20};
    EXPECT_EQ(Lines(TextGenerator::Generate("one two three four", metrics, s).lines), "one two three four");
    s.box = {90, 20};
    EXPECT_EQ(Lines(TextGenerator::Generate("one two three four", metrics, s).lines), "one two");
}

std::shared_ptr<Font> LoadFont(const char* file) {
    std::ifstream in(std::filesystem::path(WG_SOURCE_DIR) / "assets/Resources/Fonts" / file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Font::FromBytes(std::move(bytes), file);
}

TEST(Text, BestFitWithARealFontFillsTheBoxAndDrawsOneRunPerLine) {
    UiTestScene scene;
    auto font = LoadFont("NotoSans-Regular.ttf");
    font->AddFallback(LoadFont("NotoSansCJKsc-Bold.otf"));
    Object* o = scene.Box("label", scene.root, {100, 100, 400, 200}, false);
    auto* text = o->AddComponent<Text>();
    text->font = font;
    text->text = "Find every word 找到所有的词";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 300;
    text->alignment = TextAnchor::MiddleCenter;

    const TextLayout& layout = text->Layout();
    ASSERT_GE(layout.lines.size(), 2u);
    EXPECT_LE(layout.height, 200.01f);
    for (auto& line : layout.lines) EXPECT_LE(line.width, 400.01f) << line.text;
    TextSettings bigger{{400, 200}, 0, false, 0, 0, true, true, 1};
    struct Metrics : TextMetrics {
        Font& f;
        explicit Metrics(Font& font) : f(font) {}
        float Width(std::string_view s, int size) override { return f.Measure(s, size).x; }
        float LineHeight(int size) override { return static_cast<float>(f.LineHeight(size)); }
    } metrics(*font);
    EXPECT_FALSE(TextGenerator::Fits(text->text, metrics, bigger, layout.fontSize + 1)) << "not the largest size";

    DrawList list;
    UiDrawer::Build(scene.world, list);
    ASSERT_EQ(list.Vertices().size(), 4 * layout.lines.size());
    // Centred: the runs' bounds sit in the middle of the box.
    float top = -1e9f, bottom = 1e9f;
    for (auto& v : list.Vertices()) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
        EXPECT_GE(v.position.x, 99.0f);
        EXPECT_LE(v.position.x, 501.0f);
    }
    EXPECT_NEAR((top + bottom) / 2, 200, 2.0f);
    EXPECT_NEAR(top - bottom, layout.height, 2.0f);
}

// The shipped labels whose boxes are shorter than their faces' lines: the empty leaderboard's
// dash and the chapter progress in a CJK face.
TEST(Text, ALabelInABoxShorterThanItsLineIsStillDrawn) {
    struct Case {
        const char* font;
        const char* text;
        int size;
        Vector2 box;
    } cases[] = {{"NotoSans-Bold.ttf", "\u2014", 64, {400, 80}},
                 {"NotoSansCJKsc-Bold.otf", "\u7B2C1\u7AE0-20%", 44, {760, 60}},
                 {"NotoSansCJKjp-Bold.otf", "\u7B2C1\u7AE0-20%", 44, {760, 60}}};
    for (const auto& c : cases) {
        UiTestScene scene;
        auto font = LoadFont(c.font);
        ASSERT_GT(font->LineHeight(c.size), c.box.y) << c.font << ": the fixture needs a line taller than the box";
        auto* text = scene.Box("label", scene.root, {100, 100, c.box.x, c.box.y}, false)->AddComponent<Text>();
        text->font = font;
        text->fontSize = c.size;
        text->text = c.text;
        text->alignment = TextAnchor::MiddleCenter;
        DrawList list;
        UiDrawer::Build(scene.world, list);
        EXPECT_EQ(list.Vertices().size(), 4u) << c.font << ": one run drawn";
    }
}

// A run between pixels would be sampled unevenly; upright text is drawn texel for pixel on
// whole pixels wherever its box lies and at any scale, and turned text follows its box.
TEST(Text, UprightRunsLandOnWholePixelsAtTheirTexturesSize) {
    struct Case { Vector2 at; float scale, degrees; } cases[] = {
        {{100.3f, 200.6f}, 1, 0}, {{100.5f, 50.25f}, 0.5f, 0}, {{33.7f, 41.1f}, 1.37f, 0}, {{100.3f, 200.6f}, 1, 30}};
    auto font = LoadFont("NotoSans-Regular.ttf");
    for (const auto& c : cases) {
        UiTestScene scene;
        Object* o = scene.Box("label", scene.root, {c.at.x, c.at.y, 300, 60}, false);
        o->localScale = {c.scale, c.scale, 1};
        o->localRotation = c.degrees;
        auto* text = o->AddComponent<Text>();
        text->font = font;
        text->fontSize = 37;
        text->text = "CHEESECAKE";
        text->alignment = TextAnchor::MiddleCenter;
        DrawList list;
        UiDrawer::Build(scene.world, list);
        ASSERT_EQ(list.Vertices().size(), 4u);
        const auto& v = list.Vertices();
        const auto texture = list.Commands().front().texture;
        ASSERT_TRUE(texture);
        bool whole = true;
        for (const auto& vertex : v)
            whole = whole && vertex.position.x == std::round(vertex.position.x) && vertex.position.y == std::round(vertex.position.y);
        if (c.degrees != 0) {
            EXPECT_NE(v[0].position.y, v[3].position.y) << "a turned run turns with its box";
            continue;
        }
        EXPECT_TRUE(whole) << c.scale;
        EXPECT_EQ(v[2].position.x - v[1].position.x, static_cast<float>(texture->Width())) << c.scale;
        EXPECT_EQ(v[1].position.y - v[0].position.y, static_cast<float>(texture->Height())) << c.scale;
    }
}

}  // namespace
}  // namespace Engine::Testing
