/*
 * Builds the sample screen from its template and uses it as a player would: scrolling its list,
 * pressing its button and switching its toggles. The remaining tests draw the screen, one to a PNG
 * and two by handing the same draw list to two differently configured renderers and comparing the
 * results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/SampleScreen.h"
#include "engine/app/TestHost.h"
#include "engine/backend/RenderDiff.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycleGridView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {
namespace {

struct SampleTest : ::testing::Test {
    TestHost host;
    Object* sample = nullptr;
    void SetUp() override {
        sample = Templates::Instantiate("Samples/Sample", nullptr);
        ASSERT_NE(sample, nullptr);
        // Steps before the test body because the tests read cells and the last draw list, which
        // frames produce. If the assertion above fails, the body is not run.
        host.Step(2);
    }
};

TEST_F(SampleTest, BuildsWithoutComplaintAndRecyclesItsFiftyItems) {
    EXPECT_EQ(host.Logs().Text(), "");
    auto* list = host.Find("Sample/List/View")->GetComponent<RecycleGridView>();
    EXPECT_EQ(list->ItemCount(), 50);
    EXPECT_LT(list->CreatedCellCount(), 30) << "only the visible rows get cells";
    EXPECT_EQ(list->GetCell(0)->GetComponentInChildren<Text>()->text, "Item 1");

    host.Drag(host.ScreenCenter("Sample/List/View"), host.ScreenCenter("Sample/List/View") + Vector2{0, 1500}, 10);
    host.StepSeconds(2);
    EXPECT_EQ(list->GetCell(0), nullptr) << "scrolled out";
    // Still below 30 after scrolling, so cells that left the view were not kept while new ones
    // piled up towards 50.
    EXPECT_LT(list->CreatedCellCount(), 30);
}

TEST_F(SampleTest, ButtonPressesInAndMovesTheFillAndTogglesTakeTurns) {
    Object* button = host.Find("Sample/Press");
    auto* fill = host.Find("Sample/Fill/Amount")->GetComponent<Image>();
    float before = fill->fillAmount;
    host.Click("Sample/Press");
    // Three frames catch the press animation on its way; the full second below lets it finish.
    host.Step(3);
    EXPECT_LT(button->localScale.x, 1) << "pressed in";
    host.StepSeconds(1);
    EXPECT_FLOAT_EQ(button->localScale.x, 1);
    EXPECT_NEAR(fill->fillAmount, before + 0.3f, 1e-4f);
    EXPECT_EQ(host.Find("Sample/Press/Label")->GetComponent<Text>()->text, "Pressed 1");

    host.Click("Sample/Toggles/Hard");
    EXPECT_TRUE(host.Find("Sample/Toggles/Hard")->GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(host.Find("Sample/Toggles/Easy")->GetComponent<Toggle>()->IsOn());
}

TEST_F(SampleTest, RendersOffScreen) {
    auto path = std::filesystem::temp_directory_path() / "wg_sample_test.png";
    ASSERT_TRUE(host.Screenshot(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto shot = Texture::Decode(bytes);
    std::filesystem::remove(path);
    ASSERT_EQ(shot->Width(), 1080);
    // Rows in the image count from the top, while the screen's y counts from the bottom: y 1560 is
    // row 1920 - 1560 = 360.
    Color32 paper = shot->PixelAt(8, 8), button = shot->PixelAt(310, 1920 - 1560);
    EXPECT_EQ(paper, (Color32{0xFF, 0xF8, 0xEC, 0xFF})) << "the cream background";
    EXPECT_GT(button.g, button.r + 40) << "the green button";
}

TEST_F(SampleTest, DirectFillsDrawTheSampleExactlyAsTheTrianglesDo) {
    OffscreenRenderer fast, plain;
    // Switched off so that the exact match is asked of filled rectangles alone; the test below
    // leaves blitting as constructed and asks only for a similar look.
    fast.SetBlitQuads(false);
    plain.SetFillRects(false);
    for (auto* r : {&fast, &plain}) {
        r->Clear(Color::FromBytes(0xFF, 0xF8, 0xEC));
        r->Draw(host.LastDrawList());
        r->Present();
    }
    // Counting gives one failure with the number of differing pixels instead of up to 1080 * 1920
    // = 2,073,600 separate ones.
    int differing = 0;
    for (int y = 0; y < 1920; y += 1)
        for (int x = 0; x < 1080; x += 1) differing += !(fast.PixelAt(x, y) == plain.PixelAt(x, y));
    EXPECT_EQ(differing, 0);
}

TEST_F(SampleTest, DirectDrawingLooksLikeTheTriangles) {
    OffscreenRenderer fast, plain;
    plain.SetFillRects(false);
    for (auto* r : {&fast, &plain}) {
        r->Clear(Color::FromBytes(0xFF, 0xF8, 0xEC));
        r->Draw(host.LastDrawList());
        r->Present();
    }
    EXPECT_TRUE(Testing::LooksTheSame(Testing::Compare(fast, plain)));
    // Saves both pictures for viewing only when WG_SHOTS names a folder.
    if (const char* folder = getenv("WG_SHOTS")) {
        fast.SavePng(std::string(folder) + "/sample_render_fast.png");
        plain.SavePng(std::string(folder) + "/sample_render_plain.png");
    }
}

}  // namespace
}  // namespace Engine
