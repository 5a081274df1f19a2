// The save-file service: typed loads with defaults, and FullSave of the whole profile in one commit.
//
// Every persistent value lives under a tag of the file "tidewell.sav" in the data folder. Loads
// never fail: a missing or unreadable tag gives the caller's default. FullSave writes all thirteen
// tags at once and returns how it went; a failed save leaves the previous file as it was and the
// game goes on. Damaged files are set aside and replaced by their backup (see engine/save).
// In the file, "lastgift" is a date-time stored as its reading in text plus its kind
// ({"time": "2017-01-01T00:00:00.000000", "kind": "unspecified"}), and "google_login" is an
// enumeration stored as its number (0 NeverTried, 1 Failed, 2 Success; any other number loads
// as the default).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/service.h"
#include "engine/save/tag_store.h"
#include "game/progress/load_result.h"

namespace tidewell {

/// Single instance, kept across scene loads. Holds no copy of the profile: FullSave gathers the
/// values from `GameManager`, `MissionManager` and `SoundManager` at the moment it runs.
class SaveGameManager final : public tw::Service<SaveGameManager> {
 public:
  static constexpr std::string_view Filename = "tidewell.sav";
  static constexpr std::string_view FileVersion = "1.0.0";

  // The tags in the order FullSave writes them.
  static constexpr std::string_view FileVersionTag = "version";
  static constexpr std::string_view HighScoreLevelTag = "high_score_level";
  static constexpr std::string_view HighScorePointTag = "high_score_points";
  static constexpr std::string_view EssenceTag = "essence";
  static constexpr std::string_view HeroinesTag = "heroines";
  static constexpr std::string_view ShortcutsTag = "shortcuts";
  static constexpr std::string_view CurrentHeroineTag = "current_heroine";
  static constexpr std::string_view MissionStandardTag = "missions_standard";
  static constexpr std::string_view RatedGameTag = "rated";
  static constexpr std::string_view LikedOnFacebookTag = "facebooked";
  static constexpr std::string_view LastGiftTimeTag = "lastgift";
  static constexpr std::string_view MuteTag = "mute";
  static constexpr std::string_view GoogleLoginTag = "google_login";

  /// The folder that holds "tidewell.sav"; the app sets it at start-up (its data-dir option, or
  /// the user's data folder). Takes effect at once, also for a running instance.
  static void SetDataFolder(std::filesystem::path folder);
  /// The folder set by SetDataFolder; until then "$XDG_DATA_HOME/tidewell", falling back to
  /// "$HOME/.local/share/tidewell", then "./tidewell".
  static std::filesystem::path DataFolder();

  SaveGameManager();
  ~SaveGameManager() override;

  /// Writes every tag from the profile, the standard mission pack and the sound flag in one
  /// commit. Writes nothing (and answers success) while the profile or the sound service does not
  /// exist. Without a mission manager the stored mission progress is kept as it is.
  tw::SaveStatus FullSave();
  /// The outcome of the latest FullSave that wrote; success before the first.
  const tw::SaveStatus& LastSaveStatus() const { return lastSave_; }
  /// How many FullSave calls that wrote have failed since start-up (the screen's notice watches it).
  int FailedSaves() const { return failedSaves_; }
  /// How many FullSave calls wrote (or tried to) since start-up.
  int Saves() const { return saves_; }

  /// Deletes "tidewell.sav" and its backup (service operation; nothing in the game calls it).
  tw::SaveStatus DeleteSave();
  /// Whether "tidewell.sav" exists.
  bool SaveGameExists();
  /// What the first load found: a damaged file set aside, the backup used.
  tw::FileLoadReport LoadReport();

  /// The stored value under `tag`, or `def` when it is missing or cannot be read as T. T is a
  /// 32-bit integer, bool, std::string, tw::DateTime or an enum with a tw::SavedEnumRange.
  template <class T>
  T LoadOrDefault(std::string_view tag, T def) {
    LoadResult<T> result = SafeLoad<T>(tag);
    return result.success ? std::move(result.value) : std::move(def);
  }
  std::string LoadOrDefault(std::string_view tag, const char* def) {
    return LoadOrDefault<std::string>(tag, std::string(def));
  }
  /// The stored list under `tag`, or an empty one.
  template <class T>
  std::vector<T> LoadOrDefaultList(std::string_view tag) {
    return SafeLoadList<T>(tag).value;
  }
  /// The stored dictionary under `tag`, or an empty one. Keys are strings.
  template <class K, class V>
  std::map<K, V> LoadOrDefaultDictionary(std::string_view tag) {
    return SafeLoadDictionary<K, V>(tag).value;
  }

  /// "tidewell.sav?tag=" + tag.
  static std::string Identifier(std::string_view tag);

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  template <class T>
  LoadResult<T> SafeLoad(std::string_view tag) {
    return Wrap(Store().Read<T>(Identifier(tag)));
  }
  template <class T>
  LoadResult<std::vector<T>> SafeLoadList(std::string_view tag) {
    return Wrap(Store().Read<std::vector<T>>(Identifier(tag)));
  }
  template <class K, class V>
  LoadResult<std::map<K, V>> SafeLoadDictionary(std::string_view tag) {
    static_assert(std::is_same_v<K, std::string>, "save-file dictionaries have string keys");
    return Wrap(Store().Read<std::map<K, V>>(Identifier(tag)));
  }
  template <class T>
  static LoadResult<T> Wrap(std::optional<T> loaded) {
    if (!loaded) return {};
    return LoadResult<T>{std::move(*loaded), true};
  }

  // The store of the current data folder (made again when the folder changed).
  tw::TagStore& Store();

  /// The identifier of one of the tags FullSave writes, made once.
  static const std::string& SavedIdentifier(std::string_view tag);

  std::unique_ptr<tw::TagStore> store_;
  // What the store's folder came from, so that the folder is worked out again only when it changes.
  bool storeFromSetFolder_ = false;
  std::optional<std::string> storeXdg_, storeHome_;
  std::map<std::string, std::int32_t> missionSave_;  // FullSave's record of the standard pack, reused
  tw::SaveStatus lastSave_;
  int failedSaves_ = 0;
  int saves_ = 0;
};

}  // namespace tidewell
