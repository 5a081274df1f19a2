// The animator's step: time, events, transitions and the pose written to the object's tree.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animated_color.h"
#include "engine/anim/animation_events.h"
#include "engine/anim/animator_system.h"
#include "engine/anim/loop_time.h"
#include "engine/clock/timeline.h"
#include "engine/content/fields.h"
#include "engine/core/float_bits.h"
#include "engine/core/game_object.h"

namespace tw {
namespace {

// Transitions one step may follow: a chain of short states cannot hold a frame up.
constexpr int kMaxTransitionsPerStep = 16;
// Passes of a looping clip whose events one step may fire (a very short clip at high speed).
constexpr double kMaxPassesPerStep = 1000;

}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
  if (systemIndex_ >= 0)
    if (AnimatorSystem* s = AnimatorSystem::Current()) s->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ++controllerChanges_;
  layers_.clear();
  if (controller_) layers_.resize(controller_->Layers().size());
  // Room for the largest clip of each layer now, so that changing state never allocates.
  for (size_t i = 0; i < layers_.size(); ++i) {
    size_t most = 0;
    for (const AnimatorState& st : controller_->Layers()[i].states)
      most = std::max(most, st.clip->Curves().size());
    layers_[i].targets.reserve(most);
  }
  ResetLayers();
}

void Animator::SetController(std::string_view resourcePath) {
  SetController(AnimatorController::Load(resourcePath));
}

void Animator::ResetLayers() {
  if (!controller_) return;
  for (size_t i = 0; i < layers_.size(); ++i) Enter(i, controller_->Layers()[i].defaultState, 0);
}

const AnimatorState& Animator::StateOf(const LayerState& l, size_t layer) const {
  return controller_->Layers()[layer].states[static_cast<size_t>(l.state)];
}

void Animator::Enter(size_t layer, int state, double time) {
  LayerState& l = layers_[layer];
  l.state = state;
  l.time = time;
  l.startInclusive = true;
  l.bound = false;
  ++l.plays;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!controller_) return false;
  const auto& layers = controller_->Layers();
  if (layer >= static_cast<int>(layers.size())) return false;
  int index = -1;
  if (layer < 0) {
    for (size_t i = 0; i < layers.size() && index < 0; ++i)
      if ((index = layers[i].Find(state)) >= 0) layer = static_cast<int>(i);
  } else {
    index = layers[static_cast<size_t>(layer)].Find(state);
  }
  if (index < 0) return false;
  // A state played while the object is off outlives the restart that switching it on would do.
  if (resetOnEnable_) {
    resetOnEnable_ = false;
    ResetLayers();
  }
  size_t li = static_cast<size_t>(layer);
  if (normalizedTime == kKeepTime && layers_[li].state == index) return true;
  double n = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0;
  Enter(li, index, n * layers[li].states[static_cast<size_t>(index)].clip->Length());
  return true;
}

bool Animator::HasState(std::string_view state, int layer) const {
  if (!controller_) return false;
  const auto& layers = controller_->Layers();
  if (layer >= 0)
    return layer < static_cast<int>(layers.size()) && layers[static_cast<size_t>(layer)].Find(state) >= 0;
  for (const auto& l : layers)
    if (l.Find(state) >= 0) return true;
  return false;
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
  AnimatorStateInfo info;
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
  const LayerState& l = layers_[static_cast<size_t>(layer)];
  const AnimatorState& s = StateOf(l, static_cast<size_t>(layer));
  float length = s.clip->Length();
  info.name = s.name;
  info.normalizedTime = static_cast<float>(l.time / length);
  info.length = s.speed > 0 ? length / s.speed : length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

int Animator::LayerIndex(std::string_view name) const {
  return controller_ ? controller_->LayerIndex(name) : -1;
}

bool Animator::Running() const {
  return IsActiveAndEnabled() && !IsDestroying() && !gameObject().IsDestroying();
}

void Animator::Step(float seconds) {
  if (!controller_ || !Running()) return;
  double pace = static_cast<double>(seconds) * speed_;
  if (updateMode_ == AnimatorUpdateMode::Normal) pace *= TimelineSpeed();
  unsigned controllerAtStart = controllerChanges_;
  for (size_t i = 0; i < layers_.size(); ++i) {
    AdvanceLayer(i, pace);
    if (!Running() || controllerChanges_ != controllerAtStart) return;
  }
  for (size_t i = 0; i < layers_.size(); ++i)
    if (!ApplyPose(i)) return;
}

float Animator::TimelineSpeed() {
  Timeline* t = timelineFound_ ? timeline_.Get() : nullptr;
  // A destroyed time line, one added, or a move in the hierarchy can change the answer.
  if (timelineVersion_ != GameObject::StructureVersion() || (timelineFound_ && !t)) {
    t = Timeline::Find(gameObject());
    timeline_ = t;
    timelineFound_ = t != nullptr;
    timelineVersion_ = GameObject::StructureVersion();
  }
  return t ? t->AnimationSpeed() : 1.0f;
}

bool Animator::AdvanceLayer(size_t layer, double seconds) {
  for (int hop = 0; hop <= kMaxTransitionsPerStep; ++hop) {
    LayerState& l = layers_[layer];
    const AnimatorState& s = StateOf(l, layer);
    const AnimationClip* clip = s.clip.get();
    // Keep the clip alive through the callbacks: one of them may swap the controller. Only events
    // call back.
    std::shared_ptr<const AnimationClip> keep;
    if (!clip->Events().empty()) keep = s.clip;
    int next = s.next;
    double from = l.time;
    double to = from + seconds * s.speed;
    bool inclusive = l.startInclusive;
    l.startInclusive = false;
    l.time = to;  // set first, so that callbacks see the state's new time
    unsigned plays = l.plays;
    if (!FireEvents(layer, *clip, s.loop, from, to, inclusive)) return false;
    if (layers_[layer].plays != plays) return false;  // a callback played a state on this layer
    double length = clip->Length();
    if (next < 0 || to < length) return true;
    // Carry the time past the end into the next state, at that state's speed.
    seconds = s.speed > 0 ? (to - length) / s.speed : 0.0;
    Enter(layer, next, 0);
  }
  return true;
}

bool Animator::FireEvents(size_t layer, const AnimationClip& clip, bool loop, double from, double to,
                          bool inclusive) {
  const auto& events = clip.Events();
  if (events.empty() || to < from || (to == from && !inclusive)) return true;
  if (!loop && from > clip.Length()) return true;  // a finished clip has nothing left to call
  AnimationEvents* sink = gameObject().GetComponent<AnimationEvents>();
  if (!sink) return true;
  unsigned plays = layers_[layer].plays;
  unsigned controllerAtStart = controllerChanges_;
  double length = clip.Length();
  double firstPass = 0, lastPass = 0;
  if (loop) {
    firstPass = std::floor(from / length);
    lastPass = std::floor(to / length);
    if (lastPass - firstPass > kMaxPassesPerStep) firstPass = lastPass - kMaxPassesPerStep;
  }
  for (double pass = firstPass; pass <= lastPass; ++pass) {
    double base = pass * length;
    for (const AnimationEventKey& e : events) {
      double at = base + e.time;
      if (at > to) break;
      if (at < from || (at == from && !inclusive)) continue;
      sink->Fire(e.name, e.argument);
      if (!Running() || controllerChanges_ != controllerAtStart || layers_[layer].plays != plays)
        return false;
      // The registry may have been removed by the callback.
      if (!(sink = gameObject().GetComponent<AnimationEvents>())) return true;
    }
  }
  return true;
}

void Animator::Bind(size_t layer) {
  LayerState& l = layers_[layer];
  const auto& curves = StateOf(l, layer).clip->Curves();
  l.targets.resize(curves.size());
  for (size_t i = 0; i < curves.size(); ++i) {
    Target& t = l.targets[i];
    GameObject* g = curves[i].path.empty() ? &gameObject() : gameObject().FindChild(curves[i].path);
    t.object = g;
    t.found = g;
    t.color = nullptr;
    t.colorOwner = nullptr;
    t.segment = 0;
    t.lastAt = kNoTime;
    t.sameAsPrevious = i > 0 && curves[i].path == curves[i - 1].path;
    t.self = curves[i].path.empty();
    if (g && IsColorProperty(curves[i].property)) {
      for (const auto& c : g->Components()) {
        if (auto* ac = dynamic_cast<AnimatedColor*>(c.get()); ac && !c->IsDestroying()) {
          t.color = ac;
          t.colorOwner = c.get();
          break;
        }
      }
    }
  }
  l.bound = true;
  l.freedAt = Object::FreedCount();
}

bool Animator::ApplyPose(size_t layer) {
  LayerState& l = layers_[layer];
  if (!l.bound) Bind(layer);
  const AnimatorState& s = StateOf(l, layer);
  const AnimationClip& clip = *s.clip;
  double length = clip.Length();
  double t = l.time;
  if (s.loop) {
    t = LoopRemainder(t, length);
    if (t < 0) t += length;
  } else if (t > length) {
    t = length;
  }
  const float at = static_cast<float>(t);
  const uint64_t atBits = FloatBits(at);
  // Both lists stay put through the loop: a hook that re-binds the layer or swaps the controller
  // ends it.
  const CurveBinding* curves = clip.Curves().data();
  Target* targets = l.targets.data();
  // While no object has been freed, the objects found last time are still there; otherwise each
  // is looked up again through its handle.
  const uint64_t freedAtStart = Object::FreedCount();
  bool noneFreed = l.freedAt == freedAtStart;
  GameObject* g = nullptr;
  for (size_t i = 0, n = clip.Curves().size(); i < n; ++i) {
    Target& target = targets[i];
    // Curves on one object follow each other; only switching an object can destroy one meanwhile.
    // The own object lives as long as the animator runs, which was checked.
    if (!target.sameAsPrevious) {
      if (target.self) {
        g = &gameObject();
      } else {
        if (!noneFreed) target.found = target.object.GetEvenIfDestroying();
        g = target.found && !target.found->IsDestroying() ? target.found : nullptr;
      }
    }
    if (!g) continue;
    Transform& tr = g->transform();
    const AnimatedProperty property = curves[i].property;
    if (target.lastAt != atBits) {
      target.lastValue = curves[i].curve.Evaluate(at, target.segment);
      target.lastAt = atBits;
    }
    const float v = target.lastValue;
    switch (property) {
      case AnimatedProperty::PositionX:
        tr.SetLocalPosition({v, tr.LocalPosition().y, tr.LocalPosition().z});
        break;
      case AnimatedProperty::PositionY:
        tr.SetLocalPosition({tr.LocalPosition().x, v, tr.LocalPosition().z});
        break;
      case AnimatedProperty::Angle: tr.SetLocalAngle(v); break;
      case AnimatedProperty::ScaleX: tr.SetLocalScale({v, tr.LocalScale().y, tr.LocalScale().z}); break;
      case AnimatedProperty::ScaleY: tr.SetLocalScale({tr.LocalScale().x, v, tr.LocalScale().z}); break;
      case AnimatedProperty::Scale: tr.SetLocalScale({v, v, tr.LocalScale().z}); break;
      case AnimatedProperty::ColorR:
      case AnimatedProperty::ColorG:
      case AnimatedProperty::ColorB:
      case AnimatedProperty::ColorA: {
        if (!target.color || !target.colorOwner.Get()) break;
        Color c = target.color->GetAnimatedColor();
        if (curves[i].property == AnimatedProperty::ColorR)
          c.r = v;
        else if (curves[i].property == AnimatedProperty::ColorG)
          c.g = v;
        else if (curves[i].property == AnimatedProperty::ColorB)
          c.b = v;
        else
          c.a = v;
        target.color->SetAnimatedColor(c);
        break;
      }
      case AnimatedProperty::Active: {
        bool on = v > 0.5f;
        if (g->ActiveSelf() != on) {
          unsigned controllerAtStart = controllerChanges_;
          g->SetActive(on);
          // Switching objects runs their hooks, which may stop or re-aim this animator.
          if (!Running() || controllerChanges_ != controllerAtStart) return false;
          if (!layers_[layer].bound) return true;
          if (Object::FreedCount() != freedAtStart) noneFreed = false;
          if (!target.self) {
            target.found = target.object.GetEvenIfDestroying();
            g = target.found && !target.found->IsDestroying() ? target.found : nullptr;
          }
        }
        break;
      }
    }
  }
  // Every target was looked up (or held) with no object freed meanwhile.
  if (Object::FreedCount() == freedAtStart) l.freedAt = freedAtStart;
  return true;
}

void Animator::ReadFields(const Fields& fields) {
  std::string controller, clip, mode;
  fields.Read("controller", controller);
  fields.Read("clip", clip);
  if (!controller.empty()) {
    SetController(controller);
  } else if (!clip.empty()) {
    SetController(AnimatorController::ForClip(AnimationClip::Load(clip)));
  }
  float speed = speed_;
  fields.Read("speed", speed);
  SetSpeed(speed);
  fields.ReadEnum(
      "updateMode", updateMode_,
      {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
  fields.Read("keepStateOnDisable", keepStateOnDisable_);
}

void Animator::OnEnable() {
  if (resetOnEnable_) {
    resetOnEnable_ = false;
    ResetLayers();
  }
  // Children may have come or gone while the animator was off.
  for (auto& l : layers_) l.bound = false;
  if (AnimatorSystem* s = AnimatorSystem::Current()) s->Add(this);
}

void Animator::OnDisable() {
  if (!keepStateOnDisable_ && !gameObject().ActiveInHierarchy()) resetOnEnable_ = true;
  if (AnimatorSystem* s = AnimatorSystem::Current()) s->Remove(this);
}

void Animator::OnDestroy() {
  if (AnimatorSystem* s = AnimatorSystem::Current()) s->Remove(this);
}

}  // namespace tw
