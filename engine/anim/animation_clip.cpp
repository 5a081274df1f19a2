// Reading clip files: curves, key frames and events, checked with errors that name file and field.
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"

namespace tw {
namespace {

using nlohmann::json;

struct PropertyName {
  std::string_view name;
  AnimatedProperty property;
};
// Matching is exact and case-sensitive. "color.a" and "alpha" both map to ColorA, so the rest of
// the code sees a single alpha property.
constexpr PropertyName kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"angle", AnimatedProperty::Angle},          {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},       {"scale", AnimatedProperty::Scale},
    {"color.r", AnimatedProperty::ColorR},       {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},       {"color.a", AnimatedProperty::ColorA},
    {"alpha", AnimatedProperty::ColorA},         {"active", AnimatedProperty::Active},
};

// Builds the field path shown in errors: At("events", 2, "time") gives "events[2].time", and
// without a field just "events[2]".
std::string At(std::string_view list, size_t i, std::string_view field = {}) {
  std::string s = std::string(list) + "[" + std::to_string(i) + "]";
  if (!field.empty()) s += "." + std::string(field);
  return s;
}

// Turns single JSON values into checked C++ values; the first bad one ends the whole read with a
// ContentError. It keeps its own copy of the file name, so the caller's view need not outlive it.
class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  // Being [[noreturn]], it lets Tangent and Property end in a failure without a dummy return
  // value.
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
    throw ContentError(file_, field, message);
  }
  float Number(const json& v, const std::string& field) const {
    if (!v.is_number()) Fail(field, "expected a number");
    // Checked before the conversion, since a JSON number can be a double too large for a float.
    if (!IsFloatNumber(v)) Fail(field, "number out of range");
    return v.get<float>();
  }
  std::string Text(const json& v, const std::string& field) const {
    if (!v.is_string()) Fail(field, "expected a text");
    return v.get<std::string>();
  }
  KeyTangent Tangent(const json& v, const std::string& field) const {
    std::string t = Text(v, field);
    if (t == "linear") return KeyTangent::Linear;
    if (t == "smooth") return KeyTangent::Smooth;
    if (t == "step") return KeyTangent::Step;
    Fail(field, "unknown tangent '" + t + "' (linear, smooth or step)");
  }
  AnimatedProperty Property(const json& v, const std::string& field) const {
    std::string p = Text(v, field);
    for (const auto& [name, property] : kProperties)
      if (name == p) return property;
    Fail(field, "unknown property '" + p + "'");
  }

 private:
  std::string file_;
};

// Reads one entry of "curves". A null "path" or "tangent" counts as left out, but a null
// "property" is an error.
CurveBinding ReadCurve(const Reader& r, const json& node, const std::string& field) {
  if (!node.is_object()) r.Fail(field, "expected a record");
  CurveBinding b;
  if (auto it = node.find("path"); it != node.end() && !it->is_null()) b.path = r.Text(*it, field + ".path");
  auto prop = node.find("property");
  if (prop == node.end()) r.Fail(field + ".property", "missing");
  b.property = r.Property(*prop, field + ".property");
  // The tangent for keys that name none, which the curve's own "tangent" then replaces. With
  // "smooth" there, [0.5, 15] becomes smooth while [1, 0, "linear"] stays linear.
  KeyTangent fallback = b.property == AnimatedProperty::Active ? KeyTangent::Step : KeyTangent::Linear;
  if (auto it = node.find("tangent"); it != node.end() && !it->is_null())
    fallback = r.Tangent(*it, field + ".tangent");
  auto keysIt = node.find("keys");
  // An empty curve would evaluate to 0 at all times and force that onto the property, so at least
  // one key is required.
  if (keysIt == node.end() || !keysIt->is_array() || keysIt->empty())
    r.Fail(field + ".keys", "expected a list of at least one key");
  std::vector<Keyframe> keys;
  keys.reserve(keysIt->size());
  for (size_t i = 0; i < keysIt->size(); ++i) {
    const json& k = (*keysIt)[i];
    std::string kf = At(field + ".keys", i);
    if (!k.is_array() || k.size() < 2 || k.size() > 3)
      r.Fail(kf, "expected [time, value] or [time, value, tangent]");
    Keyframe key{r.Number(k[0], kf), r.Number(k[1], kf), fallback};
    if (k.size() == 3) key.tangent = r.Tangent(k[2], kf);
    // The active flag has no in-between: its keys always hold until the next one.
    if (b.property == AnimatedProperty::Active) key.tangent = KeyTangent::Step;
    if (key.time < 0) r.Fail(kf, "negative time");
    // Evaluation finds its segment by binary search, which needs sorted keys. Equal times are
    // allowed and make a jump: with [0, 0], [1, 5], [1, 9] the linear value nears 5 just before 1
    // s and is 9 from then on.
    if (!keys.empty() && key.time < keys.back().time) r.Fail(kf, "keys out of time order");
    keys.push_back(key);
  }
  b.curve = AnimationCurve(std::move(keys));
  return b;
}

// Parsed clips by full resource path. Clearing the map drops only its own references, so a clip
// still held elsewhere stays alive.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& node, std::string_view file,
                                                       std::string_view name) {
  Reader r(file);
  if (!node.is_object()) r.Fail("", "expected a clip record");
  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = name;
  if (auto it = node.find("loop"); it != node.end() && !it->is_null()) {
    if (!it->is_boolean()) r.Fail("loop", "expected true or false");
    clip->loop_ = it->get<bool>();
  }
  // The latest key or event time seen so far, which becomes the length if the file gives none.
  float end = 0;
  if (auto it = node.find("curves"); it != node.end() && !it->is_null()) {
    if (!it->is_array()) r.Fail("curves", "expected a list");
    for (size_t i = 0; i < it->size(); ++i) {
      clip->curves_.push_back(ReadCurve(r, (*it)[i], At("curves", i)));
      end = std::max(end, clip->curves_.back().curve.EndTime());
    }
  }
  if (auto it = node.find("events"); it != node.end() && !it->is_null()) {
    if (!it->is_array()) r.Fail("events", "expected a list");
    for (size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      if (!e.is_object()) r.Fail(At("events", i), "expected a record");
      AnimationEventKey key;
      auto t = e.find("time");
      auto n = e.find("name");
      if (t == e.end()) r.Fail(At("events", i, "time"), "missing");
      if (n == e.end()) r.Fail(At("events", i, "name"), "missing");
      key.time = r.Number(*t, At("events", i, "time"));
      key.name = r.Text(*n, At("events", i, "name"));
      if (key.time < 0) r.Fail(At("events", i, "time"), "negative time");
      if (key.name.empty()) r.Fail(At("events", i, "name"), "empty name");
      if (auto a = e.find("argument"); a != e.end() && !a->is_null())
        key.argument = r.Text(*a, At("events", i, "argument"));
      end = std::max(end, key.time);
      clip->events_.push_back(std::move(key));
    }
    // Events may stand in any order in the file. The sort is stable, so events at the same time
    // keep their file order, and the length check below relies on the last element being the
    // latest.
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
  }
  clip->length_ = end;
  if (auto it = node.find("length"); it != node.end() && !it->is_null()) {
    clip->length_ = r.Number(*it, "length");
    // Only events must fit a given length; curve keys may lie beyond it. With an event at 0.8 and
    // a last key at 1.2, the default length is 1.2, a "length" of 1 is accepted and 0.5 is
    // rejected.
    if (!clip->events_.empty() && clip->events_.back().time > clip->length_)
      r.Fail("events", "an event lies after the clip's length");
  }
  // Also reached without a "length": a clip whose only key or event is at 0 s, or that has none,
  // is rejected here.
  if (!(clip->length_ > 0)) r.Fail("length", "a clip must last longer than 0 s");
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view resourcePath) {
  std::string path(resourcePath);
  // Done before the lookup, so "Squid_Swim" and "Animations/Squid_Swim" share one cache entry. It
  // also ensures that the search for the last slash below finds one.
  if (path.find('/') == std::string::npos) path = "Animations/" + path;
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  if (cache.empty()) Content::AddCacheListener([] { Cache().clear(); });
  size_t slash = path.rfind('/');
  auto clip = FromJson(Content::Json(path), Content::FileOf(path), std::string_view(path).substr(slash + 1));
  // Reached only after a successful parse: a clip that fails to load leaves no entry, and the next
  // call tries again.
  cache.emplace(path, clip);
  return clip;
}

// Makes a new clip on each call, outside the cache. A zero, negative or NaN length becomes 1 s,
// which keeps Length() above 0.
std::shared_ptr<const AnimationClip> AnimationClip::Empty(float length) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = "";
  clip->length_ = length > 0 ? length : 1.0f;
  return clip;
}

}  // namespace tw
