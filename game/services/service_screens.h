// What the desktop shows in place of the phone services' own screens: the rewarded video (a
// countdown with Skip) and the game service's leaderboard and achievements as a listing.
#pragma once

#include <string>

#include "engine/core/service.h"

namespace tw {
class GameObject;
class TextGraphic;
}  // namespace tw

namespace tidewell {

/// Single instance, kept across scene loads, on a canvas drawn over everything. Scene contract:
/// children "Video" (with "Countdown" text and a "Skip" button), "Listing" (with "Title" and
/// "Lines" texts and a "Close" button) and "Notice" (with a "Text"). Follows the platform's current desktop
/// network and service each frame; with phone SDKs behind the interfaces it shows nothing. Escape skips the
/// video and closes the listing.
class ServiceScreens final : public tw::Service<ServiceScreens> {
 public:
  /// A screen of this component is up: the back key belongs to it, not to the game.
  static bool IsBlocking();

  static constexpr double NoticeSeconds = 2.0;  ///< real seconds a notice stays

  /// Shows a short notice ("Screenshot saved") over the game.
  void ShowNotice(const char* text);
  bool NoticeShown() const;
  const std::string& NoticeText() const { return noticeText; }

  bool VideoShown() const;
  bool ListingShown() const;
  /// The listing's text as shown (tests read it).
  const std::string& ListingText() const { return listing; }

  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 protected:
  void OnServiceCreate() override;

 private:
  void SkipVideo();
  void CloseListing();
  void FillListing();

  tw::GameObject* video = nullptr;
  tw::TextGraphic* countdown = nullptr;
  tw::GameObject* skipButton = nullptr;
  tw::GameObject* listingRoot = nullptr;
  tw::TextGraphic* listingTitle = nullptr;
  tw::TextGraphic* listingLines = nullptr;
  tw::GameObject* notice = nullptr;
  tw::TextGraphic* noticeLabel = nullptr;
  double noticeUntil = 0;  // real seconds since start-up
  std::string noticeText;
  int shownSeconds = -1;
  int backTakenFrame = -1;
  int listingKind = 0;        // the desktop service's screen the listing was filled for
  float listingFontSize = 0;  // the template's size of the listing's lines
  std::string listing;
};

}  // namespace tidewell
