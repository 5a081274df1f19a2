// The level display of the in-game screen: the world's picture and the level within the world in
// the first loop, a running level count in later loops, coloured by the world.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/component.h"

namespace tw {
class RichText;
struct GradientPreset;
}  // namespace tw

namespace tidewell {

class IngameLevel : public tw::Component {
 public:
  /// Shows `level` of the loop `newgameplus` (0: the first loop). A level below 0 in the first
  /// loop empties the text; the first loop shows "<sprite=E>-n" with the world's picture E and the
  /// level n (1 to 20) within the world; later loops show "= " and the level counted on from the
  /// end of the first loop ("= " alone at the first surface). The world's gradient colours it.
  void SetLevel(int level, int newgameplus);
  /// Empties the text (the level before play).
  void Reset() { SetLevel(-2, 0); }

  /// The gradient shown for world `w` (0 to 5); nullptr when none is set.
  const tw::GradientPreset* WorldGradient(int w) const;
  /// The icon-sheet picture of world `w` (1 to 5).
  int WorldEmoji(int w) const;

  /// Fields: "world1Gradient" to "world4Gradient", names of gradient presets (content/UI/gradients).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnStart() override { Reset(); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void Show(std::string_view s);

  const tw::GradientPreset* world1Gradient = nullptr;
  const tw::GradientPreset* world2Gradient = nullptr;
  const tw::GradientPreset* world3Gradient = nullptr;
  const tw::GradientPreset* world4Gradient = nullptr;
  tw::RichText* text = nullptr;
  // Indexed by world number; index 0 is no world.
  std::array<int, 6> worldEmojis{};
  // World 5 deliberately repeats world 1's colours, and so does index 0.
  std::array<const tw::GradientPreset*, 6> worldGradients{};
};

}  // namespace tidewell
