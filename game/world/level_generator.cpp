// LevelGenerator: loads the templates the level table names and picks one per level.
#include "game/world/level_generator.h"

#include <algorithm>

#include "game/world/level_sweep.h"

#include "engine/content/content_error.h"
#include "engine/content/prefab.h"
#include "engine/core/random.h"
#include "game/world/level_table.h"

namespace tidewell {

namespace {
// A template that cannot be loaded is kept as none; the world simply tries again next frame.
const tw::Prefab* TryLoad(const std::string& name) {
  const std::string path = std::string(LevelResourceFolder) + name;
  try {
    if (!tw::Prefab::Exists(path)) return nullptr;
    return &tw::Prefab::Get(path);
  } catch (const tw::ContentError&) {
    return nullptr;
  }
}
}  // namespace

void LevelGenerator::OnCreate() { Setup(); }

void LevelGenerator::Setup() {
  if (setUp) return;
  SetupFrom(LevelTable());
}

void LevelGenerator::SetupFrom(const std::map<int, std::vector<std::string>>& table) {
  setUp = true;
  levels.clear();
  for (const auto& [level, names] : table)
    for (const auto& name : names)
      if (!levels.count(name)) levels[name] = TryLoad(name);
  levels[EmptyLevelName] = TryLoad(EmptyLevelName);

  // Each key's entry covers the levels up to the next key (or 100), so a table with gaps still
  // gives every level in between a template.
  ranges.fill(nullptr);
  entries.clear();
  for (auto it = table.begin(); it != table.end(); ++it) {
    auto entry = std::make_unique<Levels>();
    entry->LevelNames = it->second;
    for (const auto& name : entry->LevelNames) entry->templates.push_back(levels[name]);
    auto next = std::next(it);
    const int e = next == table.end() ? 100 : next->first;
    for (int i = std::max(it->first, 0); i < e && i < 100; ++i) ranges[static_cast<size_t>(i)] = entry.get();
    entries.push_back(std::move(entry));
  }
}

bool LevelGenerator::HasLevels(int levelNr) const {
  return levelNr >= 0 && levelNr < 100 && ranges[static_cast<size_t>(levelNr)] != nullptr;
}

const LevelGenerator::Levels* LevelGenerator::Range(int levelNr) const {
  return HasLevels(levelNr) ? ranges[static_cast<size_t>(levelNr)] : nullptr;
}

const tw::Prefab* LevelGenerator::GetLevel(int levelNr) const {
  if (const LevelSweep* sweep = CurrentLevelSweep(); sweep && sweep->level && HasLevels(levelNr))
    return sweep->level;
  const Levels* entry = Range(levelNr);
  if (!entry || entry->templates.empty()) return nullptr;
  const int count = static_cast<int>(entry->templates.size());
  return entry->templates[static_cast<size_t>(tw::Random::Range(0, count))];
}

int LevelGenerator::CopiesAtOnce(const tw::Prefab& tmpl, int window) const {
  const auto names = [&](int nr) {
    const Levels* entry = Range(nr);
    return entry &&
           std::find(entry->templates.begin(), entry->templates.end(), &tmpl) != entry->templates.end();
  };
  int most = 0;
  for (int first = 0; first < 100; ++first) {
    int n = 0;
    for (int nr = first; nr < first + window && nr < 100; ++nr) n += names(nr);
    most = std::max(most, n);
  }
  return most;
}

const tw::Prefab* LevelGenerator::GetEmptyLevel() const {
  auto it = levels.find(EmptyLevelName);
  return it == levels.end() ? nullptr : it->second;
}

}  // namespace tidewell
