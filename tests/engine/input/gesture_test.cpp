// The gesture layer: touch-down every frame while held, touch-up once, taps and drags, the back
// key, fingers, and input it must not trust.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gesture_test_scene.h"

namespace {

using input_test::GestureScene;
using tw::GestureType;
using tw::InputEventType;
using tw::Vec2;

using Gestures = GestureScene;

TEST_F(Gestures, TouchDownRepeatsEveryFrameWhileHeldAndUpComesOnce) {
  Push(InputEventType::Down, 100, 900);  // 60 pixels above the bottom edge
  Frames(3);
  Push(InputEventType::Move, 140, 900);
  Frames(1);
  Push(InputEventType::Up, 150, 890);
  Frames(3);
  EXPECT_EQ(Letters(), "SDDDDDU");
  EXPECT_EQ(gestures[0].frame, 1);
  EXPECT_EQ(gestures[5].frame, 5);  // the lift's frame still has its touch-down, before the up
  EXPECT_EQ(gestures[6].frame, 5);
  EXPECT_EQ(gestures[1].position, (Vec2{100, 60}));  // screen points: y up from the bottom
  EXPECT_EQ(gestures[4].position, (Vec2{140, 60}));
  EXPECT_EQ(gestures[6].position, (Vec2{150, 70}));
  EXPECT_FALSE(system.IsFingerDown(0));
}

TEST_F(Gestures, DownAndUpInOneFrameStillGiveOneTouchDown) {
  Push(InputEventType::Down, 10, 10);
  Push(InputEventType::Up, 10, 10);
  Frames(2);
  EXPECT_EQ(Letters(), "SDUT");
}

TEST_F(Gestures, TapVersusDragAndHold) {
  // 160 dots per inch headless: a tap stays within 0.12 inch (19.2 pixels) and 0.8 s.
  struct Case {
    const char* what;
    float moveX;     // pixels moved before the lift
    float backX;     // where it is lifted, relative to the start
    int heldFrames;  // frames between down and up
    bool tap;
  } cases[] = {
      {"still", 0, 0, 5, true},          {"a wobble", 15, 15, 5, true},    {"a drag", 40, 40, 5, false},
      {"out and back", 40, 0, 5, false}, {"a long hold", 0, 0, 50, false},
  };
  for (const Case& c : cases) {
    gestures.clear();
    Push(InputEventType::Down, 200, 500);
    Frames(1);
    Push(InputEventType::Move, 200 + c.moveX, 500);
    Frames(c.heldFrames - 1);
    Push(InputEventType::Up, 200 + c.backX, 500);
    Frames(1);
    EXPECT_EQ(Count(GestureType::Tap), c.tap ? 1 : 0) << c.what;
    EXPECT_EQ(Count(GestureType::TouchUp), 1) << c.what;
  }
}

TEST_F(Gestures, BackKeyHoldsForItsFrameOnly) {
  int backs = 0;
  system.onBack.Add([&] { ++backs; });
  system.Queue().Push(InputEventType::Back, 0, 0, 0, 2);
  Frames(1);
  EXPECT_FALSE(system.BackDown());
  Frames(1);
  EXPECT_TRUE(system.BackDown());
  EXPECT_EQ(backs, 1);
  Frames(1);
  EXPECT_FALSE(system.BackDown());
}

TEST_F(Gestures, FingersAreTrackedApart) {
  Push(InputEventType::Down, 100, 100, 0);
  Frames(1);
  Push(InputEventType::Down, 400, 100, 1);
  Frames(1);
  Push(InputEventType::Up, 100, 100, 0);
  Frames(1);
  EXPECT_EQ(system.FingerCount(), 1);
  EXPECT_TRUE(system.IsFingerDown(1));
  // Frame 1: start and down of finger 0; frame 2: start of 1, downs of 0 and 1; frame 3: 0's down,
  // up and tap, then 1's down.
  EXPECT_EQ(Letters(), "SDSDDDUTD");
  EXPECT_EQ(gestures[2].finger, 1);
  EXPECT_EQ(gestures.back().finger, 1);
}

TEST_F(Gestures, UntrustedEventsAreDropped) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  Push(InputEventType::Down, 10, 10, 12);  // no such finger
  Push(InputEventType::Down, 10, 10, -1);
  Push(InputEventType::Down, nan, 10, 0);  // no position
  Push(InputEventType::Down, 10, std::numeric_limits<float>::infinity(), 0);
  Push(InputEventType::Move, 10, 10, 2);  // a finger that is not down
  Push(InputEventType::Up, 10, 10, 3);
  Frames(2);
  EXPECT_TRUE(gestures.empty());
  EXPECT_EQ(system.FingerCount(), 0);

  // A second down without an up is a move of the same touch, not a new one.
  Push(InputEventType::Down, 10, 10);
  Frames(1);
  Push(InputEventType::Down, 30, 10);
  Frames(1);
  EXPECT_EQ(Letters(), "SDD");
  EXPECT_EQ(gestures.back().position.x, 30);
}

TEST_F(Gestures, EventsWaitForTheirFrame) {
  system.Queue().Push(InputEventType::Down, 0, 5, 5, 3);
  system.Queue().Push(InputEventType::Up, 0, 5, 5, 4);
  Frames(2);
  EXPECT_TRUE(gestures.empty());
  Frames(1);
  EXPECT_EQ(Letters(), "SD");
  EXPECT_EQ(gestures[0].frame, 3);
  Frames(1);
  EXPECT_EQ(Letters(), "SDDUT");
}

TEST_F(Gestures, CancelledTouchesEndSilently) {
  Push(InputEventType::Down, 10, 10);
  Frames(2);
  system.CancelTouches();
  Push(InputEventType::Up, 10, 10);
  Frames(2);
  EXPECT_EQ(Letters(), "SDD");
}

}  // namespace
