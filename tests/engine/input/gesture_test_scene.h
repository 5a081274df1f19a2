// A runtime with the gesture layer, physics, a canvas system and a main camera over the headless
// 540 x 960 screen, with a log of every gesture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/gesture_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_system.h"

namespace input_test {

struct Logged {
  tw::GestureType type;
  int frame;
  int finger;
  tw::Vec2 position;
  tw::GameObject* picked;
  bool overUI;
};

class GestureScene : public ::testing::Test {
 protected:
  GestureScene() {
    tw::Screen::Reset();
    tw::GameObject* cam = tw::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<tw::Camera>()->SetOrthographicSize(5);  // 100 pixels a world unit
    auto log = [this](const tw::Gesture& g) {
      gestures.push_back(
          {g.type, runtime.Time().frameCount, g.finger, g.position, g.pickedObject, g.isOverUI});
    };
    system.onTouchStart.Add(log);
    system.onTouchDown.Add(log);
    system.onTouchUp.Add(log);
    system.onTap.Add(log);
  }
  ~GestureScene() override { runtime.DestroyAll(); }

  /// Queues an event for the frame that runs next (raw window pixels: y down from the top).
  void Push(tw::InputEventType type, float x, float y, int finger = 0) {
    system.Queue().Push(type, finger, x, y, runtime.Time().frameCount + 1);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60);
  }
  int Count(tw::GestureType type) const {
    int n = 0;
    for (const Logged& g : gestures) n += g.type == type;
    return n;
  }
  /// The log as letters: S start, D down, U up, T tap.
  std::string Letters() const {
    std::string s;
    for (const Logged& g : gestures) s += "SDUT"[static_cast<int>(g.type)];
    return s;
  }

  tw::Runtime runtime;
  tw::PhysicsWorld physics{runtime};
  tw::CanvasSystem canvases{runtime};
  tw::GestureSystem system{runtime};
  std::vector<Logged> gestures;
};

}  // namespace input_test
