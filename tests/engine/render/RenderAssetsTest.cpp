/*
 * Follows pictures and fonts from their files to what the renderer draws with. The first tests
 * build SpriteAtlas, Texture and Font objects directly and check their geometry, pixels, caches
 * and error handling. The RenderAssetsTest fixture then goes through Resources: it writes small
 * pictures into a temporary folder, registers the render loaders and points the resource path
 * there. That path and the cache are shared by the whole process, so the fixture clears the cache
 * before and after each test and puts the old path back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/support/TempDir.h"

namespace Engine {
namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // vector rather than an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SpriteAtlas, ReadsRectsAndBordersAndMapsUvWithYUp) {
    auto texture = Texture::Solid(100, 50, Color::White());
    auto atlas = SpriteAtlas::Parse(
        R"({"sprites":[{"name":"FOOTBALL","rect":[10,0,20,10],"border":[1,2,3,4]},{"name":"LOCK","rect":[0,40,100,10]}]})",
        texture, "Theme");
    ASSERT_EQ(atlas->Count(), 2u);
    auto ball = atlas->GetSprite("FOOTBALL");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->Size(), Vector2(20, 10));
    // The border list starts with the left edge and ends with the top one, so [1,2,3,4] gives left
    // 1 and top 4.
    EXPECT_EQ(ball->border.left, 1);
    EXPECT_EQ(ball->border.top, 4);
    EXPECT_TRUE(atlas->GetSprite("LOCK")->border.IsZero());
    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
    // The sprite's lower-left corner is the bottom of its file rect (y down in the file).
    EXPECT_EQ(ball->UvAt({0, 0}), Vector2(0.1f, 0.2f));
    // Worked through: the rect starts at x 10 and is 20 wide in a texture of 100, so u runs from
    // 0.1 to 0.3. It starts at y 0 and is 10 high in a texture of 50, so v is 0.2 at the sprite's
    // bottom and 0 at its top.
    EXPECT_EQ(ball->UvAt({1, 1}), Vector2(0.3f, 0.0f));
    // Unlike UvAt, the rect is not turned over: y is the smaller v and the height stays positive,
    // 10 / 50 = 0.2.
    Rect uv = ball->UvRect();
    EXPECT_FLOAT_EQ(uv.x, 0.1f);
    EXPECT_FLOAT_EQ(uv.y, 0.0f);
    EXPECT_NEAR(uv.width, 0.2f, 1e-6f);
    EXPECT_NEAR(uv.height, 0.2f, 1e-6f);
}

TEST(SpriteAtlas, RejectsBrokenFilesWithTheAtlasName) {
    auto texture = Texture::Solid(64, 64, Color::White());
    // Each entry breaks one rule: readable JSON, an object at the root, a "sprites" list, a name,
    // four rect values, numbers rather than strings, a rect inside the 64-pixel texture (60 + 10
    // is past it), a size above zero, borders that fit the sprite (6 + 6 is wider than 10), no
    // negative border, and no name used twice.
    const char* cases[] = {
        "not json",
        "[1,2]",
        R"({"sprite":[]})",
        R"({"sprites":[{"rect":[0,0,1,1]}]})",
        R"({"sprites":[{"name":"A","rect":[0,0,1]}]})",
        R"({"sprites":[{"name":"A","rect":["0",0,1,1]}]})",
        R"({"sprites":[{"name":"A","rect":[60,0,10,10]}]})",
        R"({"sprites":[{"name":"A","rect":[0,0,0,10]}]})",
        R"({"sprites":[{"name":"A","rect":[0,0,10,10],"border":[6,0,6,0]}]})",
        R"({"sprites":[{"name":"A","rect":[0,0,10,10],"border":[-1,0,0,0]}]})",
        R"({"sprites":[{"name":"A","rect":[0,0,1,1]},{"name":"A","rect":[1,1,1,1]}]})",
    };
    for (const char* json : cases) {
        try {
            SpriteAtlas::Parse(json, texture, "Broken");
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted " << json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
        }
    }
}

TEST(Texture, GreyscaleKeepsAlphaAndIsMadeOnceUntilThePixelsChange) {
    auto texture = std::make_shared<Texture>(2, 1, std::vector<std::uint8_t>{255, 0, 0, 200, 0, 0, 255, 255});
    auto grey = texture->Greyscale();
    // Grey is weighted by how bright each colour looks: pure red gives 0.299 * 255, about 76, and
    // pure blue 0.114 * 255, about 29. An even average would give 85 for both.
    EXPECT_EQ(grey->PixelAt(0, 0), (Color32{76, 76, 76, 200}));
    EXPECT_EQ(grey->PixelAt(1, 0), (Color32{29, 29, 29, 255}));
    EXPECT_EQ(texture->Greyscale(), grey);
    texture->SetPixels({255, 255, 255, 255, 0, 0, 0, 0});
    // The old grey texture is still held by this test, so its address cannot be reused and a
    // different pointer does mean a new texture.
    EXPECT_NE(texture->Greyscale(), grey);
    EXPECT_EQ(texture->Greyscale()->PixelAt(0, 0), (Color32{255, 255, 255, 255}));
    EXPECT_THROW(Texture::Decode(std::vector<std::uint8_t>{1, 2, 3}), std::runtime_error);
}

TEST(Texture, ARingIsClearInsideAndOutOpaqueInItsBandAndSoftAtItsEdges) {
    // Even and odd sizes differ in where the centre falls: between two pixels for 24 and 240, on a
    // pixel for 97.
    for (int size : {24, 97, 240}) {
        auto ring = Texture::Ring(size, 0.46f, 0.36f);
        ASSERT_EQ(ring->Width(), size);
        // 0.41 is halfway between the inner radius 0.36 and the outer 0.46. For size 24 the band
        // is int(9.84) = 9, so the pixel at 12 + 9 has its middle 9.5 from the centre, between the
        // radii 8.64 and 11.04.
        const int c = size / 2, band = static_cast<int>(0.41f * static_cast<float>(size));
        EXPECT_EQ(ring->PixelAt(c, c).a, 0) << size;
        EXPECT_EQ(ring->PixelAt(0, 0).a, 0) << size;
        EXPECT_EQ(ring->PixelAt(c + band, c).a, 255) << size;
        // The extra 1 is there because pixel c lies right of the centre when the size is even:
        // with size 24, pixel 2 is as far from the centre on its side as pixel 21 is on the other.
        EXPECT_EQ(ring->PixelAt(c, c - band - 1).a, 255) << size;
        // Counts partly covered pixels. The two edges together are 2π * (0.46 + 0.36) * size long,
        // about 5.15 * size, so a smooth ring passes the bound of 3 * size with room to spare,
        // while one with a hard or broken edge falls short.
        int soft = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                std::uint8_t a = ring->PixelAt(x, y).a;
                soft += a > 0 && a < 255;
                ASSERT_EQ(a, ring->PixelAt(size - 1 - x, y).a) << "mirrored at " << x << "," << y;
                // Colour stays white even where alpha is 0, so filtering across the edge mixes in
                // no dark fringe.
                ASSERT_EQ(ring->PixelAt(x, y).r, 255);
            }
        // Both edges, all the way round, pass through partial coverage.
        EXPECT_GT(soft, 3 * size) << size;
    }
}

class FontTest : public ::testing::Test {
protected:
    // Reads the file and builds the face anew on each call. Tests depend on that: one loads the
    // same file twice to compare two faces with separate caches, and another adds a fallback that
    // must not show up elsewhere.
    static std::shared_ptr<Font> Load(const char* file) {
        return Font::FromBytes(ReadFile(std::filesystem::path(WG_SOURCE_DIR) / "assets/Resources/Fonts" / file), file);
    }
};

TEST_F(FontTest, MeasuresGrowWithSizeAndRenderedRunsAreWhiteAndCached) {
    auto font = Load("NotoSans-Regular.ttf");
    Vector2 small = font->Measure("WORD", 20), large = font->Measure("WORD", 40);
    EXPECT_GT(small.x, 0);
    // Doubling the size doubles the width only roughly, since glyph widths are fitted to each
    // size; the tolerance allows for that.
    EXPECT_NEAR(large.x / small.x, 2.0f, 0.15f);
    EXPECT_EQ(small.y, font->LineHeight(20));
    EXPECT_GE(font->LineHeight(20), font->Ascent(20) + font->Descent(20));
    EXPECT_EQ(font->Measure("", 20).x, 0);

    auto run = font->Render("WORD", 40);
    ASSERT_TRUE(run);
    // A drawn run is exactly as large as Measure promised, so layout can be settled before
    // anything is drawn.
    EXPECT_EQ(run->Width(), static_cast<int>(large.x));
    EXPECT_EQ(run->Height(), font->LineHeight(40));
    int inked = 0;
    for (int y = 0; y < run->Height(); ++y)
        for (int x = 0; x < run->Width(); ++x) {
            Color32 p = run->PixelAt(x, y);
            EXPECT_EQ(p.r, 255);
            inked += p.a > 128;
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(font->Render("WORD", 40), run);
    // Empty text gives no texture at all, although Measure accepts it and reports a width of 0;
    // callers have to expect the null.
    EXPECT_EQ(font->Render("", 40), nullptr);
    // Broken UTF-8 is drawn, not thrown.
    EXPECT_GT(font->Measure("a\xff\xc3", 20).x, 0);
    EXPECT_THROW(Font::FromBytes({'n', 'o', 'p', 'e'}, "bad"), std::runtime_error);
}

// Text scaling in a tween draws a new size every frame, and every level new words: the face
// keeps only recent runs and sizes, while a run its caller still holds stays whole.
TEST_F(FontTest, DrawnRunsAndOpenSizesStayWithinTheirBounds) {
    auto font = Load("NotoSans-Regular.ttf");
    auto first = font->Render("held by its text", 48);
    // A copy of the pixels, taken before the cache is put under pressure, to show later that
    // dropping the run from the cache did not touch the one held here.
    std::vector<std::uint8_t> pixels = first->Pixels();
    size_t drawn = 0;
    // Every text is new, so nothing is answered from the cache, and drawing three times its byte
    // budget forces runs out. The sizes cycle through 20 to 59, which puts pressure on the open
    // sizes as well. The bounds are checked after each draw, so going over for a moment would be
    // seen too.
    for (int i = 0; drawn < 3 * Font::RUN_CACHE_BYTES; ++i) {
        drawn += font->Render("word " + std::to_string(i), 20 + i % 40)->Pixels().size();
        EXPECT_LE(font->CachedRunBytes(), Font::RUN_CACHE_BYTES) << i;
        EXPECT_LE(font->OpenSizes(), Font::HANDLE_CACHE_SIZE) << i;
        EXPECT_LE(font->CachedWidths(), Font::WIDTH_CACHE_SIZE) << i;
    }
    EXPECT_EQ(first->Pixels(), pixels);
    // The held run keeps its address in use, so a different pointer proves a new drawing.
    EXPECT_NE(font->Render("held by its text", 48), first) << "long gone from the cache, drawn afresh";
    auto recent = font->Render("recent", 30);
    EXPECT_EQ(font->Render("recent", 30), recent);
}

// Best fit tries up to nine sizes per text and every frame asks each text's line height:
// once known, neither opens a size again, though far more sizes were asked than stay open.
TEST_F(FontTest, MetricsAndWidthsOnceKnownOpenNoSizeAgain) {
    auto font = Load("GroveRounded-Bold.ttf");
    auto fresh = Load("GroveRounded-Bold.ttf");
    struct Known {
        int size, ascent, descent, lineHeight;
        float word, letter;
    };
    // The entries start at size 20 and go up by one, so index 13 is size 33, the one drawn at the
    // end of the test.
    std::vector<Known> known;
    // Asks for five times as many sizes as may stay open, so most have been closed again by the
    // time the second pass asks for them.
    for (int size = 20; size < 20 + 5 * static_cast<int>(Font::HANDLE_CACHE_SIZE); ++size)
        known.push_back({size, font->Ascent(size), font->Descent(size), font->LineHeight(size),
                         font->Measure("WORD", size).x, font->Measure("Q", size).x});
    EXPECT_LE(font->OpenSizes(), Font::HANDLE_CACHE_SIZE);
    // Counts how often a size was opened so far, not how many are open now. It must not move
    // during the second pass, which shows that the answers come from kept values.
    const size_t opened = font->SizesOpened();
    for (const Known& k : known) {
        EXPECT_EQ(font->Ascent(k.size), k.ascent) << k.size;
        EXPECT_EQ(font->Descent(k.size), k.descent) << k.size;
        EXPECT_EQ(font->LineHeight(k.size), k.lineHeight) << k.size;
        EXPECT_EQ(font->Measure("WORD", k.size), Vector2(k.word, static_cast<float>(k.lineHeight))) << k.size;
        EXPECT_EQ(font->Measure("Q", k.size).x, k.letter) << k.size;
    }
    EXPECT_EQ(font->SizesOpened(), opened);
    // What was kept is what the face gives: a face asked in the other order agrees.
    for (auto it = known.rbegin(); it != known.rend(); ++it) {
        // The second face meets the sizes from largest to smallest, so a value that depended on
        // which sizes were open before would differ here.
        EXPECT_EQ(fresh->Measure("WORD", it->size).x, it->word) << it->size;
        EXPECT_EQ(fresh->LineHeight(it->size), it->lineHeight) << it->size;
    }
    // A run drawn at a known size has the width measured for it.
    EXPECT_EQ(static_cast<float>(font->Render("WORD", 33)->Width()), known[13].word);
}

TEST_F(FontTest, MissingGlyphsComeFromTheFallbackFace) {
    auto latin = Load("NotoSans-Regular.ttf");
    auto cjk = Load("NotoSansCJKjp-Regular.otf");
    EXPECT_FALSE(latin->HasGlyph(U'中'));
    EXPECT_TRUE(cjk->HasGlyph(U'中'));
    float alone = latin->Measure("A中文", 32).x;
    // The same text at the same size is measured before and after this line, so a width kept from
    // before the fallback was added must not be used again.
    latin->AddFallback(cjk);
    float withFallback = latin->Measure("A中文", 32).x;
    EXPECT_NEAR(withFallback, latin->Measure("A", 32).x + cjk->Measure("中文", 32).x, 1.0f);
    EXPECT_NE(alone, withFallback);
    // The line has to make room for the taller of the two faces, so the ascent can only stay or
    // grow.
    EXPECT_GE(latin->Ascent(32), cjk->Ascent(32));

    // Drawn, each face's part lands where the one before it ends, on the shared baseline.
    auto both = latin->Render("A中文", 32), a = latin->Render("A", 32);
    ASSERT_TRUE(both && a);
    // An assertion rather than an expectation, because the loop below uses one height to read both
    // pictures.
    ASSERT_EQ(both->Height(), a->Height());
    EXPECT_EQ(static_cast<float>(both->Width()), withFallback);
    int inkedRight = 0;
    for (int y = 0; y < both->Height(); ++y) {
        // The part under the A must match the A drawn alone, pixel for pixel; a shift of the
        // baseline or an overlapping neighbour would show here.
        for (int x = 0; x < a->Width(); ++x) ASSERT_EQ(both->PixelAt(x, y).a, a->PixelAt(x, y).a) << x << "," << y;
        for (int x = a->Width(); x < both->Width(); ++x) inkedRight += both->PixelAt(x, y).a > 128;
    }
    EXPECT_GT(inkedRight, 100);
}

// A resources folder of its own: pictures written on demand, a body font, the render loaders.
class RenderAssetsTest : public ::testing::Test {
protected:
    // Declared first because members are set up in this order: dir is taken from temp, and
    // previous has to be read before SetUp changes the path.
    TestSupport::TempDir temp;
    std::filesystem::path dir = temp.Path();
    std::string previous = Paths::ResourcesPath();

    void SetUp() override {
        std::filesystem::create_directories(dir / "Fonts");
        std::filesystem::copy_file(std::filesystem::path(WG_SOURCE_DIR) / "assets/Resources/Fonts/NotoSans-Bold.ttf",
                                   dir / "Fonts/Body.ttf");
        RenderAssets::RegisterLoaders();
        Paths::SetResourcesPath(dir.string());
        // A name loaded by an earlier test, such as "Theme", would otherwise be answered from the
        // cache instead of this folder.
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        Paths::SetResourcesPath(previous);
    }
    // An 8 x 8 picture of one colour, and beside it an atlas of `sprites` when given.
    void Picture(const std::string& name, Color colour, const char* sprites = nullptr) {
        OffscreenRenderer png(8, 8);
        png.Clear(colour);
        ASSERT_TRUE(png.SavePng((dir / (name + ".png")).string()));
        // The two files are paired by name: Theme.png holds the pixels and Theme.atlas.json the
        // sprites.
        if (sprites) std::ofstream(dir / (name + ".atlas.json")) << sprites;
    }
};

TEST_F(RenderAssetsTest, ResourcesLoadAtlasesTexturesAndFontsAndLogBrokenOnes) {
    Picture("Theme", {0, 0.5f, 1, 1}, R"({"sprites":[{"name":"A","rect":[0,0,4,4]}]})");
    // The rect is 40 wide in an 8-pixel picture, so the atlas fails to parse although the picture
    // itself is good.
    Picture("Broken", {0, 0.5f, 1, 1}, R"({"sprites":[{"name":"A","rect":[0,0,40,4]}]})");
    Log::SetQuiet(true);
    LogCapture log;
    auto atlas = Resources::Load<SpriteAtlas>("Theme");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetTexture()->Width(), 8);
    EXPECT_TRUE(atlas->GetSprite("A"));
    EXPECT_EQ(Resources::Load<SpriteAtlas>("Theme"), atlas);
    // The same name gives an atlas or a plain texture depending on the type asked for. The half
    // green comes out as 128, since 0.5 * 255 = 127.5 is rounded up.
    EXPECT_EQ(Resources::Load<Texture>("Theme")->PixelAt(1, 1), (Color32{0, 128, 255, 255}));
    EXPECT_TRUE(Resources::Load<Font>("Fonts/Body"));
    // A broken asset does not throw through Load; the caller gets null and the reason goes to the
    // log.
    EXPECT_EQ(Resources::Load<SpriteAtlas>("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken")) << log.Text();
    Log::SetQuiet(false);
}

// What holds a picture decides whether the sweep may forget it; an atlas kept only through a
// sprite must stay, or the next load would decode a second copy of its pixels.
TEST_F(RenderAssetsTest, UnloadUnusedTexturesForgetsOnlyWhatNothingHolds) {
    Picture("Pages", Color::White(), R"({"sprites":[{"name":"A","rect":[0,0,4,4]},{"name":"B","rect":[4,0,4,4]}]})");
    enum class Hold { Nothing, Atlas, Sprite, Texture };
    for (Hold hold : {Hold::Nothing, Hold::Atlas, Hold::Sprite, Hold::Texture}) {
        SCOPED_TRACE(static_cast<int>(hold));
        Resources::ClearCache();
        auto atlas = Resources::Load<SpriteAtlas>("Pages");
        ASSERT_TRUE(atlas);
        // A weak pointer watches the pixels without counting as a holder, which would change the
        // result.
        std::weak_ptr<Texture> pixels = atlas->GetTexture();
        // Typed as void so that one variable can hold an atlas, a sprite or a texture, and at most
        // one of them per round.
        std::shared_ptr<void> held;
        if (hold == Hold::Atlas) held = atlas;
        if (hold == Hold::Sprite) held = atlas->GetSprite("B");
        if (hold == Hold::Texture) held = atlas->GetTexture();
        auto image = Resources::Load<Sprite>("Pages");  // a whole picture, let go at once
        image.reset();
        // Kept only as an address to compare with; a shared pointer here would hold the atlas.
        const void* first = atlas.get();
        atlas.reset();

        // The whole-picture sprite loaded above is unheld in every round and accounts for one. The
        // atlas is the second, and goes only when nothing holds it, its sprite or its texture.
        EXPECT_EQ(RenderAssets::UnloadUnusedTextures(), hold == Hold::Nothing ? 2u : 1u);
        EXPECT_EQ(pixels.expired(), hold == Hold::Nothing);
        EXPECT_EQ(Resources::Load<SpriteAtlas>("Pages").get() == first, hold != Hold::Nothing);
    }
    // With a grace of three sweeps a picture goes at the third in a row that finds it unheld;
    // held again in between, it counts afresh.
    Resources::ClearCache();
    // The loaded atlas is a temporary and is let go at the end of this statement, so the sweeps
    // that follow find it in the cache alone.
    std::weak_ptr<Texture> pixels = Resources::Load<SpriteAtlas>("Pages")->GetTexture();
    EXPECT_EQ(RenderAssets::UnloadUnusedTextures(3), 0u);
    {
        auto shown = Resources::Load<SpriteAtlas>("Pages")->GetSprite("A");
        // The atlas is held through its sprite during this sweep, which sets its count of unheld
        // sweeps back to zero.
        EXPECT_EQ(RenderAssets::UnloadUnusedTextures(3), 0u);
    }
    EXPECT_EQ(RenderAssets::UnloadUnusedTextures(3), 0u);
    // Second unheld sweep in a row after the reset. Had the very first sweep still counted, this
    // would be the third and the picture would go here.
    EXPECT_EQ(RenderAssets::UnloadUnusedTextures(3), 0u);
    EXPECT_FALSE(pixels.expired());
    EXPECT_EQ(RenderAssets::UnloadUnusedTextures(3), 1u);
    EXPECT_TRUE(pixels.expired());

    // Anything but pictures stays, held or not.
    Resources::ClearCache();
    ASSERT_TRUE(Resources::Load<Font>("Fonts/Body"));
    EXPECT_EQ(RenderAssets::UnloadUnusedTextures(), 0u);
    // The cache was emptied just before, so the one entry left is the font, kept although nothing
    // holds it.
    EXPECT_EQ(Resources::CachedCount(), 1u);
}

}  // namespace
}  // namespace Engine
