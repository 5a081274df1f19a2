// Reading controller files: layers, states and their end-of-clip transitions.
#include "engine/anim/animator_controller.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"

namespace tw {
namespace {

using nlohmann::json;

// Turns JSON records into controllers and keeps the loaded ones by path. Load completes the path,
// asks the cache, and otherwise hands the content to FromJson, which reads each layer through
// ReadLayer. Transitions and the default state are written as names and stored as indices into the
// layer's states. Malformed data throws ContentError with file and field, and since Load stores a
// controller only after reading it, a failed load leaves no entry.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  return cache;
}

// Base "layers[0]", list "states", index 2 and key "clip" give "layers[0].states[2].clip"; an
// empty base or key drops its part together with the dot.
std::string Field(std::string_view base, std::string_view list, size_t i, std::string_view key) {
  std::string s(base);
  if (!s.empty()) s += ".";
  s += std::string(list) + "[" + std::to_string(i) + "]";
  if (!key.empty()) s += "." + std::string(key);
  return s;
}

// A key set to null counts as absent. The pointer leads into `node`, so it holds only as long as
// that does.
const json* Get(const json& node, std::string_view key) {
  auto it = node.find(key);
  return it == node.end() || it->is_null() ? nullptr : &*it;
}

// Reads in two passes, states first and then their "next" names, so that a state can lead to one
// listed after it. `base` is empty when the whole file is a single layer.
AnimatorLayer ReadLayer(const json& node, const std::string& file, const std::string& base) {
  auto fail = [&](const std::string& field, const std::string& message) -> void {
    throw ContentError(file, field, message);
  };
  auto text = [&](const json* v, const std::string& field) {
    if (!v->is_string()) fail(field, "expected a text");
    return v->get<std::string>();
  };
  AnimatorLayer layer;
  if (const json* n = Get(node, "name")) layer.name = text(n, base.empty() ? "name" : base + ".name");
  const json* states = Get(node, "states");
  std::string statesField = base.empty() ? "states" : base + ".states";
  if (!states || !states->is_array() || states->empty())
    fail(statesField, "expected a list of at least one state");
  std::vector<std::string> nextNames;
  for (size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    if (!s.is_object()) fail(Field(base, "states", i, ""), "expected a record");
    AnimatorState state;
    const json* name = Get(s, "name");
    if (!name) fail(Field(base, "states", i, "name"), "missing");
    state.name = text(name, Field(base, "states", i, "name"));
    // Find returns the first match, so a second state of the same name could never be reached by
    // name.
    if (layer.Find(state.name) >= 0)
      fail(Field(base, "states", i, "name"), "two states named '" + state.name + "'");
    if (const json* clip = Get(s, "clip")) {
      state.clip = AnimationClip::Load(text(clip, Field(base, "states", i, "clip")));
    } else {
      float length = 1;
      if (const json* l = Get(s, "length")) {
        // The animator divides clip time by the length, so 0 must not get through.
        if (!IsFloatNumber(*l) || !(l->get<float>() > 0))
          fail(Field(base, "states", i, "length"), "expected seconds above 0");
        length = l->get<float>();
      }
      state.clip = AnimationClip::Empty(length);
    }
    // The clip gives the default, "loop" overrides it, and a "next" overrides both further down.
    state.loop = state.clip->Loop();
    if (const json* loop = Get(s, "loop")) {
      if (!loop->is_boolean()) fail(Field(base, "states", i, "loop"), "expected true or false");
      state.loop = loop->get<bool>();
    }
    if (const json* speed = Get(s, "speed")) {
      if (!IsFloatNumber(*speed) || speed->get<float>() < 0)
        fail(Field(base, "states", i, "speed"), "expected a number, 0 or more");
      state.speed = speed->get<float>();
    }
    std::string next;
    if (const json* n = Get(s, "next")) next = text(n, Field(base, "states", i, "next"));
    // Added for states without a "next" too, so that nextNames[i] belongs to states[i].
    nextNames.push_back(next);
    layer.states.push_back(std::move(state));
  }
  for (size_t i = 0; i < nextNames.size(); ++i) {
    if (nextNames[i].empty()) continue;
    int target = layer.Find(nextNames[i]);
    if (target < 0) fail(Field(base, "states", i, "next"), "no state named '" + nextNames[i] + "'");
    layer.states[i].next = target;
    // With loop on, a step to 1.2 s in a 1 s clip would also fire the events of the second pass up
    // to 0.2 s before moving to the next state.
    layer.states[i].loop = false;
  }
  if (const json* d = Get(node, "default")) {
    std::string field = base.empty() ? "default" : base + ".default";
    std::string name = text(d, field);
    layer.defaultState = layer.Find(name);
    if (layer.defaultState < 0) fail(field, "no state named '" + name + "'");
  }
  return layer;
}

}  // namespace

int AnimatorLayer::Find(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::LayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& node,
                                                                 std::string_view fileName) {
  std::string file(fileName);
  if (!node.is_object()) throw ContentError(file, "", "expected a controller record");
  auto controller = std::make_shared<AnimatorController>();
  // When "layers" is there, a "states" list beside it is not read.
  if (const json* layers = Get(node, "layers")) {
    if (!layers->is_array() || layers->empty())
      throw ContentError(file, "layers", "expected a list of at least one layer");
    for (size_t i = 0; i < layers->size(); ++i) {
      std::string base = "layers[" + std::to_string(i) + "]";
      if (!(*layers)[i].is_object()) throw ContentError(file, base, "expected a record");
      controller->layers_.push_back(ReadLayer((*layers)[i], file, base));
    }
  } else {
    controller->layers_.push_back(ReadLayer(node, file, ""));
  }
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
  std::string path(resourcePath);
  // "Hero" becomes "Animators/Hero", so both spellings share one cache entry.
  if (path.find('/') == std::string::npos) path = "Animators/" + path;
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // Clearing drops only the cache's own references; an animator that holds a controller keeps it
  // alive.
  if (cache.empty()) Content::AddCacheListener([] { Cache().clear(); });
  auto controller = FromJson(Content::Json(path), Content::FileOf(path));
  cache.emplace(path, controller);
  return controller;
}

// Builds a new, uncached controller on each call. `clip` must not be null, as its name is read at
// once.
std::shared_ptr<const AnimatorController> AnimatorController::ForClip(
    std::shared_ptr<const AnimationClip> clip) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer layer;
  AnimatorState state;
  state.name = clip->Name();
  state.loop = clip->Loop();
  // Moved last, because the name and loop flag above are still read through `clip`.
  state.clip = std::move(clip);
  layer.states.push_back(std::move(state));
  controller->layers_.push_back(std::move(layer));
  return controller;
}

}  // namespace tw
