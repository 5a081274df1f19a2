// Evaluation of key-frame curves by cubic Hermite segments.
#include "engine/anim/animation_curve.h"

#include <algorithm>

namespace tw {
namespace {

float SegmentSlope(const Keyframe& a, const Keyframe& b) {
  float dt = b.time - a.time;
  return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  size_t n = keys_.size();
  slopes_.assign(n, Slopes{});
  for (size_t i = 0; i < n; ++i) {
    const Keyframe& k = keys_[i];
    float before = i > 0 ? SegmentSlope(keys_[i - 1], k) : 0.0f;
    float after = i + 1 < n ? SegmentSlope(k, keys_[i + 1]) : 0.0f;
    if (k.tangent == KeyTangent::Smooth) {
      // Through both neighbours; the ends stay flat so that a clip eases in and out of them.
      float s = 0;
      if (i > 0 && i + 1 < n) {
        float span = keys_[i + 1].time - keys_[i - 1].time;
        s = span > 0 ? (keys_[i + 1].value - keys_[i - 1].value) / span : 0.0f;
      }
      slopes_[i] = {s, s};
    } else {
      slopes_[i] = {before, after};
    }
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written so that NaN lands on the first key: no comparison with NaN holds, and the search below
  // would then run past the last key.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  // First key after `time`; the segment runs from the key before it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  return Between(static_cast<size_t>(it - keys_.begin()), time);
}

float AnimationCurve::Evaluate(float time, uint32_t& segment) const {
  if (keys_.empty()) return 0;
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  // The search's answer is the one key after `time` whose predecessor is at or before it: the
  // remembered key, or the next one, is checked for that before searching.
  const size_t n = keys_.size();
  size_t i1 = segment;
  const auto found = [&](size_t i) {
    return i > 0 && i < n && time < keys_[i].time && !(time < keys_[i - 1].time);
  };
  if (!found(i1)) {
    if (found(i1 + 1)) {
      ++i1;
    } else {
      auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
      i1 = static_cast<size_t>(it - keys_.begin());
    }
    segment = static_cast<uint32_t>(i1);
  }
  return Between(i1, time);
}

float AnimationCurve::Between(size_t i1, float time) const {
  const size_t i0 = i1 - 1;
  const Keyframe& a = keys_[i0];
  const Keyframe& b = keys_[i1];
  if (a.tangent == KeyTangent::Step) return a.value;
  float h = b.time - a.time;
  if (h <= 0) return b.value;
  float s = (time - a.time) / h;
  float s2 = s * s, s3 = s2 * s;
  float m0 = slopes_[i0].out * h;
  float m1 = slopes_[i1].in * h;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * m1;
}

}  // namespace tw
