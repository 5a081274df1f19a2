// The outside identifiers of the platform services, read from the content's settings.json and
// checked for their format. A value that fails its check is left empty, so the call that needs it
// fails safely instead of handing bad text to the system.
#pragma once

#include <filesystem>
#include <string>

namespace tidewell {

struct ServiceSettings {
  std::string adAppKey;            ///< "adAppKey": 8 hexadecimal characters; a secret, never printed
  std::string androidPackageName;  ///< "androidPackageName": com.maker.game
  std::string iosAppId;            ///< "iosAppId": digits
  std::string facebookPageName;    ///< "facebookPageName"
  std::string facebookPageId;      ///< "facebookPageId": digits
  std::string androidStoreLink;    ///< "androidStoreLink": https link of the Android store page
  std::string iosStoreLink;        ///< "iosStoreLink": https link of the App Store page
  std::string webLink;             ///< "webLink": https link of the maker's web site
  std::string facebookPageLink;    ///< "facebookPageLink": https link of the social page
  /// "gameService": the leaderboard's and the seven achievements' ids on the game service.
  std::string leaderboardHighScore;
  std::string achievementWorld2, achievementWorld3, achievementWorld4, achievementWorld5;
  std::string achievementSurface, achievementMissions50, achievementMissions100;

  /// Reads a settings file; every value missing or failing its check stays empty.
  static ServiceSettings Read(const std::filesystem::path& settingsFile);
  /// The content's settings, read on first use and kept.
  static const ServiceSettings& Current();
  /// Reads the content's settings again on next use (after the content folder changed).
  static void Forget();

  /// The link the share text ends with: the Android store page on Android, the App Store page on
  /// iOS, the maker's web site elsewhere.
  const std::string& ShareLink() const;
};

}  // namespace tidewell
