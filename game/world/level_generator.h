// Maps each level number to its template names and picks one when the world builds that level.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace tw {
class Prefab;
}

namespace tidewell {

class LevelGenerator : public tw::Component {
 public:
  /// The template names of one level (and, after set-up, their loaded templates in the same order).
  struct Levels {
    std::vector<std::string> LevelNames;
    std::vector<const tw::Prefab*> templates;  // nullptr where a template failed to load
  };

  /// True for 0 to 99 when the level has an entry.
  bool HasLevels(int levelNr) const;
  /// A template for `levelNr`, picked with equal chance among its names; nullptr when the level
  /// has none or the picked template failed to load. Copies carry a `Level` at their root.
  const tw::Prefab* GetLevel(int levelNr) const;
  /// The "Level_Empty" template (after a shortcut); nullptr when it failed to load.
  const tw::Prefab* GetEmptyLevel() const;

  /// Loaded templates by name (nullptr for one that failed to load).
  const std::map<std::string, const tw::Prefab*>& LoadedLevels() const { return levels; }
  /// The entry of a level 0 to 99, or nullptr.
  const Levels* Range(int levelNr) const;

  /// The most copies of `tmpl` alive at once when `window` consecutive levels are alive: the most
  /// levels naming it among any `window` consecutive level numbers (0 when none names it).
  int CopiesAtOnce(const tw::Prefab& tmpl, int window) const;

  /// Builds the tables from the level table and loads every template; also run by OnCreate.
  void Setup();
  /// The same from another table (tests); replaces what was set up before.
  void SetupFrom(const std::map<int, std::vector<std::string>>& table);
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  std::map<std::string, const tw::Prefab*> levels;
  std::vector<std::unique_ptr<Levels>> entries;  // one per key of the raw table
  std::array<const Levels*, 100> ranges{};
  bool setUp = false;
};

}  // namespace tidewell
