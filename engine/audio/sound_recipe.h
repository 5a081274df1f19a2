// Sound recipes: the content that clips are rendered from. A recipe is either an effect (voices at
// given times) or a piece of music (instruments playing patterns at a tempo); both pass through
// the recipe's effects (filter, delay, reverb) and are normalised to the recipe's peak.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tw {

class AudioClip;

/// Reads `recipe` (the file `file`, for error messages) into a clip whose samples are rendered on
/// demand. The clip's length is fixed now: for music, bars x beats x 60 / tempo; for effects, the
/// recipe's "seconds". Throws ContentError naming the file and the field.
std::unique_ptr<AudioClip> MakeClipFromRecipe(const std::string& name, const nlohmann::json& recipe,
                                              std::string_view file);

}  // namespace tw
