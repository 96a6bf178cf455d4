/*
 * Checks that the app presents a new frame only when the picture has changed, while its logic runs
 * on every step. A fixture builds a scene and steps it until nothing is left to draw; a test then
 * changes something and counts the frames presented over the next steps. A still scene must give
 * zero, a single change exactly one, and movement a frame per step until it stops.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/app/App.h"
#include "engine/app/TestHost.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

// A still screen of overlapping pieces: a panel with a group, a masked strip, a picture,
// a label and a button, and a second canvas above the first.
struct Screen {
    TestHost host;
    Object* panel;
    Object* strip;
    Object* front;
    Object* back;
    Image* picture;
    Text* label;
    Canvas* overlay;
    std::shared_ptr<Texture> pixels = Texture::Solid(4, 4, Color::White(), "pixels");

    Screen() {
        Object* root = Object::Create("Canvas");
        root->AddComponent<Canvas>();
        panel = Box(root, "Panel", {100, 100}, {800, 800});
        panel->AddComponent<CanvasGroup>();
        strip = Box(panel, "Strip", {0, 0}, {600, 100});
        // The strip is 600 wide and its child 1200, so the disabled mask leaves 600 units that
        // disappear once a test enables it.
        strip->AddComponent<RectMask>()->SetEnabled(false);
        Box(strip, "Long", {0, 0}, {1200, 100})->AddComponent<Image>()->color = Color::FromBytes(0x4A, 0x9F, 0xE0);
        // Back covers x 100 to 300 and y 300 to 500, Front x 150 to 350 and y 350 to 550. They
        // overlap in different colours, so swapping their sibling order changes the picture.
        back = Box(panel, "Back", {100, 300}, {200, 200});
        back->AddComponent<Image>()->color = Color::FromBytes(0x3F, 0xA6, 0x6B);
        front = Box(panel, "Front", {150, 350}, {200, 200});
        front->AddComponent<Image>()->color = Color::FromBytes(0xFF, 0x7A, 0x59);
        picture = Box(panel, "Picture", {500, 300}, {200, 200})->AddComponent<Image>();
        picture->sprite = Sprite::FromTexture(pixels);
        label = Box(panel, "Label", {0, 600}, {800, 120})->AddComponent<Text>();
        label->font = Resources::Load<Font>("Fonts/GroveRounded-Bold");
        label->fontSize = 60;
        label->text = "Level 12";
        Object* button = Box(panel, "Button", {500, 0}, {200, 100});
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        Object* top = Object::Create("Overlay");
        overlay = top->AddComponent<Canvas>();
        // Cover on this canvas and Under on the first share x 300 to 700 and y 1300 to 1600, so
        // lowering this order to -1 makes the other one show there.
        overlay->sortingOrder = 1;
        Box(top, "Cover", {300, 1200}, {400, 400})->AddComponent<Image>()->color = Color::FromBytes(0x2B, 0x2D, 0x42);
        Box(root, "Under", {300, 1300}, {400, 400})->AddComponent<Image>()->color = Color::FromBytes(0xC9, 0xC9, 0xC9);
        // Lets the first drawing finish, so that later counts start from a still screen. These
        // three frames are also why 120 more bring the frame count to 123.
        host.Step(3);
    }

    static Object* Box(Object* parent, const std::string& name, Vector2 at, Vector2 size) {
        Object* o = Object::Create(name, parent);
        // With anchors and pivot all at the corner (0, 0), anchoredPosition is the offset from the
        // parent's corner and sizeDelta is the plain size.
        o->anchorMin = o->anchorMax = o->pivot = {0, 0};
        o->anchoredPosition = at;
        o->sizeDelta = size;
        return o;
    }

    // Frames presented over `frames` more frames.
    int Presents(int frames = 1) {
        int before = host.GetApp().PresentedCount();
        host.Step(frames);
        return host.GetApp().PresentedCount() - before;
    }
};

TEST(Redraw, AStillScreenIsPresentedOnceAndThenOnlyBuilt) {
    Screen screen;
    EXPECT_EQ(screen.Presents(120), 0);
    EXPECT_EQ(screen.host.GetApp().FrameCount(), 123) << "the logic keeps running every frame";
    // Asks for a frame although nothing changed; one frame uses the request up, so the other four
    // of the five are not presented.
    screen.host.GetApp().Redraw();
    EXPECT_EQ(screen.Presents(5), 1);
}

// Every kind of change a player can see is drawn in the frame it happens, and only once.
TEST(Redraw, EveryVisibleChangeIsDrawnOnce) {
    // Each change runs between two frames on a screen of its own, so cases neither add up nor
    // depend on their order. A new case must alter something that shows on the still screen, or
    // its count stays 0.
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
    } cases[] = {
        {"colour", [](Screen& s) { s.back->GetComponent<Image>()->color = Color::White(); }},
        {"tint", [](Screen& s) { s.back->GetComponent<Image>()->tint = Color{0.9f, 0.9f, 0.9f, 1}; }},
        {"position", [](Screen& s) { s.back->anchoredPosition.x += 1; }},
        {"size", [](Screen& s) { s.back->sizeDelta.y -= 1; }},
        {"scale", [](Screen& s) { s.back->localScale = {0.95f, 0.95f, 1}; }},
        {"rotation", [](Screen& s) { s.back->localRotation = 3; }},
        {"parent moved", [](Screen& s) { s.panel->anchoredPosition.y += 2; }},
        {"hidden", [](Screen& s) { s.back->SetActive(false); }},
        {"graphic disabled", [](Screen& s) { s.front->GetComponent<Image>()->SetEnabled(false); }},
        {"added", [](Screen& s) { Screen::Box(s.panel, "New", {0, 0}, {10, 10})->AddComponent<Image>(); }},
        {"destroyed", [](Screen& s) { Object::Destroy(s.front); }},
        {"order", [](Screen& s) { s.front->SetAsFirstSibling(); }},
        {"group alpha", [](Screen& s) { s.panel->GetComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"mask", [](Screen& s) { s.strip->GetComponent<RectMask>()->SetEnabled(true); }},
        {"text", [](Screen& s) { s.label->text = "Level 13"; }},
        {"text colour", [](Screen& s) { s.label->color = Color::FromBytes(0xFF, 0x7A, 0x59); }},
        {"font size", [](Screen& s) { s.label->fontSize = 61; }},
        {"sprite", [](Screen& s) { s.picture->sprite = Sprite::FromTexture(Texture::Solid(4, 4, Color::Black())); }},
        {"pixels", [](Screen& s) { s.pixels->SetPixels(std::vector<std::uint8_t>(4 * 4 * 4, 0x80)); }},
        {"fill", [](Screen& s) {
             s.picture->type = Image::Type::Filled;
             s.picture->fillAmount = 0.5f;
         }},
        {"canvas order", [](Screen& s) { s.overlay->sortingOrder = -1; }},
        {"screen size", [](Screen&) { Device::SetScreenSize(540, 960); }},
    };
    for (auto& c : cases) {
        Screen screen;
        c.change(screen);
        EXPECT_EQ(screen.Presents(), 1) << c.what;
        EXPECT_EQ(screen.Presents(30), 0) << c.what << ": once drawn, the screen is still again";
    }
}

TEST(Redraw, MotionDrawsEveryFrameUntilItEnds) {
    Screen screen;
    // Half a second at 1/60 s a step is 30 frames, and the tween must alter the picture in each of
    // them, the last included.
    Tweens::AnchorPos(screen.back, {400, 300}, 0.5f);
    EXPECT_EQ(screen.Presents(30), 30) << "a tween";
    EXPECT_EQ(screen.Presents(10), 0);

    auto clip = AnimationClip::Parse(R"({"name": "Pulse", "length": 0.5, "loop": false, "tracks": [
        {"path": "", "property": "scale", "keys": [[0, [1, 1]], [0.25, [1.2, 1.2]], [0.5, [1, 1]]]}]})");
    auto* player = screen.front->AddComponent<Animation>();
    player->AddClip(clip);
    player->Play("Pulse");
    // The bound allows two of the 30 frames to leave the picture unchanged; the scale begins and
    // ends at 1.
    EXPECT_GE(screen.Presents(30), 28) << "an animation clip";
    EXPECT_EQ(screen.Presents(10), 0);
}

TEST(Redraw, APressedButtonShowsItsPressedLook) {
    Screen screen;
    App& app = screen.host.GetApp();
    Vector2 button = screen.host.ScreenCenter("Canvas/Panel/Button");
    // Counting starts before the press, or frames presented while Press itself runs would be
    // missed.
    int before = app.PresentedCount();
    screen.host.Press(button);
    EXPECT_GE(app.PresentedCount() + screen.Presents(30) - before, 1) << "the press tints the button";
    // The tint must have settled while the button is still held, otherwise its leftover frames
    // could pass for the effect of the release below.
    EXPECT_EQ(screen.Presents(10), 0);
    before = app.PresentedCount();
    screen.host.Release(button);
    EXPECT_GE(app.PresentedCount() + screen.Presents(30) - before, 1) << "and the release takes it back";
}

}  // namespace
}  // namespace Engine
