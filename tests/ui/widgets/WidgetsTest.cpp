#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/app/TestHost.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/screens/Config.h"
#include "ui/widgets/Black.h"
#include "ui/widgets/FullScreen.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/TimeUtil.h"

namespace HallTest {

// A root canvas with a game area, a safe panel and the four bars, built in code.
class ScreenFitTest : public ::testing::Test {
protected:
    void Build(Engine::Vector2 screen) {
        Engine::Log::SetQuiet(true);
        Engine::TestHostSettings settings;
        settings.screenSize = screen;
        host = std::make_unique<Engine::TestHost>(settings);
        Engine::Device::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        root = Engine::Object::Create("UIRoot");
        root->AddComponent<Engine::Canvas>();
        area = Engine::Object::Create("GameArea", root);
        safe = Engine::Object::Create("SafeArea", area);
        for (const char* name : {"Left", "Right", "Top", "Bottom"}) edges[name] = Engine::Object::Create(name, root);
        edges["Top"]->anchorMin = {0, 1};
        edges["Top"]->anchorMax = {1, 1};
        edges["Bottom"]->anchorMin = {0, 0};
        edges["Bottom"]->anchorMax = {1, 0};
        edges["Left"]->anchorMin = {0, 0};
        edges["Left"]->anchorMax = {0, 1};
        edges["Right"]->anchorMin = {1, 0};
        edges["Right"]->anchorMax = {1, 1};
        fit = root->AddComponent<UI::ScreenFit>();
        fit->GameArea = area;
        fit->SafeArea = safe;
        fit->LeftEdge = edges["Left"];
        fit->RightEdge = edges["Right"];
        fit->TopEdge = edges["Top"];
        fit->BottomEdge = edges["Bottom"];
        host->Step(2);
    }

    std::unique_ptr<Engine::TestHost> host;
    Engine::Object* root = nullptr;
    Engine::Object* area = nullptr;
    Engine::Object* safe = nullptr;
    std::map<std::string, Engine::Object*> edges;
    UI::ScreenFit* fit = nullptr;
};

TEST_F(ScreenFitTest, BarsAppearBeyondTheSupportedAspectRange) {
    struct Case {
        Engine::Vector2 screen;
        bool topBottom, sides;
        float bar;
        Engine::Vector2 area;
    } cases[] = {
        {{1080, 2400}, true, false, 31, {1080, 2338.56f}},  // taller than 1125 x 2436
        {{1080, 1920}, false, false, 0, {1080, 1920}},
        {{1536, 2048}, false, false, 0, {1440, 1920}},       // exactly 3:4 needs no bars
        {{1600, 1920}, false, true, 80, {1440, 1920}},       // wider than 3:4
    };
    for (auto c : cases) {
        Build(c.screen);
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        EXPECT_EQ(edges["Top"]->ActiveSelf(), c.topBottom);
        EXPECT_EQ(edges["Bottom"]->ActiveSelf(), c.topBottom);
        EXPECT_EQ(edges["Left"]->ActiveSelf(), c.sides);
        EXPECT_EQ(edges["Right"]->ActiveSelf(), c.sides);
        if (c.topBottom) {
            EXPECT_FLOAT_EQ(edges["Top"]->RectSize().y, c.bar);
        }
        if (c.sides) {
            EXPECT_FLOAT_EQ(edges["Left"]->RectSize().x, c.bar);
        }
        EXPECT_NEAR(area->RectSize().x, c.area.x, 0.05f);
        EXPECT_NEAR(area->RectSize().y, c.area.y, 0.05f);
        EXPECT_TRUE(host->Logged("ScreenFit: " + std::to_string(static_cast<int>(c.screen.x)) + " x " +
                                 std::to_string(static_cast<int>(c.screen.y))));
    }
}

TEST_F(ScreenFitTest, ASameSizedScreenIsNotLaidOutAgain) {
    Build({1080, 2400});
    const std::string& log = host->Logs().Text();
    size_t first = log.find("ScreenFit: 1080 x 2400");
    fit->Layout();
    root->SetActive(false);
    root->SetActive(true);
    host->Step(2);
    EXPECT_EQ(log.find("ScreenFit: 1080 x 2400", first + 1), std::string::npos);
}

TEST_F(ScreenFitTest, TallFlatterThanWideIsAnErrorAndNothingIsLaidOut) {
    Build({1080, 2400});
    fit->Tall = {4, 3};
    fit->lastSize = {0, 0};
    EXPECT_FALSE(fit->Check());
    EXPECT_TRUE(host->Logged("ScreenFit: Tall rate < Wide rate!"));
}

TEST_F(ScreenFitTest, ASmallSafeAreaScalesTheDesignDownByTheTighterAxis) {
    Build({1080, 1920});
    // 60 pixels off each side and 200 off the top: 960 x 1720.
    Engine::Device::SetSafeArea({60, 0, 960, 1720});
    fit->lastSize = {0, 0};
    fit->Layout();
    float wr = 960.0f / 1080, hr = 1720.0f / 1920;
    ASSERT_LT(wr, hr);
    EXPECT_FLOAT_EQ(safe->localScale.x, wr);
    EXPECT_FLOAT_EQ(safe->RectSize().x, 1080);
    EXPECT_NEAR(safe->RectSize().y, 1720 / wr, 0.01f);
    EXPECT_NEAR(safe->anchoredPosition.y, -100, 0.01f) << "centred on the safe area";
}

TEST_F(ScreenFitTest, EveryScreenGetsItsScaleGameAreaAndSafePanel) {
    // Pixels in, design units out (design 1080 x 1920). A notch keeps `top` and `bottom`
    // pixels out of the safe area; the panel is centred on what is left of it.
    struct Case {
        Engine::Vector2 screen;
        int top, bottom;
        float canvasScale;
        Engine::Vector2 area, panel;
        float panelScale, panelY;
    } cases[] = {
        {{720, 1280}, 0, 0, 720.0f / 1080, {1080, 1920}, {1080, 1920}, 1, 0},
        {{1080, 2400}, 100, 60, 1, {1080, 2338.56f}, {1080, 2240}, 1, -20},
        {{1080, 2400}, 200, 200, 1, {1080, 2338.56f}, {1080, 2000}, 1, 0},
        {{1536, 2048}, 0, 0, 2048.0f / 1920, {1440, 1920}, {1440, 1920}, 1, 0},
        {{1600, 900}, 0, 0, 900.0f / 1920, {1440, 1920}, {1440, 1920}, 1, 0},      // landscape: a centred column
        {{720, 1280}, 200, 0, 720.0f / 1080, {1080, 1920}, {1080 * 1920 / 1620.0f, 1920}, 1620.0f / 1920, -150},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y) + " notch " +
                     std::to_string(c.top) + "," + std::to_string(c.bottom));
        Build(c.screen);
        Engine::Device::SimulateNotch(c.top, c.bottom);
        fit->lastSize = {0, 0};
        fit->Layout();
        EXPECT_NEAR(root->GetComponent<Engine::Canvas>()->ScaleFactor(), c.canvasScale, 1e-4f);
        EXPECT_NEAR(area->RectSize().x, c.area.x, 0.05f);
        EXPECT_NEAR(area->RectSize().y, c.area.y, 0.05f);
        EXPECT_NEAR(safe->RectSize().x, c.panel.x, 0.05f);
        EXPECT_NEAR(safe->RectSize().y, c.panel.y, 0.05f);
        EXPECT_NEAR(safe->localScale.x, c.panelScale, 1e-4f);
        EXPECT_NEAR(safe->anchoredPosition.y, c.panelY, 0.05f);
        // Nothing of the safe panel lies outside the screen's safe pixels.
        Engine::Vector2 corners[4];
        safe->GetWorldCorners(corners);
        EXPECT_GE(corners[0].y, static_cast<float>(c.bottom) - 0.5f);
        EXPECT_LE(corners[2].y, c.screen.y - static_cast<float>(c.top) + 0.5f);
        EXPECT_GE(corners[0].x, -0.5f);
        EXPECT_LE(corners[2].x, c.screen.x + 0.5f);
    }
}

TEST_F(ScreenFitTest, AResizedWindowIsFittedInTheSameFrame) {
    Build({540, 960});
    Engine::Device::SetScreenSize(1600, 900);
    host->Step();
    EXPECT_TRUE(host->Logged("ScreenFit: 1600 x 900"));
    EXPECT_NEAR(area->RectSize().x, 1440, 0.05f);
    EXPECT_TRUE(edges["Left"]->ActiveSelf());
    EXPECT_FLOAT_EQ(edges["Left"]->RectSize().x, 987);  // ceil((1600 x 1920 / 900 - 1440) / 2)
    Engine::Device::SetScreenSize(540, 960);
    host->Step();
    EXPECT_FALSE(edges["Left"]->ActiveSelf());
    EXPECT_NEAR(area->RectSize().x, 1080, 0.05f);
}

TEST_F(ScreenFitTest, FullScreenTakesTheGameAreaOnItsExtendedSidesAndTheSafeAreaElsewhere) {
    Build({1080, 2400});
    Engine::Device::SimulateNotch(100, 60);
    fit->lastSize = {0, 0};
    Engine::Object* cover = Engine::Object::Create("Cover", safe);
    auto* full = cover->AddComponent<UI::FullScreen>();
    full->ExtendToTop = true;
    fit->Layout();
    Engine::Vector2 corners[4];
    cover->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].y, 60, 0.05f) << "the safe bottom";
    EXPECT_NEAR(corners[2].y, 1200 + 2338.56f / 2, 0.05f) << "the game area's top, under the bar";
    EXPECT_NEAR(corners[0].x, 0, 0.05f);
    EXPECT_NEAR(corners[2].x, 1080, 0.05f);
}

TEST(BlackTest, FadesCallBackInOrderAndHideTheOverlay) {
    Engine::Log::SetQuiet(true);
    Engine::TestHost host;
    Engine::Object* object = Engine::Object::Create("Black");
    object->AddComponent<Engine::CanvasGroup>();
    auto* black = object->AddComponent<UI::Black>();
    host.Step();
    EXPECT_FALSE(object->ActiveSelf()) << "hidden when created";
    ASSERT_EQ(UI::Black::Ins(), black);

    std::string order;
    black->FadeOutIn(1, [&] { order += "out "; }, [&] { order += "in"; });
    EXPECT_TRUE(object->ActiveSelf());
    host.StepSeconds(0.6f);
    EXPECT_EQ(order, "out ");
    EXPECT_GT(object->GetComponent<Engine::CanvasGroup>()->alpha, 0.5f);
    host.StepSeconds(0.6f);
    EXPECT_EQ(order, "out in");
    EXPECT_FALSE(object->ActiveSelf());

    bool faded = false;
    black->FadeIn(0.5f, [&] { faded = true; });
    EXPECT_FLOAT_EQ(object->GetComponent<Engine::CanvasGroup>()->alpha, 1);
    black->FadeIn(0.5f, [&] { faded = true; });  // a second call restarts the fade
    host.StepSeconds(0.6f);
    EXPECT_TRUE(faded);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST(ConfigTest, MissingOrBadMembersKeepTheirDefaults) {
    Engine::Log::SetQuiet(true);
    struct Case {
        const char* json;
        int freeDiamond, freeDiamondTime, noCd, share;
    } cases[] = {
        {R"({})", 100, 300, 2, 30},
        {R"({"freeDiamond": 50, "shareRewardDiamond": 10})", 50, 300, 2, 10},
        {R"({"freeDiamondTime": "soon", "freeDiamondNoCdGetTimes": -1})", 100, 300, 2, 30},
        {R"(not json)", 100, 300, 2, 30},
    };
    for (auto c : cases) {
        UI::Config config = UI::Config::FromJson(c.json);
        EXPECT_EQ(config.freeDiamond, c.freeDiamond) << c.json;
        EXPECT_EQ(config.freeDiamondTime, c.freeDiamondTime) << c.json;
        EXPECT_EQ(config.freeDiamondNoCdGetTimes, c.noCd) << c.json;
        EXPECT_EQ(config.shareRewardDiamond, c.share) << c.json;
    }
    Engine::TestHost host;
    EXPECT_EQ(UI::Config::Ins().shareRewardDiamond, 30) << "the shipped asset";
}

TEST(TimeUtilTest, StoredDatesReadBackByTheirDatePart) {
    struct Case {
        const char* text;
        bool ok;
        int y, m, d;
    } cases[] = {
        {"2024-3-7", true, 2024, 3, 7},     {"2024-03-07", true, 2024, 3, 7},
        {"2024/3/7 13:05:00", true, 2024, 3, 7}, {"2024-2-29", true, 2024, 2, 29},
        {"2023-2-29", false, 0, 0, 0},      {"2024-13-1", false, 0, 0, 0},
        {"2024-3", false, 0, 0, 0},         {"", false, 0, 0, 0},
        {"yesterday", false, 0, 0, 0},      {"2024-3/7", false, 0, 0, 0},
    };
    for (auto c : cases) {
        auto date = UI::TimeUtil::ParseDate(c.text);
        ASSERT_EQ(date.has_value(), c.ok) << c.text;
        if (!date) continue;
        EXPECT_EQ(UI::TimeUtil::DateText(*date), std::to_string(c.y) + "-" + std::to_string(c.m) + "-" +
                                                      std::to_string(c.d));
    }
}

}  // namespace HallTest
