// Animator controllers: the named states of an animator, on layers, each playing one clip.
//
// A controller file (content/Animators/<name>.json):
//   { "layers": [ { "name": "Base", "default": "ui_bonus_idle",
//       "states": [ { "name": "ui_bonus_idle", "clip": "Bonus_Idle", "speed": 1, "loop": true },
//                   { "name": "ui_bonus_explode", "clip": "Bonus_Explode", "next": "ui_bonus_idle" } ] } ] }
// A file with one layer may give "states" (and "default") at the top instead of "layers".
// "clip" is a clip resource path (a bare name is looked up under "Animations/"); a state without a
// clip holds still for "length" seconds (default 1). "loop" defaults to the clip's own flag. "next"
// names a state of the same layer that follows when this one reaches its end; such a state does
// not loop. "default" is the state a layer starts in (the first state when left out).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"

namespace tw {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  ///< never null
  float speed = 1;                            ///< factor on the clip's pace; 0 or more
  bool loop = false;
  int next = -1;  ///< index of the state that follows at the end, or -1
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  int defaultState = 0;

  /// Index of the state named `name`, or -1.
  int Find(std::string_view name) const;
};

class AnimatorController {
 public:
  /// The controller at `resourcePath` ("Animators/Bonus"; a bare name gets the "Animators/" folder),
  /// loaded once and cached until Content::ClearCache. Throws ContentError when missing or malformed.
  static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& node, std::string_view file);
  /// One layer with one state, named after the clip, that plays `clip`.
  static std::shared_ptr<const AnimatorController> ForClip(std::shared_ptr<const AnimationClip> clip);

  const std::vector<AnimatorLayer>& Layers() const { return layers_; }
  /// Index of the layer named `name`, or -1.
  int LayerIndex(std::string_view name) const;

 private:
  std::vector<AnimatorLayer> layers_;
};

}  // namespace tw
