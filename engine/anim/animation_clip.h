// Animation clips: curves on the properties of an object and its children, and named events.
//
// A clip file (content/Animations/<name>.json):
//   { "length": 1.0, "loop": true,
//     "curves": [ { "path": "Body/Tail", "property": "angle", "tangent": "smooth",
//                   "keys": [[0, 0], [0.5, 15], [1, 0, "linear"]] } ],
//     "events": [ { "time": 0.8, "name": "On_Event", "argument": "spawn_heroine" } ] }
// "path" is relative to the animator's object ("" or missing: the object itself). Properties:
// "position.x", "position.y", "angle" (degrees), "scale.x", "scale.y", "scale" (x and y together),
// "color.r", "color.g", "color.b", "color.a", "alpha" (same as "color.a"; colour curves drive the
// object's AnimatedColor component) and "active" (stepped: above 0.5 is on). A key is
// [time, value] or [time, value, tangent]; the tangent is "linear", "smooth" or "step", the curve's
// "tangent" (default "linear") when left out. "length" defaults to the last key or event time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_curve.h"

namespace tw {

enum class AnimatedProperty : uint8_t {
  PositionX,
  PositionY,
  Angle,
  ScaleX,
  ScaleY,
  Scale,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Active,
};

/// Whether the property is one channel of the target's AnimatedColor.
constexpr bool IsColorProperty(AnimatedProperty p) {
  return p == AnimatedProperty::ColorR || p == AnimatedProperty::ColorG || p == AnimatedProperty::ColorB ||
         p == AnimatedProperty::ColorA;
}

/// One curve of a clip and what it drives.
struct CurveBinding {
  std::string path;  ///< child path from the animator's object; "" for the object itself
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;
};

/// A named call at a point of the clip, sent to the AnimationEvents of the animator's object.
struct AnimationEventKey {
  float time = 0;        ///< seconds from the start of the clip
  std::string name;      ///< the operation registered in AnimationEvents
  std::string argument;  ///< passed to it; may be empty
};

class AnimationClip {
 public:
  /// The clip at `resourcePath` ("Animations/Squid_Swim"; a bare name gets the "Animations/"
  /// folder), loaded once and cached until Content::ClearCache. Throws ContentError when missing or
  /// malformed.
  static std::shared_ptr<const AnimationClip> Load(std::string_view resourcePath);
  /// Builds a clip from JSON in the clip format; `file` names it in errors.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& node, std::string_view file,
                                                 std::string_view name);
  /// A clip with no curves or events, `length` seconds long (used by states without a clip).
  static std::shared_ptr<const AnimationClip> Empty(float length = 1);

  /// The file's name without folder ("Squid_Swim").
  const std::string& Name() const { return name_; }
  /// Seconds; always above 0.
  float Length() const { return length_; }
  bool Loop() const { return loop_; }
  const std::vector<CurveBinding>& Curves() const { return curves_; }
  /// In time order.
  const std::vector<AnimationEventKey>& Events() const { return events_; }

 private:
  std::string name_;
  float length_ = 1;
  bool loop_ = false;
  std::vector<CurveBinding> curves_;
  std::vector<AnimationEventKey> events_;
};

}  // namespace tw
