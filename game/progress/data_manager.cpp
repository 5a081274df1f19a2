// Loads the heroine records of the catalogue once, when the service is made.
#include "game/progress/data_manager.h"

#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/content/read_check.h"
#include "game/progress/game_manager.h"

namespace tidewell {

void DataManager::OnServiceCreate() {
  std::map<std::string, std::string, std::less<>> sources;  // id to the file that gave it
  for (const std::string& path : tw::Content::List("Heroines")) {
    const nlohmann::json& json = tw::Content::Json(path);
    // Figures may share the folder; a record is the file that names an id. A malformed record
    // throws the content error naming its file and field (an empty id too).
    if (!json.is_object() || !json.contains("id")) continue;
    HeroineData data;
    tw::ReadWholeFile(json, tw::Content::FileOf(path), [&](const tw::Fields& f) { data.ReadFields(f); });
    // Two records of one id would silently hide one heroine and share her register entry.
    auto [it, fresh] = sources.try_emplace(data.Id(), path);
    if (!fresh)
      throw tw::ContentError(tw::Content::FileOf(path), "id",
                             "heroine id \"" + data.Id() + "\" is already used by " + it->second);
    AddHeroine(std::move(data));
  }
  if (tw::Content::Exists(ShortcutData::ContentPath)) {
    const std::string path(ShortcutData::ContentPath);
    tw::ReadWholeFile(tw::Content::Json(path), tw::Content::FileOf(path),
                      [&](const tw::Fields& f) { shortcutData.ReadFields(f); });
    // Prices come from the catalogue of whichever catalogue service is current.
    GameManager::SetShortcutPriceLookup([](const std::string& id) -> std::optional<std::int32_t> {
      const DataManager* data = DataManager::Instance();
      const ShortcutInfo* info = data ? data->ShortcutData().GetInfo(id) : nullptr;
      if (!info) return std::nullopt;
      return info->Price();
    });
  }
}

const HeroineData* DataManager::GetHeroine(std::string_view id) const {
  auto it = heroineDatas.find(id);
  return it == heroineDatas.end() ? nullptr : &it->second;
}

void DataManager::AddHeroine(HeroineData data) {
  std::string id = data.Id();
  heroineDatas.insert_or_assign(std::move(id), std::move(data));
}

}  // namespace tidewell
