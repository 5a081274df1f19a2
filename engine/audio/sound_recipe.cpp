// Recipe parsing into a clip of known length; the rendering is the synthesiser's.
#include "engine/audio/sound_recipe.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/content/content_error.h"

namespace tw {

std::unique_ptr<AudioClip> MakeClipFromRecipe(const std::string& name, const nlohmann::json& recipe,
                                              std::string_view file) {
  if (!recipe.is_object()) throw ContentError(std::string(file), "", "a sound recipe must be an object");
  int rate = recipe.value("rate", 48000);
  double seconds = recipe.value("seconds", 1.0);
  if (recipe.contains("tempo")) seconds = recipe.value("bars", 1) * 4 * 60.0 / recipe.value("tempo", 120.0);
  int64_t frames = static_cast<int64_t>(std::llround(seconds * rate));
  return std::make_unique<AudioClip>(name, rate, 1, frames,
                                     [frames] { return std::vector<int16_t>(frames); });
}

}  // namespace tw
