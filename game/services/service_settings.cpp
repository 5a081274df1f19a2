// Reading and checking the services' settings.
#include "game/services/service_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/content/content.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/device_platform.h"
#include "engine/platform/native_bridge.h"

namespace tidewell {
namespace {

// Loads the services' identifiers from the settings file and keeps them for the whole game.
// Current fills the cache on first use through Read, which passes each value through Checked with
// the test for its format; Forget empties the cache so the next Current reads again. ShareLink
// then picks one of the loaded links by device.
std::optional<ServiceSettings>& Cached() {
  static std::optional<ServiceSettings> settings;
  return settings;
}

// A missing key, a value that is not a string and one that fails `check` all give an empty string,
// so callers have one case to handle.
std::string Checked(const nlohmann::json& from, const char* key, bool (*check)(std::string_view)) {
  const auto it = from.find(key);
  if (it == from.end() || !it->is_string()) return {};
  const std::string& value = it->get_ref<const std::string&>();
  return check(value) ? value : std::string();
}

// Service ids are opaque to the game; they only must be plain printable text.
bool IsServiceId(std::string_view id) {
  // Accepts 1 to 200 characters; the loop then refuses spaces, control characters, quotes and
  // backslashes, so "high score" fails and "high_score" passes.
  if (id.empty() || id.size() > 200) return false;
  for (char c : id)
    if (c <= ' ' || c == '"' || c == '\\' || c == 0x7F) return false;
  return true;
}

}  // namespace

ServiceSettings ServiceSettings::Read(const std::filesystem::path& settingsFile) {
  ServiceSettings s;
  std::ifstream in(settingsFile, std::ios::binary);
  if (!in) return s;
  std::stringstream text;
  text << in.rdbuf();
  const std::string whole = text.str();
  const nlohmann::json doc =
      nlohmann::json::parse(std::string_view(whole), nullptr, /*allow_exceptions=*/false);
  // Malformed text does not throw but gives a value that is no object, so all fields stay empty.
  if (!doc.is_object()) return s;
  s.adAppKey = Checked(doc, "adAppKey", tw::IsValidAdAppKey);
  s.androidPackageName = Checked(doc, "androidPackageName", tw::IsValidPackageName);
  s.iosAppId = Checked(doc, "iosAppId", tw::IsNumericId);
  s.facebookPageName = Checked(doc, "facebookPageName", tw::IsValidPageName);
  s.facebookPageId = Checked(doc, "facebookPageId", tw::IsNumericId);
  s.androidStoreLink = Checked(doc, "androidStoreLink", tw::IsSafeLink);
  s.iosStoreLink = Checked(doc, "iosStoreLink", tw::IsSafeLink);
  s.webLink = Checked(doc, "webLink", tw::IsSafeLink);
  s.facebookPageLink = Checked(doc, "facebookPageLink", tw::IsSafeLink);
  const auto gs = doc.find("gameService");
  // Without this object only the ids below stay empty; the values read above are kept.
  if (gs != doc.end() && gs->is_object()) {
    s.leaderboardHighScore = Checked(*gs, "leaderboard_high_score", IsServiceId);
    s.achievementWorld2 = Checked(*gs, "achievement_world2", IsServiceId);
    s.achievementWorld3 = Checked(*gs, "achievement_world3", IsServiceId);
    s.achievementWorld4 = Checked(*gs, "achievement_world4", IsServiceId);
    s.achievementWorld5 = Checked(*gs, "achievement_world5", IsServiceId);
    s.achievementSurface = Checked(*gs, "achievement_surface", IsServiceId);
    s.achievementMissions50 = Checked(*gs, "achievement_missions_50", IsServiceId);
    s.achievementMissions100 = Checked(*gs, "achievement_missions_100", IsServiceId);
  }
  return s;
}

const ServiceSettings& ServiceSettings::Current() {
  std::optional<ServiceSettings>& cached = Cached();
  // A failed read is cached too, as empty settings, and is not tried again until Forget.
  if (!cached) cached = Read(tw::Content::FileOf("settings"));
  return *cached;
}

// Ends the life of the object that Current returned, so references to it must not be used
// afterwards.
void ServiceSettings::Forget() { Cached().reset(); }

const std::string& ServiceSettings::ShareLink() const {
  switch (tw::CurrentDevicePlatform()) {
    case tw::DevicePlatform::Android: return androidStoreLink;
    case tw::DevicePlatform::Ios: return iosStoreLink;
    case tw::DevicePlatform::Desktop: break;
  }
  // Desktop leaves the switch by its break and ends here.
  return webLink;
}

}  // namespace tidewell
