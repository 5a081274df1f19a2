// The animator: plays the named states of a controller on an object, one state per layer.
//
// Timing: animators step in the animator phase of each frame, after tweens and before
// OnLateUpdate. A step first moves each layer's time on, calling the events passed on the way
// (see AnimationEvents) and following end-of-clip transitions, then writes the pose of every
// layer in layer order (a later layer wins where two animate the same property).
// Pace: seconds of the frame (scaled, or real with UnscaledTime) × Speed() × the animation speed
// of the object's time line (Timeline::AnimationSpeedOf) × the state's speed.
// Events: each fires once per pass of its time: also when one frame jumps over several, once per
// loop of a looping state, and at the start time of a state just entered by Play or a transition.
// Play and transitions take effect at once (CurrentState tells the new state straight away); the
// new pose is written at the next step. An event whose callback plays another state on the same
// layer ends that layer's step.
// Enable: a disabled animator, or one on an inactive object, stands still. When its object is
// switched off and on again, every layer restarts in its default state (unless keepStateOnDisable;
// a Play while it is off comes after that restart); disabling only the component keeps the states.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace tw {

class AnimatedColor;
class AnimatorSystem;
class Timeline;
struct FrameTime;

/// What a layer is playing.
struct AnimatorStateInfo {
  std::string_view name;     ///< the state's name; empty without a controller
  float normalizedTime = 0;  ///< passes of the clip so far: 0.5 is half way, 2.25 a quarter into the third
  float length = 0;          ///< seconds one pass takes at the state's speed (the animator's speed aside)
  float speed = 1;           ///< the state's speed
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Component {
 public:
  /// Play at this normalised time means: keep the time when the state is already playing on that
  /// layer, start from 0 otherwise.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  /// Sets the controller; every layer starts in its default state at time 0.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  /// Loads the controller at `resourcePath` (see AnimatorController::Load).
  void SetController(std::string_view resourcePath);
  const AnimatorController* Controller() const { return controller_.get(); }

  /// Plays `state` from `normalizedTime` (0 = the start, 0.5 = half way; values above 1 count whole
  /// passes). `layer` -1 takes the first layer with such a state. Returns false, and changes
  /// nothing, when there is no such state.
  bool Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  bool HasState(std::string_view state, int layer = -1) const;
  /// The state playing on `layer`; an empty record for a layer that does not exist.
  AnimatorStateInfo CurrentState(int layer = 0) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  /// Index of the layer named `name`, or -1.
  int LayerIndex(std::string_view name) const;

  /// Factor on the pace of every layer; 1 by default; negative values count as 0.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool KeepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  /// Moves every layer on by `seconds` of frame time (before Speed and the time line) and writes the
  /// pose; the animator system calls it once per frame. Does nothing while not active and enabled.
  void Step(float seconds);

  /// Fields: "controller" (resource path, or a bare name under "Animators/"), or "clip" (a single
  /// state named after the clip, looping as the clip says); "speed" (float), "updateMode"
  /// ("Normal" or "UnscaledTime"), "keepStateOnDisable" (bool).
  void ReadFields(const Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  friend class AnimatorSystem;

  static constexpr uint64_t kNoTime = uint64_t{1} << 32;  // no float has these bits
  struct Target {
    Ref<GameObject> object;
    AnimatedColor* color = nullptr;
    Ref<Component> colorOwner;
    uint32_t segment = 0;  // where the curve last found the clip's time
    // The curve's value at the clip time of the last pose: most animators stand still or hold the
    // end of a clip, and then the curves need not be evaluated again.
    uint64_t lastAt = kNoTime;  // bits of that time
    float lastValue = 0;
    // The object as last looked up (also while it is being destroyed); it holds while no object
    // has been freed since (LayerState::freedAt).
    GameObject* found = nullptr;
    uint32_t changes = 0;         // the transform's Changes() after this curve last set its value
    bool sameAsPrevious = false;  // drives the same object as the curve before it
    bool self = false;            // drives the animator's own object
  };
  struct LayerState {
    int state = 0;
    double time = 0;             // seconds into the clip, counting every pass
    bool startInclusive = true;  // the next step also fires events at exactly `time`
    bool bound = false;
    unsigned plays = 0;           // counts state entries, so a step can tell that a callback played a state
    std::vector<Target> targets;  // one per curve of the state's clip
    uint64_t freedAt = 0;         // Object::FreedCount() when every target was last looked up
  };

  const AnimatorState& StateOf(const LayerState& l, size_t layer) const;
  void Enter(size_t layer, int state, double time);
  void ResetLayers();
  bool Running() const;
  bool AdvanceLayer(size_t layer, double seconds);
  bool FireEvents(size_t layer, const AnimationClip& clip, bool loop, double from, double to, bool inclusive);
  void Bind(size_t layer);
  bool ApplyPose(size_t layer);
  // The animation speed of the object's time line (Timeline::AnimationSpeedOf), with the search up
  // the parents done again only when a time line or the hierarchy may have changed.
  float TimelineSpeed();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerState> layers_;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;
  bool resetOnEnable_ = false;
  unsigned controllerChanges_ = 0;
  int systemIndex_ = -1;    // place in the animator system's list, -1 when not listed
  Ref<Timeline> timeline_;  // the nearest time line when timelineFound_
  bool timelineFound_ = false;
  uint64_t timelineVersion_ = ~uint64_t{0};  // GameObject::StructureVersion() at the last search
};

}  // namespace tw
