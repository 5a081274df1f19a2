// The desktop's service screens.
#include "game/services/service_screens.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/gesture_system.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/platform/desktop_game_service.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/services/service_settings.h"

namespace tidewell {
namespace {

// Mirrors the state of the desktop's ad network and game service onto scene objects. OnUpdate
// reads both each frame and shows, fills or hides the video and listing screens to match; the
// buttons and the back key only tell the network or service to skip or close, and the screens
// follow from their state. Both lookups give null when another implementation is current, and the
// screens then stay hidden. Notices run apart from this, on a real-time limit.
tw::DesktopAdNetwork* DesktopAds() { return dynamic_cast<tw::DesktopAdNetwork*>(tw::CurrentAdNetwork()); }
tw::DesktopGameService* DesktopService() {
  return dynamic_cast<tw::DesktopGameService*>(tw::CurrentGameService());
}

tw::TextGraphic* TextAt(tw::GameObject* root, const char* path) {
  tw::GameObject* obj = root ? root->FindChild(path) : nullptr;
  return obj ? obj->GetComponent<tw::TextGraphic>() : nullptr;
}

// The seven achievements in the order the game lists them, with the names a player reads.
struct Named {
  // Points into the cached ServiceSettings, so an entry must not be kept beyond
  // ServiceSettings::Forget.
  const std::string* id;
  const char* name;
};
std::array<Named, 7> Achievements() {
  const ServiceSettings& s = ServiceSettings::Current();
  return {{{&s.achievementWorld2, "Reach world 2"},
           {&s.achievementWorld3, "Reach world 3"},
           {&s.achievementWorld4, "Reach world 4"},
           {&s.achievementWorld5, "Reach world 5"},
           {&s.achievementSurface, "Reach the surface"},
           {&s.achievementMissions50, "Complete 50 missions"},
           {&s.achievementMissions100, "Complete 100 missions"}}};
}

}  // namespace

// Collects the template's children and hides the three screens. A missing child leaves its pointer
// null, which the other methods check, so an incomplete template loses only the parts it lacks.
void ServiceScreens::OnServiceCreate() {
  video = gameObject().FindChild("Video");
  countdown = TextAt(video, "Countdown");
  listingRoot = gameObject().FindChild("Listing");
  listingTitle = TextAt(listingRoot, "Title");
  listingLines = TextAt(listingRoot, "Lines");
  skipButton = video ? video->FindChild("Skip") : nullptr;
  if (skipButton)
    if (auto* button = skipButton->GetComponent<tw::Button>()) button->onClick.Add([this] { SkipVideo(); });
  if (tw::GameObject* close = listingRoot ? listingRoot->FindChild("Close") : nullptr)
    if (auto* button = close->GetComponent<tw::Button>()) button->onClick.Add([this] { CloseListing(); });
  notice = gameObject().FindChild("Notice");
  noticeLabel = TextAt(notice, "Text");
  if (video) video->SetActive(false);
  if (listingRoot) listingRoot->SetActive(false);
  if (notice) notice->SetActive(false);
}

void ServiceScreens::ShowNotice(const char* text) {
  noticeText = text;
  if (noticeLabel) noticeLabel->SetText(noticeText);
  if (notice) notice->SetActive(true);
  // A second notice replaces the text and starts the time again: shown at 10.0 and again at 11.0,
  // it goes at 13.0.
  noticeUntil = tw::Runtime::Current().Time().realtimeSinceStartup + NoticeSeconds;
}

bool ServiceScreens::NoticeShown() const { return notice && notice->ActiveSelf(); }

bool ServiceScreens::IsBlocking() {
  const ServiceScreens* screens = Instance();
  if (!screens) return false;
  // A screen closed by this frame's back key still owns that key.
  return screens->VideoShown() || screens->ListingShown() ||
         screens->backTakenFrame == tw::Runtime::Current().Time().frameCount;
}

bool ServiceScreens::VideoShown() const { return video && video->ActiveSelf(); }
bool ServiceScreens::ListingShown() const { return listingRoot && listingRoot->ActiveSelf(); }

void ServiceScreens::SkipVideo() {
  if (tw::DesktopAdNetwork* ads = DesktopAds()) ads->Skip();
}

void ServiceScreens::CloseListing() {
  if (tw::DesktopGameService* service = DesktopService()) service->CloseScreen();
}

void ServiceScreens::OnUpdate() {
  if (notice && notice->ActiveSelf() && tw::Runtime::Current().Time().realtimeSinceStartup >= noticeUntil)
    notice->SetActive(false);
  const tw::GestureSystem* gestures = tw::GestureSystem::TryCurrent();
  const bool back = gestures && gestures->BackDown();

  tw::DesktopAdNetwork* ads = DesktopAds();
  // Read once for the whole frame. It stays true after a skip below, so the same key press cannot
  // also close a listing.
  const bool showing = ads && ads->IsShowing();
  if (showing && back) {
    SkipVideo();
    // Remembered so that IsBlocking still claims the key this frame, even if the screen is already
    // gone when the game asks.
    backTakenFrame = tw::Runtime::Current().Time().frameCount;
  }
  if (video && video->ActiveSelf() != showing) {
    video->SetActive(showing);
    // A video whose outcome is fixed to the reward cannot be skipped: no control that does nothing.
    if (showing && skipButton) skipButton->SetActive(ads->CanSkip());
  }
  if (showing && countdown) {
    // Rounded up, so 4.2 seconds left read as 5, and 0 appears only when no time is left. The
    // label is set only when the whole number changes.
    const int seconds = static_cast<int>(std::ceil(ads->SecondsLeft()));
    if (seconds != shownSeconds) {
      shownSeconds = seconds;
      char text[8];
      std::snprintf(text, sizeof text, "%d", seconds);
      countdown->SetText(text);
    }
  }
  // No countdown shows -1, so the next video writes its first number even if it equals the last
  // one shown.
  if (!showing) shownSeconds = -1;

  tw::DesktopGameService* service = DesktopService();
  // A value of 0 counts as no screen, and a missing service gives the same.
  const int screen = service ? static_cast<int>(service->ShownScreen()) : 0;
  if (screen != 0 && back && !showing) {
    service->CloseScreen();
    backTakenFrame = tw::Runtime::Current().Time().frameCount;
  } else if (screen != listingKind) {
    listingKind = screen;
    // Runs when a screen opens or changes to another kind, not on each frame it stays up.
    if (screen != 0) FillListing();
  }
  // Asked again because CloseScreen above may have changed the answer; the listing can then hide
  // in the same frame.
  const bool listed = service && service->ShownScreen() != tw::DesktopGameService::Screen::None;
  // Forgetting the kind makes the same screen fill afresh when it is opened again.
  if (!listed) listingKind = 0;
  if (listingRoot && listingRoot->ActiveSelf() != listed) listingRoot->SetActive(listed);
}

void ServiceScreens::FillListing() {
  const tw::DesktopGameService* service = DesktopService();
  if (!service) return;
  std::string title;
  listing.clear();
  if (service->ShownScreen() == tw::DesktopGameService::Screen::Leaderboard) {
    title = "Leaderboard";
    const auto it = service->Scores().find(service->ShownLeaderboard());
    listing =
        it == service->Scores().end() ? "No score posted yet" : "1.   You   " + std::to_string(it->second);
  } else {
    title = "Achievements";
    for (const Named& a : Achievements()) {
      // An achievement without an id in the settings is listed as locked, without asking the
      // service about an empty id.
      const bool unlocked = !a.id->empty() && service->Unlocked().count(*a.id) > 0;
      listing += std::string(a.name) + (unlocked ? ": unlocked\n" : ": locked\n");
    }
  }
  if (listingTitle) listingTitle->SetText(title);
  if (listingLines) {
    // The leaderboard's one line reads at a larger size; seven achievements need the smaller one.
    if (listingFontSize == 0) listingFontSize = listingLines->FontSize();
    const bool board = service->ShownScreen() == tw::DesktopGameService::Screen::Leaderboard;
    // Computed from the remembered template size, not the current one, so repeated openings do not
    // add up: 20 becomes 30 for the leaderboard each time, and 20 again for achievements.
    listingLines->SetFontSize(board ? listingFontSize * 1.5f : listingFontSize);
    listingLines->SetText(listing);
  }
}

}  // namespace tidewell
