// What lies under the finger: user-interface elements before touch colliders, per-object touch
// handlers, and handlers that change the scene while they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/touch_handler.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_image.h"
#include "gesture_test_scene.h"

namespace {

using input_test::GestureScene;
using tw::GestureType;
using tw::InputEventType;
using tw::Vec2;

class Picking : public GestureScene {
 protected:
  Picking() {
    // A touch target at the screen's centre (pixel 270, 480), one world unit = 100 pixels wide.
    target = tw::GameObject::Create("Gift");
    target->AddComponent<tw::BoxCollider>()->SetIsTrigger(true);
    receiver = target->AddComponent<tw::TouchReceiver>();
    receiver->onTouchStart.Add([this](const tw::Gesture&) { calls += "start "; });
    receiver->onTouchUp.Add([this](const tw::Gesture&) { calls += "up "; });
    receiver->onTap.Add([this](const tw::Gesture&) { calls += "tap "; });

    // A canvas with a button over the same spot, 100 x 100 pixels.
    tw::GameObject* ui = tw::GameObject::Create("UI");
    ui->AddComponent<tw::Canvas>();
    button = tw::GameObject::Create("Button", ui);
    button->AddComponent<tw::RectTransform>()->sizeDelta = {200, 200};
    button->AddComponent<tw::UiImage>();
    button->AddComponent<tw::Button>()->onClick.Add([this] { ++clicks; });
  }
  void TapAt(float x, float y) {
    Push(InputEventType::Down, x, y);
    Frames(1);
    Push(InputEventType::Up, x, y);
    Frames(1);
  }
  tw::GameObject* target = nullptr;
  tw::TouchReceiver* receiver = nullptr;
  tw::GameObject* button = nullptr;
  std::string calls;
  int clicks = 0;
};

TEST_F(Picking, UserInterfaceComesBeforeTouchColliders) {
  TapAt(270, 480);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(calls, "");
  ASSERT_EQ(Letters(), "SDDUT");
  EXPECT_EQ(gestures[1].picked, button);
  EXPECT_TRUE(gestures[1].overUI);

  button->SetActive(false);
  gestures.clear();
  TapAt(270, 480);
  EXPECT_EQ(calls, "start up tap ");
  EXPECT_EQ(gestures[1].picked, target);
  EXPECT_FALSE(gestures[1].overUI);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Picking, OnlyCollidersWithATouchHandlerAreObjectsUnderTheFinger) {
  button->SetActive(false);
  receiver->SetEnabled(false);  // a line or an enemy: a collider, but not a touch target
  TapAt(270, 480);
  EXPECT_EQ(gestures[1].picked, nullptr);
  EXPECT_EQ(calls, "");

  // A handler on a parent makes the child's collider its touch area.
  receiver->SetEnabled(true);
  tw::GameObject* child = tw::GameObject::Create("Area", target);
  child->transform().SetLocalPosition({2, 0, 0});  // 200 pixels to the right
  child->AddComponent<tw::BoxCollider>();
  gestures.clear();
  TapAt(470, 480);
  EXPECT_EQ(gestures[1].picked, child);
  EXPECT_EQ(calls, "start up tap ");
}

TEST_F(Picking, WhatIsUnderTheFingerIsAskedAfreshEveryFrame) {
  button->SetActive(false);
  Push(InputEventType::Down, 100, 100);  // open water
  Frames(1);
  Push(InputEventType::Move, 270, 480);  // over the target
  Frames(1);
  Push(InputEventType::Up, 270, 480);
  Frames(1);
  ASSERT_EQ(Letters(), "SDDDU");
  EXPECT_EQ(gestures[1].picked, nullptr);
  EXPECT_EQ(gestures[2].picked, target);
  EXPECT_EQ(calls, "");  // the touch did not start on it: no handler calls
}

TEST_F(Picking, UpReachesTheStartObjectWhereverTheFingerLifts) {
  button->SetActive(false);
  Push(InputEventType::Down, 270, 480);
  Frames(2);
  Push(InputEventType::Up, 500, 100);  // dragged far away
  Frames(1);
  EXPECT_EQ(calls, "start up ");
}

TEST_F(Picking, SwitchedOffTouchAreaTakesNoTouches) {
  button->SetActive(false);
  target->GetComponent<tw::BoxCollider>()->SetEnabled(false);  // "DisAllowTouch"
  TapAt(270, 480);
  EXPECT_EQ(calls, "");
  EXPECT_EQ(gestures[1].picked, nullptr);
}

TEST_F(Picking, HandlersMayDestroyWhatTheyStandOn) {
  button->SetActive(false);
  receiver->onTouchUp.Add([this](const tw::Gesture&) { tw::GameObject::Destroy(target); });
  TapAt(270, 480);
  EXPECT_EQ(calls, "start up ");          // destroyed by the up: no tap on it
  EXPECT_EQ(Count(GestureType::Tap), 1);  // the gesture itself was still a tap
  Frames(1);
  TapAt(270, 480);
  EXPECT_EQ(calls, "start up ");
}

TEST_F(Picking, FrontColliderWins) {
  button->SetActive(false);
  tw::GameObject* front = tw::GameObject::Create("Front");
  front->transform().SetLocalPosition({0, 0, -1});  // nearer the camera
  front->AddComponent<tw::BoxCollider>();
  auto* r = front->AddComponent<tw::TouchReceiver>();
  std::string frontCalls;
  r->onTouchStart.Add([&](const tw::Gesture&) { frontCalls += "start "; });
  TapAt(270, 480);
  EXPECT_EQ(frontCalls, "start ");
  EXPECT_EQ(calls, "");
}

}  // namespace
