// The persistent player profile: records, essence, the heroine and shortcut registers, offers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/service.h"
#include "engine/save/date_time.h"
#include "engine/save/tag_store.h"

namespace tidewell {

/// The saved sign-in status of the game service.
enum class GooglePlayLoginStatus : std::int32_t {
  NeverTried = 0,
  Failed = 1,
  Success = 2,
};

}  // namespace tidewell

template <>
struct tw::SavedEnumRange<tidewell::GooglePlayLoginStatus> {
  static constexpr auto first = tidewell::GooglePlayLoginStatus::NeverTried;
  static constexpr auto last = tidewell::GooglePlayLoginStatus::Success;
};

namespace tidewell {

/// Single instance, kept across scene loads. Loads everything from the save file on its first
/// frame (or earlier, when a save is asked for before that frame, so that a save never writes a
/// blank profile over the stored one). Saves after the changes that must not be lost.
class GameManager final : public tw::Service<GameManager> {
 public:
  using Register = std::map<std::string, std::int32_t>;
  using HeroineChangedHandler = std::function<void()>;
  using HeroineUnlockedHandler = std::function<void(const std::string& heroineId)>;
  /// The essence needed to open a shortcut; none for an id the catalogue does not know.
  using ShortcutPriceLookup = std::function<std::optional<std::int32_t>(const std::string& id)>;

  /// The heroine every profile owns opened and wears by default.
  static constexpr std::string_view StarterHeroineId = "World1_Starter";
  /// A register value at or above this means opened.
  static constexpr std::int32_t OpenedValue = 9999999;

  /// The extra heroine every profile owns opened: "extraHeroineId" of the content's settings.json;
  /// none when the settings cannot be read (the profile then gets it at a later start).
  static std::optional<std::string> ExtraHeroineId();

  /// The last gift time of a new profile: 2017-01-01T00:00:00, neither UTC nor local.
  static tw::DateTime DefaultLastGiftTime();

  /// How shortcut prices are found (the shortcut catalogue). Until one is set, a collected
  /// shortcut counts as in opening while it is not opened.
  static void SetShortcutPriceLookup(ShortcutPriceLookup lookup);

  // Properties.
  std::int32_t HighScoreLevel() const { return highScoreLevel_; }
  std::int32_t HighScorePoint() const { return highScorePoint_; }
  const Register& Heroines() const { return heroines_; }
  const std::string& CurrentHeroine() const { return currentHeroine_; }
  const Register& Shortcuts() const { return shortcuts_; }
  std::int32_t Essence() const { return essence_; }
  tidewell::GooglePlayLoginStatus GooglePlayLoginStatus() const { return googlePlayLoginStatus_; }
  void SetGooglePlayLoginStatus(tidewell::GooglePlayLoginStatus status) { googlePlayLoginStatus_ = status; }
  bool LikedOnFacebook() const { return likedOnFacebook_; }
  bool RatedGame() const { return ratedGame_; }
  const tw::DateTime& LastGiftTime() const { return lastGiftTime_; }
  /// Essence paid out per completed mission: 50.
  std::int32_t EssencePrMission() const { return 50; }
  /// Best level record from which the rating offer may be shown: 25.
  std::int32_t HighScoreToRate() const { return 25; }
  /// Best level record from which the social-page offer may be shown: 20.
  std::int32_t HighScoreToFacebook() const { return 20; }

  /// Raised after the worn heroine changed.
  tw::Event<> On_HeroineChanged;
  /// Raised with the heroine's id when a heroine is opened.
  tw::Event<const std::string&> On_HeroineUnlocked;
  /// Raised when a run beats the best points.
  tw::Event<> OnNewHighscorePoints;

  /// Records a finished run; saves only when the best level or the best points improved.
  void RegisterScore(int level, int newgameplus, int points);
  /// Adds `amount` (negative to pay) to the balance. No save.
  void AddToEssence(int amount);

  bool IsHeroineEggCollected(const std::string& heroineId) const;
  /// Adds the heroine with 0 paid if it has no entry yet. No save.
  void RegisterHeroineCollected(const std::string& heroineId);
  /// Essence paid into the heroine; 0 without an entry, 9999999 when opened.
  std::int32_t PaidForHeroine(const std::string& heroineId) const;
  /// Adds to the paid value of an existing entry. No save (the caller saves).
  void RegisterPaymentForHeroine(const std::string& id, int amount);
  /// Opens a collected, not yet opened heroine, raises On_HeroineUnlocked and saves.
  void RegisterHeroineOpened(const std::string& id);
  /// Wears the heroine, saves, then raises On_HeroineChanged.
  void RegisterHeroineUsed(const std::string& heroineId);

  bool IsShortcutCollected(const std::string& shortcutId) const;
  /// Whether a collected shortcut is paid below its price.
  bool OpeningAnyShortcut() const;
  /// The first shortcut in the register paid below its price; none if there is none.
  std::optional<std::string> ShortcutInOpening() const;
  /// Adds the shortcut with 0 paid if it has no entry yet. No save.
  void RegisterShortcutCollected(const std::string& shortcutId);
  std::int32_t PaidForShortcut(const std::string& shortcutId) const;
  void RegisterPaymentForShortcut(const std::string& id, int amount);
  /// Marks a collected shortcut opened and saves (again on each call).
  void RegisterShortcutOpened(const std::string& id);

  void RegisterRateGamePressed();
  void RegisterFacebookPressed();
  /// Stamps the current network time (UTC) as the last gift and saves; nothing without one.
  void RegisterGiftGiven();

  bool CanRate() const;
  bool CanLikeOnFacebook() const;
  /// Missions are shown from best level record 6.
  bool ShowMissions() const;

  /// Loads the profile from the save file if that has not happened yet.
  void LoadOnce();
  bool IsLoaded() const { return loaded_; }
  /// The tags whose loaded values lay outside what the game can produce (a negative balance or
  /// record, a register value below 0 or above the opened marker) and were clamped into range.
  const std::vector<std::string>& ClampedOnLoad() const { return clampedOnLoad_; }

  void OnStart() override { LoadOnce(); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  bool IsShortcutInOpening(const std::string& id, std::int32_t paid) const;

  std::int32_t highScoreLevel_ = 0;
  std::int32_t highScorePoint_ = 0;
  Register heroines_;
  std::string currentHeroine_{StarterHeroineId};
  Register shortcuts_;
  std::int32_t essence_ = 0;
  tidewell::GooglePlayLoginStatus googlePlayLoginStatus_ = tidewell::GooglePlayLoginStatus::NeverTried;
  bool likedOnFacebook_ = false;
  bool ratedGame_ = false;
  tw::DateTime lastGiftTime_ = DefaultLastGiftTime();
  bool loaded_ = false;
  std::vector<std::string> clampedOnLoad_;
};

}  // namespace tidewell
