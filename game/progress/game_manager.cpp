// The player profile: loading with defaults, the register rules, records and offers.
#include "game/progress/game_manager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/content/content.h"
#include "engine/platform/analytics.h"
#include "game/progress/save_game_manager.h"
#include "game/services/network_time_manager.h"
#include "game/world/world_manager.h"

namespace tidewell {
namespace {

// Holds the player's progress in memory, fills it once from the save file and writes it back after
// the changes worth keeping. The Register methods call LoadOnce first, so a change lands on stored
// values and not on defaults; the const queries read whatever is in memory. A register maps an id
// to the amount paid: absent means not collected, 0 collected, OpenedValue opened. The price
// lookup is shared by the whole program in a function-local static, usable before a manager
// exists.
GameManager::ShortcutPriceLookup& PriceLookup() {
  static GameManager::ShortcutPriceLookup lookup;
  return lookup;
}

// The balance and the registers never wrap around, however large the amounts.
std::int32_t SaturatingAdd(std::int32_t value, int amount) {
  // Summed in 64 bits, where two 32-bit values cannot overflow, then cut to range: 2147483647 plus
  // 1 stays 2147483647.
  const std::int64_t sum = std::int64_t{value} + amount;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void ReportId(const char* event, const std::string& id) {
  tw::CurrentAnalytics().CustomEvent(event, tw::AnalyticsParams{{"id", id}});
}

// Brings a loaded value into [low, high]; true when it had to move.
bool ClampLoaded(std::int32_t& value, std::int32_t low, std::int32_t high) {
  const std::int32_t clamped = std::clamp(value, low, high);
  const bool moved = clamped != value;
  value = clamped;
  return moved;
}

bool ClampLoaded(GameManager::Register& entries) {
  bool moved = false;
  // The clamp call stands left of the "or", because the other way round the first moved entry
  // would stop the later ones from being clamped.
  for (auto& [id, paid] : entries) moved = ClampLoaded(paid, 0, GameManager::OpenedValue) || moved;
  return moved;
}

void SaveProfile() {
  // Without a save manager the change stays in memory only.
  if (SaveGameManager* save = SaveGameManager::Instance()) (void)save->FullSave();
}

}  // namespace

std::optional<std::string> GameManager::ExtraHeroineId() {
  try {
    if (!tw::Content::Exists("settings")) return std::nullopt;
    const nlohmann::json& settings = tw::Content::Json("settings");
    const auto it = settings.find("extraHeroineId");
    // The string type is tested before get_ref, which throws on other types; an empty id counts as
    // none.
    if (it == settings.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
      return std::nullopt;
    }
    return it->get<std::string>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

tw::DateTime GameManager::DefaultLastGiftTime() {
  // The optional is dereferenced unchecked because the date is a fixed, valid one.
  return *tw::DateTime::FromCivil({2017, 1, 1, 0, 0, 0, 0}, tw::DateTimeKind::Unspecified);
}

// Replaces the lookup for the whole program; an empty function brings back the rule for no lookup.
void GameManager::SetShortcutPriceLookup(ShortcutPriceLookup lookup) { PriceLookup() = std::move(lookup); }

void GameManager::LoadOnce() {
  if (loaded_) return;
  SaveGameManager* save = SaveGameManager::Instance();
  if (save == nullptr) {
    // Nothing to load from yet: keep the defaults and try again at the next need.
    if (heroines_.empty()) heroines_[std::string(StarterHeroineId)] = OpenedValue;
    if (const auto extra = ExtraHeroineId()) heroines_.try_emplace(*extra, OpenedValue);
    return;
  }
  // Set before the reads, so a call arriving while they run returns at once.
  loaded_ = true;
  using S = SaveGameManager;
  highScoreLevel_ = save->LoadOrDefault<std::int32_t>(S::HighScoreLevelTag, 0);
  highScorePoint_ = save->LoadOrDefault<std::int32_t>(S::HighScorePointTag, 0);
  essence_ = save->LoadOrDefault<std::int32_t>(S::EssenceTag, 0);

  heroines_ = save->LoadOrDefaultDictionary<std::string, std::int32_t>(S::HeroinesTag);
  // Only an empty register gets the starter; the extra heroine is added whenever it is missing.
  if (heroines_.empty()) heroines_[std::string(StarterHeroineId)] = OpenedValue;
  // try_emplace leaves an existing entry alone: an extra heroine stored with 0 paid is not opened
  // by it.
  if (const auto extra = ExtraHeroineId()) heroines_.try_emplace(*extra, OpenedValue);

  shortcuts_ = save->LoadOrDefaultDictionary<std::string, std::int32_t>(S::ShortcutsTag);
  currentHeroine_ = save->LoadOrDefault(S::CurrentHeroineTag, std::string(StarterHeroineId));
  lastGiftTime_ = save->LoadOrDefault(S::LastGiftTimeTag, DefaultLastGiftTime());
  ratedGame_ = save->LoadOrDefault(S::RatedGameTag, false);
  likedOnFacebook_ = save->LoadOrDefault(S::LikedOnFacebookTag, false);
  googlePlayLoginStatus_ =
      save->LoadOrDefault(S::GoogleLoginTag, tidewell::GooglePlayLoginStatus::NeverTried);

  // A file edited by hand or damaged may hold what no run produces; the stored file stays as it is
  // until the next save writes the clamped values.
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  // Clamping comes after all the reads, and the tag of each value that moved is noted. A stored
  // essence of -5 becomes 0 and puts EssenceTag in the list.
  clampedOnLoad_.clear();
  auto note = [this](bool moved, std::string_view tag) {
    if (moved) clampedOnLoad_.emplace_back(tag);
  };
  note(ClampLoaded(highScoreLevel_, 0, Max), S::HighScoreLevelTag);
  note(ClampLoaded(highScorePoint_, 0, Max), S::HighScorePointTag);
  note(ClampLoaded(essence_, 0, Max), S::EssenceTag);
  note(ClampLoaded(heroines_), S::HeroinesTag);
  note(ClampLoaded(shortcuts_), S::ShortcutsTag);
}

void GameManager::RegisterScore(int level, int newgameplus, int points) {
  LoadOnce();
  bool levelImproved = false;
  if (const WorldManager* world = WorldManager::Instance()) {
    // The record is one above the level number: number 24 gives 25, just enough for CanRate.
    // Without a world manager only the points can set a record.
    const int record = world->GetLevelNumberWithNewGamePlus(level, newgameplus) + 1;
    if (record > highScoreLevel_) {
      highScoreLevel_ = record;
      levelImproved = true;
    }
  }
  // A tie is no record. The points branch saves a better level as well, so this method saves at
  // most once.
  if (points > highScorePoint_) {
    highScorePoint_ = points;
    OnNewHighscorePoints();
    SaveProfile();
  } else if (levelImproved) {
    SaveProfile();
  }
}

void GameManager::AddToEssence(int amount) {
  LoadOnce();
  essence_ = SaturatingAdd(essence_, amount);
}

bool GameManager::IsHeroineEggCollected(const std::string& heroineId) const {
  return heroines_.contains(heroineId);
}

void GameManager::RegisterHeroineCollected(const std::string& heroineId) {
  LoadOnce();
  // Returning here keeps the paid amount of a known heroine and limits the event to the first
  // find.
  if (heroines_.contains(heroineId)) return;
  ReportId("heroine_found", heroineId);
  heroines_.emplace(heroineId, 0);
}

std::int32_t GameManager::PaidForHeroine(const std::string& heroineId) const {
  const auto it = heroines_.find(heroineId);
  return it == heroines_.end() ? 0 : it->second;
}

void GameManager::RegisterPaymentForHeroine(const std::string& id, int amount) {
  LoadOnce();
  // A payment to an id without an entry is dropped; paying never creates one.
  if (const auto it = heroines_.find(id); it != heroines_.end()) {
    it->second = SaturatingAdd(it->second, amount);
  }
}

void GameManager::RegisterHeroineOpened(const std::string& id) {
  LoadOnce();
  const auto it = heroines_.find(id);
  // Stops an opened heroine from being reported and announced twice.
  if (it == heroines_.end() || it->second >= OpenedValue) return;
  it->second = OpenedValue;
  ReportId("heroine_open", id);
  On_HeroineUnlocked(id);
  SaveProfile();
}

void GameManager::RegisterHeroineUsed(const std::string& heroineId) {
  LoadOnce();
  currentHeroine_ = heroineId;
  // Saved before the event, so the handlers run after the new choice went to the save.
  SaveProfile();
  On_HeroineChanged();
}

bool GameManager::IsShortcutCollected(const std::string& shortcutId) const {
  return shortcuts_.contains(shortcutId);
}

bool GameManager::IsShortcutInOpening(const std::string& id, std::int32_t paid) const {
  // Opened is decided first, without asking for a price. With a price of 300, 299 paid is in
  // opening and 300 is not, even before RegisterShortcutOpened has run.
  if (paid >= OpenedValue) return false;
  const ShortcutPriceLookup& lookup = PriceLookup();
  if (!lookup) return true;
  // An id the catalogue does not know has no price to reach: never in opening.
  const std::optional<std::int32_t> price = lookup(id);
  return price.has_value() && paid < *price;
}

bool GameManager::OpeningAnyShortcut() const {
  return std::any_of(shortcuts_.begin(), shortcuts_.end(),
                     [this](const auto& entry) { return IsShortcutInOpening(entry.first, entry.second); });
}

std::optional<std::string> GameManager::ShortcutInOpening() const {
  // The map is sorted by id, so the smallest matching id wins, not the one collected first.
  for (const auto& [id, paid] : shortcuts_) {
    if (IsShortcutInOpening(id, paid)) return id;
  }
  return std::nullopt;
}

void GameManager::RegisterShortcutCollected(const std::string& shortcutId) {
  LoadOnce();
  if (shortcuts_.contains(shortcutId)) return;
  ReportId("shortcut_found", shortcutId);
  shortcuts_.emplace(shortcutId, 0);
}

std::int32_t GameManager::PaidForShortcut(const std::string& shortcutId) const {
  const auto it = shortcuts_.find(shortcutId);
  return it == shortcuts_.end() ? 0 : it->second;
}

void GameManager::RegisterPaymentForShortcut(const std::string& id, int amount) {
  LoadOnce();
  if (const auto it = shortcuts_.find(id); it != shortcuts_.end()) {
    it->second = SaturatingAdd(it->second, amount);
  }
}

void GameManager::RegisterShortcutOpened(const std::string& id) {
  LoadOnce();
  const auto it = shortcuts_.find(id);
  // An uncollected id is ignored. An already opened one passes, so its event and save repeat.
  if (it == shortcuts_.end()) return;
  ReportId("shortcut_open", id);
  it->second = OpenedValue;
  SaveProfile();
}

void GameManager::RegisterRateGamePressed() {
  LoadOnce();
  ratedGame_ = true;
  SaveProfile();
}

void GameManager::RegisterFacebookPressed() {
  LoadOnce();
  likedOnFacebook_ = true;
  SaveProfile();
}

void GameManager::RegisterGiftGiven() {
  LoadOnce();
  const NetworkTimeManager* clock = NetworkTimeManager::Instance();
  if (clock == nullptr) return;
  const std::optional<tw::DateTime> now = clock->GetCurrentTimeUtc();
  // Without a network time the old stamp stays and nothing is saved; the device clock does not
  // stand in.
  if (!now) return;
  lastGiftTime_ = now->WithKind(tw::DateTimeKind::Utc);
  SaveProfile();
}

// Level record 24 is too low and 25 is enough, until the rating button has been pressed once.
bool GameManager::CanRate() const { return !ratedGame_ && highScoreLevel_ >= HighScoreToRate(); }

bool GameManager::CanLikeOnFacebook() const {
  return !likedOnFacebook_ && highScoreLevel_ >= HighScoreToFacebook();
}

bool GameManager::ShowMissions() const { return highScoreLevel_ > 5; }

}  // namespace tidewell
