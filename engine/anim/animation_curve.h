// One animated value over time: key frames joined by straight, smooth or stepped segments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

/// How a key frame leaves and enters its neighbouring segments.
enum class KeyTangent : uint8_t {
  Linear,  ///< straight towards the neighbouring keys
  Smooth,  ///< slope through both neighbours (flat at the first and last key), no corner
  Step,    ///< holds this key's value until the next key
};

struct Keyframe {
  float time = 0;  ///< seconds from the start of the clip
  float value = 0;
  KeyTangent tangent = KeyTangent::Linear;
};

/// A curve of key frames in time order. Before the first key it holds the first value, after the
/// last key the last value. Slopes are worked out once when the keys are set.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// `keys` must be in time order (equal times make a jump); at least one key.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// The value at `time` seconds; no allocation. NaN gives the first key's value.
  float Evaluate(float time) const;
  /// The same value as Evaluate(time). `segment` keeps where the last call found its time, so that
  /// a caller moving through time in small steps finds its segment without a search; start it at 0.
  float Evaluate(float time, uint32_t& segment) const;

  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  /// Time of the last key, in seconds (0 without keys).
  float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  struct Slopes {
    float in = 0;   // value per second arriving at the key
    float out = 0;  // value per second leaving the key
  };
  // The value between key i1 - 1 and key i1, with time strictly inside the curve's span.
  float Between(std::size_t i1, float time) const;

  std::vector<Keyframe> keys_;
  std::vector<Slopes> slopes_;
};

}  // namespace tw
