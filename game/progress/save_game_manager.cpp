// The save-file service: where the file lives and how FullSave gathers the profile.
#include "game/progress/save_game_manager.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "game/audio/sound_manager.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"

namespace tidewell {
namespace {

std::optional<std::filesystem::path>& ConfiguredFolder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

}  // namespace

void SaveGameManager::SetDataFolder(std::filesystem::path folder) { ConfiguredFolder() = std::move(folder); }

std::filesystem::path SaveGameManager::DataFolder() {
  if (ConfiguredFolder()) return *ConfiguredFolder();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "tidewell";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "tidewell";
  }
  return "tidewell";
}

SaveGameManager::SaveGameManager() = default;
SaveGameManager::~SaveGameManager() = default;

std::string SaveGameManager::Identifier(std::string_view tag) { return tw::TagIdentifier(Filename, tag); }

tw::TagStore& SaveGameManager::Store() {
  std::filesystem::path folder = DataFolder();
  if (!store_ || store_->Folder() != folder) store_ = std::make_unique<tw::TagStore>(std::move(folder));
  return *store_;
}

tw::SaveStatus SaveGameManager::FullSave() {
  GameManager* profile = GameManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  if (profile == nullptr || sound == nullptr) return {};
  // A save asked for before the profile's first frame must not write its blank values.
  profile->LoadOnce();
  sound->LoadOnce();

  tw::TagWriter writer = Store().OpenWriter(Filename);
  writer.Write(Identifier(FileVersionTag), FileVersion);
  writer.Write(Identifier(HighScoreLevelTag), profile->HighScoreLevel());
  writer.Write(Identifier(HighScorePointTag), profile->HighScorePoint());
  writer.Write(Identifier(EssenceTag), profile->Essence());
  writer.Write(Identifier(HeroinesTag), profile->Heroines());
  writer.Write(Identifier(ShortcutsTag), profile->Shortcuts());
  writer.Write(Identifier(CurrentHeroineTag), profile->CurrentHeroine());
  // Without the mission service the tag is not written, so the stored progress stays.
  if (const MissionManager* missions = MissionManager::Instance()) {
    writer.Write(Identifier(MissionStandardTag), missions->GetMissionPackStandardSave());
  }
  writer.Write(Identifier(RatedGameTag), profile->RatedGame());
  writer.Write(Identifier(LikedOnFacebookTag), profile->LikedOnFacebook());
  writer.Write(Identifier(LastGiftTimeTag), profile->LastGiftTime());
  writer.Write(Identifier(MuteTag), sound->Muted());
  writer.Write(Identifier(GoogleLoginTag), profile->GooglePlayLoginStatus());
  lastSave_ = writer.Commit();
  ++saves_;
  if (!lastSave_.Ok()) ++failedSaves_;
  return lastSave_;
}

tw::SaveStatus SaveGameManager::DeleteSave() { return Store().DeleteFile(Filename); }

bool SaveGameManager::SaveGameExists() { return Store().FileExists(Filename); }

tw::FileLoadReport SaveGameManager::LoadReport() { return Store().LoadReport(Filename); }

}  // namespace tidewell
