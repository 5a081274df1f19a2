// The catalogue service: heroine records by id and the shortcut catalogue.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/service.h"
#include "game/player/heroine_data.h"
#include "game/progress/shortcut_data.h"

namespace tidewell {

/// Single instance, kept across scene loads. Loads every heroine record under "Heroines/" when
/// created; a malformed record fails loudly, naming its file and field.
class DataManager final : public tw::Service<DataManager> {
 public:
  const std::map<std::string, HeroineData, std::less<>>& HeroineDatas() const { return heroineDatas; }
  bool IsHeroine(std::string_view id) const { return heroineDatas.find(id) != heroineDatas.end(); }
  /// The record for `id`, nullptr when the catalogue has none.
  const HeroineData* GetHeroine(std::string_view id) const;
  /// Adds or replaces a record (the loader, and tests).
  void AddHeroine(HeroineData data);

  const tidewell::ShortcutData& ShortcutData() const { return shortcutData; }

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  void OnServiceCreate() override;

 private:
  std::map<std::string, HeroineData, std::less<>> heroineDatas;
  tidewell::ShortcutData shortcutData;
};

}  // namespace tidewell
