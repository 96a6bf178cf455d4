/*
 * Feeds raw pointer and key events into Input and checks what the polling calls report frame by
 * frame. BeginFrame marks the frame border: it ends one-frame states such as Began and button
 * down, and drops touches that ended in the frame before. Input is static, so each test resets it
 * through a guard object.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace Engine {
namespace {

// Resets on both ends of a scope. As a destructor does it, the reset also happens when a failed
// ASSERT leaves the test early.
struct InputReset {
    InputReset() { Input::Reset(); }
    ~InputReset() { Input::Reset(); }
};

TEST(Input, TouchPhasesFollowTheFrames) {
    InputReset reset;
    Input::BeginFrame();
    Input::FeedPointerDown(0, {10, 20});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // Nothing is fed in this frame, so the border alone turns Began into Stationary.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::BeginFrame();
    Input::FeedPointerDown(1, {100, 100});  // a second finger
    Input::FeedPointerMove(0, {15, 20});
    Input::FeedPointerMove(0, {18, 24});
    ASSERT_EQ(Input::TouchCount(), 2);
    Touch first = Input::GetTouch(0);
    EXPECT_EQ(first.phase, TouchPhase::Moved);
    // Sums both moves of the frame: (10, 20) to (15, 20) to (18, 24) makes (8, 4), not just the
    // last step.
    EXPECT_EQ(first.deltaPosition, Vector2(8, 4));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The mouse follows finger 0; the second finger at (100, 100) does not move it.
    EXPECT_EQ(Input::MousePosition(), Vector2(18, 24));

    Input::BeginFrame();
    Input::FeedPointerUp(0, {18, 24});
    EXPECT_EQ(Input::TouchCount(), 2) << "an ended touch is seen for the frame it ended in";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // With finger 0 gone, finger 1 moves up to index 0. An index is thus no lasting name for a
    // touch; fingerId is.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range reads as a default touch";
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Input, KeysGoDownOnceAndHoverMovesNeedNoPress) {
    InputReset reset;
    Input::BeginFrame();
    Input::FeedKeyDown(Key::F1);
    Input::FeedKeyDown(Key::F1);  // key repeat
    EXPECT_TRUE(Input::GetKeyDown(Key::F1));
    EXPECT_TRUE(Input::GetKey(Key::F1));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));

    Input::BeginFrame();
    Input::FeedKeyDown(Key::F1);
    EXPECT_FALSE(Input::GetKeyDown(Key::F1)) << "still held";
    Input::FeedKeyUp(Key::F1);
    EXPECT_TRUE(Input::GetKeyUp(Key::F1));
    EXPECT_FALSE(Input::GetKey(Key::F1));
    Input::FeedKeyDown(static_cast<Key>(9999));  // unknown codes are ignored
    EXPECT_FALSE(Input::GetKey(static_cast<Key>(9999)));

    Input::BeginFrame();
    // Empties the queue, so the count below covers only the two events fed next.
    Input::TakePointerEvents();
    Input::FeedPointerMove(0, {300, 400});
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), Vector2(300, 400));
    // Dropped before it reaches the queue, which leaves the hover move as the single event.
    Input::FeedPointerUp(0, {300, 400});  // an up that never went down
    auto events = Input::TakePointerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PointerEventKind::Move);
}

}  // namespace
}  // namespace Engine
