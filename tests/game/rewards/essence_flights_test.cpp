// Essence flights: when the balance changes, how long a count takes, the row's pitch, payments,
// the mission burst, and the pool of pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/link_queue.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/flow/game_components.h"
#include "game/player/player_essence.h"
#include "game/progress/game_manager.h"
#include "game/rewards/essence_tweener.h"
#include "game/ui/ingame_pickups.h"

namespace tidewell::testing {
namespace {

using tw::GameObject;
using State = PlayerEssence::State;
// Times are measured by counting frames of this length, so an event can only be placed to the
// nearest frame. That is why the timing checks allow 1.5 frames or more.
constexpr float Frame = 1.0f / 60;

class EssenceFlights : public ::testing::Test {
 protected:
  // Builds the least that a flight needs: a camera to turn field points into screen points, the
  // profile that holds the balance, and the counter with its icon as the target.
  void SetUp() override {
    tw::Screen::Reset();
    tw::RegisterUiComponents();
    tw::RegisterRenderComponents();
    RegisterGameComponents();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<tw::Camera>()->SetOrthographicSize(5);
    profile = GameObject::Create("GameManager")->AddComponent<GameManager>();

    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<tw::Canvas>()->referenceResolution = {1080, 1920};
    GameObject* counterObject = GameObject::Create("EssenceCounter", ui);
    auto* rect = counterObject->AddComponent<tw::RectTransform>();
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->anchoredPosition = {-200, -80};
    counterObject->AddComponent<tw::Text>();
    counterObject->AddComponent<IngamePickups>();
    icon = GameObject::Create("Icon", counterObject);
    icon->AddComponent<tw::RectTransform>()->anchoredPosition = {100, 0};
    // Comes last because the tweener finds the counter and the icon by their paths, so both must
    // exist by then.
    MakeTweener(true);
  }
  void TearDown() override { rt.DestroyAll(); }

  // Sets the tweener up from fields, as scene data would, so the links by path are tested along
  // with it. Leaving out pickupCounter gives a tweener that has no counter to report to.
  void MakeTweener(bool withCounter) {
    nlohmann::json node = {{"uiEssenceFab", "Prefabs/UI/UiEssence"},
                           {"mainUiEssence", "/UI/EssenceCounter/Icon"}};
    if (withCounter) node["pickupCounter"] = "/UI/EssenceCounter";
    tw::LinkQueue links;
    tw::Fields fields(&node, "test", &links);
    // The links are resolved before the batch ends, so the tweener has its references before its
    // first frame. `node` and `links` are locals and are needed until Resolve has run.
    rt.BeginBatch();
    GameObject* g = GameObject::Create("EssenceTweener");
    g->AddComponent<tw::Canvas>()->sortOrder = 5;
    tweener = g->AddComponent<EssenceTweener>();
    tweener->ReadFields(fields);
    links.Resolve();
    rt.EndBatch();
    Step();  // places the canvases
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Frame(Frame);
  }
  // The pictures are pooled, so a pointer kept after its flight has landed may later show a
  // different one.
  std::vector<const UiEssence*> Flights() const {
    std::vector<const UiEssence*> out;
    tweener->FlightsNow(out);
    return out;
  }
  /// Pieces of the run's chain in the given states, at the field's middle.
  std::vector<PlayerEssence*> Chain(std::initializer_list<State> states) {
    std::vector<PlayerEssence*> out;
    for (State s : states) {
      auto* e = GameObject::Create("Piece")->AddComponent<PlayerEssence>();
      e->SetState(s);
      out.push_back(e);
    }
    return out;
  }
  /// Frames until the balance changes from `from`; -1 when it never does within `limit`.
  int FramesUntilEssenceLeaves(int from, int limit = 240) {
    // Counts from 1, so the result is the number of frames stepped. The change may go up or down.
    // A result of -1 becomes a negative time, which fails the timing checks that use it.
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (profile->Essence() != from) return i;
    }
    return -1;
  }

  // The order matters: the two systems take the runtime in their constructors, and members are
  // destroyed in reverse, so the runtime outlives both.
  tw::Runtime rt;
  tw::TweenSystem tweens{rt};
  tw::CanvasSystem canvases{rt};
  GameManager* profile = nullptr;
  EssenceTweener* tweener = nullptr;
  GameObject* icon = nullptr;
};

TEST_F(EssenceFlights, ANineGivesNineLandingsTheFirstAfterItsSpreadAndOneFlight) {
  // The returned wait is the start delay plus 0.05 s for each flight: 0.61 + 9 * 0.05 = 1.06 s.
  // The balance stays at 0 because essence counts on landing, not on leaving.
  const float wait = tweener->TweenAllEssenceAfterGameOver(Chain({State::Nine}));
  EXPECT_NEAR(wait, 0.61f + 9 * 0.05f, 1e-5f);
  EXPECT_EQ(tweener->FlightsInAir(), 9);
  EXPECT_EQ(profile->Essence(), 0);
  // The first lands 0.61 s + 0.25 s of flight + 0.05 s of pause after the start.
  const int first = FramesUntilEssenceLeaves(0);
  // 0.91 s is 54.6 frames, so the first essence must be counted around the 55th.
  EXPECT_NEAR(first * Frame, 0.61f + 0.3f, 1.5f * Frame);
  EXPECT_EQ(profile->Essence(), 1);
  // Then one every 0.05 s, the last 0.4 s after the first.
  int frames = first;
  // The limit ends the loop when an essence goes missing, and the check that follows then fails
  // instead of the test hanging. The ninth is due at 1.31 s, about 79 frames from the start.
  while (profile->Essence() < 9 && frames < 240) {
    Step();
    ++frames;
  }
  EXPECT_EQ(profile->Essence(), 9);
  EXPECT_NEAR(frames * Frame, 0.61f + 0.4f + 0.3f, 1.5f * Frame);
  EXPECT_EQ(tweener->FlightsInAir(), 0);
  // The text sits on the icon's parent, the counter, and must end on the same number as the
  // profile.
  EXPECT_EQ(icon->Parent()->GetComponent<tw::TextGraphic>()->GetText(), "9");
}

TEST_F(EssenceFlights, OnlyOnesStartAfterATenthAndAnEmptyListReturnsIt) {
  // Without a Nine the start delay is 0.1 s. An empty list returns just that, and two Ones add 2 *
  // 0.05 s to make 0.2 s.
  EXPECT_NEAR(tweener->TweenAllEssenceAfterGameOver({}), 0.1f, 1e-6f);
  EXPECT_NEAR(tweener->TweenAllEssenceAfterGameOver(Chain({State::One, State::One})), 0.2f, 1e-6f);
  EXPECT_NEAR(FramesUntilEssenceLeaves(0) * Frame, 0.1f + 0.3f, 1.5f * Frame);
  // Their pitch rises by the index in the list, the sound on for each.
  for (const UiEssence* e : Flights()) EXPECT_TRUE(e->PlaysSound());
}

TEST_F(EssenceFlights, ANineSentFromTheFieldAddsOneAndLandsOnTheCounter) {
  // The state does not set the amount here: a single flight is made and it adds one, even for a
  // Nine. The wait is the delay of 0.1 s plus 0.25 s in the air.
  const float wait = tweener->TweenEssenceToMainUiEssence({1, -2, 0}, State::Nine, 0.1f);
  EXPECT_NEAR(wait, 0.35f, 1e-6f);
  ASSERT_EQ(Flights().size(), 1u);
  const UiEssence* flight = Flights()[0];
  // It starts where the field point shows on screen.
  const tw::Vec2 start = tw::Camera::Main()->WorldToScreenPoint({1, -2, 0}).xy();
  EXPECT_NEAR(flight->ScreenPosition().x, start.x, 0.5f);
  EXPECT_NEAR(flight->ScreenPosition().y, start.y, 0.5f);
  // At most 6 + 15 + 1 = 22 frames. The flight has ended after 0.35 s, or 21 frames, but the pause
  // of 0.05 s runs until about frame 24, so the essence is not yet counted.
  Step(static_cast<int>(0.1f / Frame) + static_cast<int>(0.25f / Frame) + 1);
  const tw::Vec2 target = EssenceTweener::ScreenPointOf(*icon);
  // The landing point may differ sideways by up to 15.5 pixels, while its height must match the
  // icon to half a pixel.
  EXPECT_NEAR(flight->ScreenPosition().x, target.x, 15.5f);
  EXPECT_NEAR(flight->ScreenPosition().y, target.y, 0.5f);
  EXPECT_EQ(profile->Essence(), 0) << "counted only after the pause";
  Step(4);
  EXPECT_EQ(profile->Essence(), 1);
}

TEST_F(EssenceFlights, APaymentLeavesTheBalanceWhenItStartsAndNeverFromAnEmptyOne) {
  int arrived = 0;
  // With nothing to pay the call returns 0 and starts no flight. Its callback must stay silent
  // too: an early arrival would end the frame count below after one frame.
  EXPECT_EQ(tweener->TweenEssenceFromMainUiEssence({0, 3, 0}, 0, [&] { ++arrived; }), 0.0f);
  EXPECT_EQ(tweener->FlightsInAir(), 0);
  EXPECT_EQ(profile->Essence(), 0);

  profile->AddToEssence(2);
  // Opposite to an income, the essence is taken off when the flight starts: 2 becomes 1 at once,
  // although the delay of 0.2 s has not passed.
  EXPECT_NEAR(tweener->TweenEssenceFromMainUiEssence({0, 3, 0}, 0.2f, [&] { ++arrived; }), 0.45f, 1e-6f);
  EXPECT_EQ(profile->Essence(), 1) << "one essence leaves at the start";
  const int frames = [&] {
    for (int i = 1; i < 120; ++i) {
      Step();
      if (arrived) return i;
    }
    return -1;
  }();
  // The callback comes 0.5 s after the call, at about frame 30: the delay, the flight of 0.25 s
  // and the pause of 0.05 s.
  EXPECT_NEAR(frames * Frame, 0.2f + 0.3f, 1.5f * Frame);
  EXPECT_EQ(profile->Essence(), 1) << "the receiver books it, not the counter";
  EXPECT_EQ(tweener->FlightsInAir(), 0);
}

TEST_F(EssenceFlights, WithoutACounterTheEssenceStillReachesTheProfile) {
  tw::GameObject::Destroy(&tweener->gameObject());
  // Lets the destroyed tweener go before its replacement is made.
  Step();
  MakeTweener(false);
  tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0);
  tweener->TweenAllEssenceAfterGameOver(Chain({State::Three}));
  Step(90);
  // One from the field flight and three from the chain's Three, added to the profile although no
  // counter exists to show them.
  EXPECT_EQ(profile->Essence(), 4);
}

// The row rule: flights whose start times lie at most 0.06 s apart count as one row; its pitch
// rises from 1 to 2 over the first twenty flights and is 3 past the hundred-and-first.
TEST_F(EssenceFlights, APitchRisesAlongARowAndARowBreaksAfterAPause) {
  std::vector<float> inRows;
  // One flight per frame puts the starts 0.017 s apart, well within the 0.06 s of a row.
  for (int i = 0; i < 110; ++i) {
    tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0);
    inRows.push_back(tweener->EssenceInRow());
    Step();
  }
  // clang-format off
  const struct { int flight; float inRow; float pitch; } cases[] = {
      {1, 0, 1.0f}, {2, 1, 1.05f}, {11, 10, 1.5f}, {21, 20, 2.0f}, {30, 29, 2.0f},
      {101, 100, 2.0f}, {102, 101, 3.0f}, {110, 109, 3.0f},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flight);
    const float inRow = inRows[static_cast<size_t>(c.flight - 1)];
    EXPECT_EQ(inRow, c.inRow);
    // The row number counts from 0, so flight 11 has 10 and a pitch of 1 + 10 / 20 = 1.5. Flight
    // 101 has 100 and stays at 2, and flight 102 is the first above 100 and reaches 3. The pitch
    // carried by the flights themselves is read in the next test.
    const float pitch = 1 + std::min(inRow / 20, 1.0f) + (inRow > 100 ? 1 : 0);
    EXPECT_NEAR(pitch, c.pitch, 1e-5f);
  }
  // A pause longer than 0.06 s starts a new row.
  Step(5);
  tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0);
  EXPECT_EQ(tweener->EssenceInRow(), 0);
}

TEST_F(EssenceFlights, EachFlightCarriesItsRowsPitchAndTwinsSoundOnce) {
  // All 22 are made in one frame and differ in their delay alone, which shows that a row is judged
  // by start times and not by the moment of the call.
  for (int i = 0; i < 22; ++i) {
    tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0.03f * static_cast<float>(i));
  }
  // Delays 0.03 s apart are one row: the 21st and 22nd flights sound at pitch 2.
  std::vector<float> pitches;
  for (const UiEssence* e : Flights()) pitches.push_back(e->Pitch());
  ASSERT_EQ(pitches.size(), 22u);
  // Sorted so that the index follows the rise in pitch, whatever order the flights are listed in.
  std::sort(pitches.begin(), pitches.end());
  EXPECT_NEAR(pitches.front(), 1.0f, 1e-6f);
  EXPECT_NEAR(pitches[20], 2.0f, 1e-6f);
  EXPECT_NEAR(pitches[21], 2.0f, 1e-6f);
  // The last of the row starts at 21 * 0.03 = 0.63 s and is counted by 0.93 s. After a full second
  // the air is clear, so just the two new flights are looked at below.
  Step(60);
  // Two flights made in one frame with the same delay: only the first sounds.
  tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0);
  tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0);
  int sounding = 0;
  for (const UiEssence* e : Flights()) sounding += e->PlaysSound() ? 1 : 0;
  EXPECT_EQ(sounding, 1);
}

TEST_F(EssenceFlights, TheMissionBurstWaitsAFifthOfASecondAndThenFliesToTheCounter) {
  const tw::Vec2 at{270, 480}, centre{270, 420};
  // The burst of 0.2 s comes on top of the delay of 0.04 s and the flight of 0.25 s, so the
  // returned wait is 0.49 s.
  EXPECT_NEAR(tweener->DualTweenFromUiMission(at, centre, 0.04f), 0.04f + 0.2f + 0.25f, 1e-6f);
  ASSERT_EQ(Flights().size(), 1u);
  const UiEssence* flight = Flights()[0];
  // After 0.1 s the burst of 0.2 s is still under way.
  Step(6);
  // Pushed away from the panel's centre, upwards here, before it flies.
  EXPECT_GT(flight->ScreenPosition().y, 0);
  // This counts from after those 6 frames, so they are added back. The essence is due at 0.54 s,
  // the returned wait plus the pause of 0.05 s.
  const int frames = FramesUntilEssenceLeaves(0);
  EXPECT_NEAR((frames + 6) * Frame, 0.2f + 0.04f + 0.3f, 2.5f * Frame);
  EXPECT_EQ(profile->Essence(), 1);
}

TEST_F(EssenceFlights, ThePoolKeepsItsPicturesAndGrowsOnlyPastItsSize) {
  const int warm = tweener->PoolSize();
  EXPECT_EQ(warm, EssenceTweener::WarmFlights);
  // Uses up every warm picture at once, so the next flight has none left and the pool must grow by
  // exactly one.
  for (int i = 0; i < warm; ++i) tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0);
  EXPECT_EQ(tweener->PoolSize(), warm);
  tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0);
  EXPECT_EQ(tweener->PoolSize(), warm + 1);
  // Half a second covers the 0.3 s a flight without delay needs to be counted, so every picture is
  // free again.
  Step(30);
  EXPECT_EQ(tweener->FlightsInAir(), 0);
  EXPECT_EQ(profile->Essence(), warm + 1);
  // Needs as many pictures as the grown pool holds. A pool that did not take landed ones back
  // would grow a second time.
  for (int i = 0; i < warm + 1; ++i) tweener->TweenEssenceToMainUiEssence({0, 0, 0}, State::One, 0);
  EXPECT_EQ(tweener->PoolSize(), warm + 1) << "landed pictures fly again";
}

}  // namespace
}  // namespace tidewell::testing
