// Gradient preset names read from content.
#include "game/ui/ui_text_buffer.h"

#include <string>

#include "engine/content/fields.h"
#include "engine/ui/color_gradient.h"

namespace tidewell {

// Turns a content field into a preset pointer with three outcomes: an absent key keeps the
// caller's value, an empty name clears it, and any other name is looked up.
void ReadGradientPreset(const tw::Fields& fields, std::string_view key, const tw::GradientPreset*& out) {
  if (!fields.Has(key)) return;
  std::string name;
  fields.Read(key, name);
  if (name.empty()) {
    out = nullptr;
    return;
  }
  out = tw::GradientPresets::Find(name);
  if (!out) fields.Fail(key, "no gradient preset '" + name + "' in content/UI/gradients.json");
}

}  // namespace tidewell
