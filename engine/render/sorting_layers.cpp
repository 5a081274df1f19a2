// Sorting layers read once from the settings file.
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/fields.h"

namespace tw {

namespace {

// Reads the layer names from the settings file on first use and answers lookups from that one
// shared list. Get loads when the state is not marked loaded, and the content cache listener puts
// the state back to unloaded, so the next lookup reads the file again.
constexpr const char* SettingsPath = "Settings/sorting_layers";

struct State {
  bool loaded = false;
  std::vector<std::string> names;
};

State& Raw() {
  static State state;
  static bool listening = false;
  if (!listening) {
    // Set before registering, so that the listener's own call to Raw does not register another
    // one.
    listening = true;
    Content::AddCacheListener([] { Raw() = State{}; });
  }
  return state;
}

State& Get() {
  State& s = Raw();
  if (!s.loaded) SortingLayers::Load();
  return s;
}

}  // namespace

void SortingLayers::Load() {
  std::vector<std::string> names;
  if (Content::Exists(SettingsPath)) {
    const nlohmann::json& json = Content::Json(SettingsPath);
    const std::string file = Content::FileOf(SettingsPath);  // Fields keeps a view of the name
    Fields f(&json, file);
    if (!f.IsList("layers")) f.Fail("layers", "expected a list of layer names, back to front");
    f.Read("layers", names);
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i].empty()) f.Fail("layers", "a layer needs a name");
      if (std::find(names.begin(), names.begin() + static_cast<long>(i), names[i]) !=
          names.begin() + static_cast<long>(i))
        f.Fail("layers", "layer '" + names[i] + "' is named twice");
    }
  }
  if (names.empty()) names.push_back("Default");
  // Stored only after the checks have passed, so a malformed file leaves the earlier state in
  // place. Raw is used because Get would call Load again.
  State& s = Raw();
  s.names = std::move(names);
  s.loaded = true;
}

int SortingLayers::IndexOf(std::string_view name) {
  const auto& names = Get().names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

int SortingLayers::DefaultIndex() {
  int i = IndexOf("Default");
  return i < 0 ? 0 : i;
}

const std::vector<std::string>& SortingLayers::Names() { return Get().names; }

}  // namespace tw
