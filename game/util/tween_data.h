// Editor-set tween settings: how long, to what, with which curve.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace tw {
class Fields;
}

namespace orvel::utility {

template <class T>
struct TweenData {
  float duration = 0;  ///< seconds
  T endValue{};
  tw::EaseType ease = tw::EaseType::Linear;
};

using FloatTweenData = TweenData<float>;
using Vector3TweenData = TweenData<tw::Vec3>;

/// Reads {"duration": s, "endValue": v, "ease": "OutQuad"} under `key`; absent keeps the value.
void ReadTweenData(const tw::Fields& fields, const char* key, FloatTweenData& out);
void ReadTweenData(const tw::Fields& fields, const char* key, Vector3TweenData& out);
/// Reads an ease by name ("InOutQuad"); an unknown name fails the content load.
void ReadEase(const tw::Fields& fields, const char* key, tw::EaseType& out);

}  // namespace orvel::utility
