// Loading of the text gradient presets.
#include "engine/ui/color_gradient.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"

namespace tw {
namespace {

// Looks up named four-corner gradients in a table that the first Find fills from the content file.
// Load reads the whole list aside and moves it in at the end; a cleared content cache runs Forget,
// which resets the loaded flag so that the next Find reads the file again. Pointers returned by
// Find survive both, because each preset has its own heap allocation and old ones move to a list
// that only grows.
struct PresetTable {
  bool loaded = false;
  std::vector<std::unique_ptr<GradientPreset>> presets;  // stable addresses for the texts
};

PresetTable& Table() {
  static PresetTable table;
  return table;
}

void Forget() {
  Table().loaded = false;
  // Texts may still point at a preset: keep the old ones alive, unreachable by name.
  static std::vector<std::unique_ptr<GradientPreset>> retired;
  for (auto& p : Table().presets) retired.push_back(std::move(p));
  Table().presets.clear();
}

// The pair is read first and single corners last, so corners win: a top of red with a topLeft of
// blue gives blue, red, white, white. With top or bottom present, left and right are ignored.
ColorGradient ReadGradient(const Fields& f) {
  ColorGradient g{Color::White(), Color::White(), Color::White(), Color::White()};
  if (f.Has("top") || f.Has("bottom")) {
    Color top = Color::White(), bottom = Color::White();
    f.Read("top", top);
    f.Read("bottom", bottom);
    g = {top, top, bottom, bottom};
  } else if (f.Has("left") || f.Has("right")) {
    Color left = Color::White(), right = Color::White();
    f.Read("left", left);
    f.Read("right", right);
    g = {left, right, left, right};
  }
  f.Read("topLeft", g.topLeft);
  f.Read("topRight", g.topRight);
  f.Read("bottomLeft", g.bottomLeft);
  f.Read("bottomRight", g.bottomRight);
  return g;
}

// Reads every preset before publishing any, so a broken file leaves nothing half loaded.
void Load() {
  // Load runs again after each Forget, but the listener must be added only once.
  static bool listening = false;
  if (!listening) {
    Content::AddCacheListener(&Forget);
    listening = true;
  }
  PresetTable& t = Table();
  if (!Content::Exists(GradientPresets::ResourcePath)) {
    // A missing file counts as loaded with no presets, so later lookups return nullptr without
    // asking Content again.
    t.loaded = true;
    return;
  }
  const nlohmann::json& doc = Content::Json(GradientPresets::ResourcePath);
  std::string file = Content::FileOf(GradientPresets::ResourcePath);
  Fields root(&doc, file);
  if (!root.IsRecord("gradients")) root.Fail("gradients", "expected a record of named gradients");
  Fields all = root.Object("gradients");
  std::vector<std::unique_ptr<GradientPreset>> read;
  for (const std::string& name : all.Keys()) {
    if (!all.IsRecord(name)) all.Fail(name, "expected a gradient record");
    read.push_back(std::make_unique<GradientPreset>(GradientPreset{name, ReadGradient(all.Object(name))}));
  }
  t.presets = std::move(read);
  // Set last: an exception above leaves it false, and the next Find tries again.
  t.loaded = true;
}

}  // namespace

const GradientPreset* GradientPresets::Find(std::string_view name) {
  if (!Table().loaded) Load();
  for (const auto& p : Table().presets)
    if (p->name == name) return p.get();
  return nullptr;
}

}  // namespace tw
