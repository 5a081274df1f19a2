// The gift's content: a fixed set of slot pictures dressed at random each time the gift is shown
// (essence of value 1 or 3 in the standard slots, 3 or 9 in the rare ones, sometimes a heroine egg).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tw {
class SpriteRenderer;
}

namespace tidewell {

class Egg;

/// Scene contract: direct children are slots, each with a SpriteRenderer; those whose names start
/// with "SpriteEgg" are the rare slots and hold as their first child an object with an `Egg`
/// display ("Core" and "Shell" renderers). Found when created.
class BonusContent final : public tw::Component {
 public:
  enum class BonusValue { One = 0, Three = 1, Nine = 2, Egg = 3 };

  /// Chance of a heroine egg in a video gift.
  static constexpr float EggChance = 0.2f;

  /// Dresses the slots; a heroine egg is possible only when `video`.
  void OnShow(bool video);
  /// Every standard slot, then every rare slot, at its world position: a slot whose picture is
  /// switched off is Egg, one showing essence3 Three, essence9 Nine, any other One.
  std::vector<std::pair<tw::Vec3, BonusValue>> GetValues();
  /// The heroine in this gift; empty if none.
  const std::string& HeroineId() const { return heroineId; }
  /// The catalogue's ids that may be given (all but the extra heroine); computed on first use.
  const std::vector<std::string>& GiveableHeroines();
  const std::vector<std::string>& NonGiveableHeroines() {
    FindSlots();
    return nonGiveableHeroines;
  }

  /// Fields: "essence1", "essence3", "essence9" (sprite names).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  struct Slot {
    tw::SpriteRenderer* picture = nullptr;
    tidewell::Egg* egg = nullptr;  // rare slots only
  };

  void FindSlots();

  bool slotsFound = false;
  std::string essence1 = "essence_1", essence3 = "essence_3", essence9 = "essence_9";
  std::vector<Slot> stdContent;
  std::vector<Slot> rareContent;
  std::vector<std::string> nonGiveableHeroines;
  std::optional<std::vector<std::string>> giveableHeroines;
  std::vector<const std::string*> candidates;  // OnShow's, with room for every giveable heroine
  std::string heroineId;
};

}  // namespace tidewell
