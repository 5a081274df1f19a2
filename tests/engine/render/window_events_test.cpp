// The window's event translation: mouse and touches into input events in picture pixels, through
// high-density scaling and letterbox bars; the back key; quitting; a held button lifted on focus loss.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/window.h"

namespace {

using K = tw::WindowEvent::Kind;
using tw::InputEventType;

std::vector<tw::InputEvent> Take(tw::InputQueue& q) {
  std::vector<tw::InputEvent> out;
  q.TakeDue(1, out);
  return out;
}

tw::WindowEvent Mouse(K kind, float x, float y, bool fromTouch = false, int button = 1) {
  tw::WindowEvent e;
  e.kind = kind, e.x = x, e.y = y, e.fromTouch = fromTouch, e.button = button;
  return e;
}

tw::WindowEvent Finger(K kind, int64_t id, float fx, float fy) {
  tw::WindowEvent e;
  e.kind = kind, e.touchId = id, e.x = fx, e.y = fy;
  return e;
}

TEST(WindowEvents, MouseIsFingerZeroInPicturePixels) {
  tw::EventTranslator t;
  // A 1000 x 700 point window drawn at twice the density; the picture sits 307 pixels in.
  t.SetGeometry(1000, 700, 2000, 1400, tw::Screen::FitPicture(2000, 1400, 9.0f / 16.0f));
  tw::InputQueue q;
  t.Translate(Mouse(K::MouseMove, 10, 10), q);  // moves without a held button are not touches
  t.Translate(Mouse(K::MouseDown, 500, 350), q);
  t.Translate(Mouse(K::MouseMove, 510, 340), q);
  t.Translate(Mouse(K::MouseDown, 500, 350, false, 2), q);  // other buttons do nothing
  t.Translate(Mouse(K::MouseUp, 520, 330), q);
  t.Translate(Mouse(K::MouseUp, 520, 330), q);  // a second release is ignored
  auto events = Take(q);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, InputEventType::Down);
  EXPECT_EQ(events[0].finger, 0);
  EXPECT_FLOAT_EQ(events[0].x, 1000 - 606);  // picture 788 pixels wide, centred: bars of 606
  EXPECT_FLOAT_EQ(events[0].y, 700);
  EXPECT_EQ(events[1].type, InputEventType::Move);
  EXPECT_FLOAT_EQ(events[1].y, 680);
  EXPECT_EQ(events[2].type, InputEventType::Up);
}

TEST(WindowEvents, TouchesGetTheirOwnFingersAndTouchMadeMouseEventsAreDropped) {
  tw::EventTranslator t;
  t.SetGeometry(540, 960, 540, 960, {0, 0, 540, 960});
  tw::InputQueue q;
  t.Translate(Finger(K::FingerDown, 77, 0.5f, 0.5f), q);
  t.Translate(Mouse(K::MouseDown, 270, 480, true), q);  // SDL's copy of the touch
  t.Translate(Finger(K::FingerDown, 12, 0.25f, 0.75f), q);
  t.Translate(Finger(K::FingerMove, 12, 0.3f, 0.75f), q);
  t.Translate(Finger(K::FingerUp, 77, 0.5f, 0.5f), q);
  t.Translate(Finger(K::FingerMove, 5, 0.1f, 0.1f), q);  // a touch that never began
  t.Translate(Finger(K::FingerDown, 99, 0, 0), q);       // takes the free finger 0 again
  auto events = Take(q);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].finger, 0);
  EXPECT_FLOAT_EQ(events[0].x, 270);
  EXPECT_EQ(events[1].finger, 1);
  EXPECT_FLOAT_EQ(events[1].y, 720);
  EXPECT_EQ(events[2].type, InputEventType::Move);
  EXPECT_FLOAT_EQ(events[2].x, 162);
  EXPECT_EQ(events[3].type, InputEventType::Up);
  EXPECT_EQ(events[3].finger, 0);
  EXPECT_EQ(events[4].finger, 0);
}

TEST(WindowEvents, BackQuitAndFocusLoss) {
  tw::EventTranslator t;
  tw::InputQueue q;
  tw::WindowEvent back;
  back.kind = K::Back;
  EXPECT_FALSE(t.Translate(back, q));
  tw::WindowEvent quit, close;
  quit.kind = K::Quit;
  close.kind = K::Close;
  EXPECT_TRUE(t.Translate(quit, q));
  EXPECT_TRUE(t.Translate(close, q));
  t.Translate(Mouse(K::MouseDown, 100, 100), q);
  t.Translate(Mouse(K::FocusLost, 120, 90), q);
  t.Translate(Mouse(K::MouseUp, 120, 90), q);  // already lifted
  auto events = Take(q);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, InputEventType::Back);
  EXPECT_EQ(events[2].type, InputEventType::Up);
  EXPECT_FLOAT_EQ(events[2].x, 120);
}

}  // namespace
