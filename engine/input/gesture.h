// What the gesture layer tells the game about a finger: where it is, how long it has been down,
// and what lies under it.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace tw {

class GameObject;

enum class GestureType : uint8_t {
  TouchStart,  ///< the frame a finger went down
  TouchDown,   ///< every frame while it is down, the first and last frames included
  TouchUp,     ///< once, when it lifted
  Tap,         ///< after TouchUp, when it lifted soon and near where it went down
};

/// Positions are screen points as the camera takes them: pixels from the screen's lower-left
/// corner, x right, y up (Camera::ScreenToWorldPoint accepts them as they are).
struct Gesture {
  GestureType type = GestureType::TouchDown;
  int finger = 0;        ///< 0 for the mouse and for the first finger down
  Vec2 position;         ///< now
  Vec2 startPosition;    ///< where the finger went down
  Vec2 deltaPosition;    ///< moved since the last frame's gesture of this finger
  float actionTime = 0;  ///< seconds of unscaled real time since the finger went down
  /// What lies under the finger now: the topmost user-interface raycast target, else the object of
  /// the frontmost touch collider (a collider whose object, or a parent of it, has a TouchHandler);
  /// nullptr over nothing. Valid during the call only.
  GameObject* pickedObject = nullptr;
  bool isOverUI = false;  ///< pickedObject is a user-interface element
  /// What lay under the finger when it went down (same rules); valid during the call only.
  GameObject* startObject = nullptr;
  bool startedOverUI = false;
};

}  // namespace tw
