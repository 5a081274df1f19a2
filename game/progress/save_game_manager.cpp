// The save-file service: where the file lives and how FullSave gathers the profile.
#include "game/progress/save_game_manager.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "game/audio/sound_manager.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"

namespace tidewell {
namespace {

// Works out the data folder, keeps one TagStore for it and gathers the profile into a single
// commit. The file operations all go through Store(), which compares where the folder comes from
// now with what was recorded for the current store, and makes a new one only when the folder
// itself differs. FullSave has the profile and the sound service load first, then writes their
// values tag by tag and records the outcome. The configured folder is static, so it can be set
// before an instance exists.
std::optional<std::filesystem::path>& ConfiguredFolder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

}  // namespace

void SaveGameManager::SetDataFolder(std::filesystem::path folder) { ConfiguredFolder() = std::move(folder); }

std::filesystem::path SaveGameManager::DataFolder() {
  if (ConfiguredFolder()) return *ConfiguredFolder();
  // Only an absolute path is accepted here; an empty or relative value falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "tidewell";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "tidewell";
  }
  return "tidewell";
}

SaveGameManager::SaveGameManager() {
  // Made now rather than at the first save.
  (void)SavedIdentifier(FileVersionTag);
}
SaveGameManager::~SaveGameManager() = default;

std::string SaveGameManager::Identifier(std::string_view tag) { return tw::TagIdentifier(Filename, tag); }

const std::string& SaveGameManager::SavedIdentifier(std::string_view tag) {
  static const std::array<std::string_view, 13> tags{
      FileVersionTag,  HighScoreLevelTag, HighScorePointTag,  EssenceTag,   HeroinesTag,
      ShortcutsTag,    CurrentHeroineTag, MissionStandardTag, RatedGameTag, LikedOnFacebookTag,
      LastGiftTimeTag, MuteTag,           GoogleLoginTag};
  // Built once, in the order of `tags`, so that ids[i] belongs to tags[i] in the lookup below.
  static const std::array<std::string, 13> ids = [] {
    std::array<std::string, 13> made;
    for (size_t i = 0; i < tags.size(); ++i) made[i] = Identifier(tags[i]);
    return made;
  }();
  for (size_t i = 0; i < tags.size(); ++i)
    if (tags[i] == tag) return ids[i];
  // The next unlisted tag on the same thread overwrites this string, so a returned reference to it
  // must not be kept across calls.
  static thread_local std::string other;  // not one of FullSave's tags
  other = Identifier(tag);
  return other;
}

tw::TagStore& SaveGameManager::Store() {
  // Compared without building the folder's path: a save must not allocate for it.
  const auto env = [](const char* name) -> std::optional<std::string_view> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string_view>(value) : std::nullopt;
  };
  const std::optional<std::filesystem::path>& set = ConfiguredFolder();
  bool same = store_ != nullptr;
  if (same && set) {
    same = storeFromSetFolder_ && store_->Folder() == *set;
  } else if (same) {
    // An environment-based store is reused only while both variables read as they did when
    // recorded; unset and empty count as different.
    same = !storeFromSetFolder_ && env("XDG_DATA_HOME") == storeXdg_ && env("HOME") == storeHome_;
  }
  if (!same) {
    std::filesystem::path folder = DataFolder();
    // A changed source can still name the same folder: with HOME at /home/a, setting XDG_DATA_HOME
    // to /home/a/.local/share changes nothing. The store and its buffers are then kept, and only
    // the record below is renewed.
    if (!store_ || store_->Folder() != folder) store_ = std::make_unique<tw::TagStore>(std::move(folder));
    storeFromSetFolder_ = set.has_value();
    const auto copy = [](std::optional<std::string_view> v) {
      return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
    };
    storeXdg_ = copy(env("XDG_DATA_HOME"));
    storeHome_ = copy(env("HOME"));
  }
  return *store_;
}

tw::SaveStatus SaveGameManager::FullSave() {
  GameManager* profile = GameManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  // Leaves before `lastSave_` and the counters are touched, so a skipped save shows up in none of
  // them.
  if (profile == nullptr || sound == nullptr) return {};
  // A save asked for before the profile's first frame must not write its blank values.
  profile->LoadOnce();
  sound->LoadOnce();

  // The identifiers, the writer's tags and the store's buffers are all kept: a save allocates nothing.
  tw::TagWriter writer = Store().OpenWriter(Filename);
  writer.Write(SavedIdentifier(FileVersionTag), FileVersion);
  writer.Write(SavedIdentifier(HighScoreLevelTag), profile->HighScoreLevel());
  writer.Write(SavedIdentifier(HighScorePointTag), profile->HighScorePoint());
  writer.Write(SavedIdentifier(EssenceTag), profile->Essence());
  writer.Write(SavedIdentifier(HeroinesTag), profile->Heroines());
  writer.Write(SavedIdentifier(ShortcutsTag), profile->Shortcuts());
  writer.Write(SavedIdentifier(CurrentHeroineTag), profile->CurrentHeroine());
  // Without the mission service the tag is not written, so the stored progress stays.
  if (const MissionManager* missions = MissionManager::Instance()) {
    // Fills a member map rather than a local one, so its storage can serve the next save too.
    missions->FillMissionPackStandardSave(missionSave_);
    writer.Write(SavedIdentifier(MissionStandardTag), missionSave_);
  }
  writer.Write(SavedIdentifier(RatedGameTag), profile->RatedGame());
  writer.Write(SavedIdentifier(LikedOnFacebookTag), profile->LikedOnFacebook());
  writer.Write(SavedIdentifier(LastGiftTimeTag), profile->LastGiftTime());
  writer.Write(SavedIdentifier(MuteTag), sound->Muted());
  writer.Write(SavedIdentifier(GoogleLoginTag), profile->GooglePlayLoginStatus());
  lastSave_ = writer.Commit();
  ++saves_;
  if (!lastSave_.Ok()) ++failedSaves_;
  return lastSave_;
}

tw::SaveStatus SaveGameManager::DeleteSave() { return Store().DeleteFile(Filename); }

bool SaveGameManager::SaveGameExists() { return Store().FileExists(Filename); }

tw::FileLoadReport SaveGameManager::LoadReport() { return Store().LoadReport(Filename); }

}  // namespace tidewell
