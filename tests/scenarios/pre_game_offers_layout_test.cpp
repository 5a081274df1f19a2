// Where the pre-game's offers stand: the warp egg and the gift inside the view, clear of the
// creature and of each other, alone or side by side.
#include <vector>

#include "engine/physics/circle_collider.h"
#include "engine/render/camera.h"
#include "game/rewards/bonus.h"
#include "game/services/ad_manager.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

class PreGameOffersLayout : public ScenarioTest {
 protected:
  struct Disc {
    tw::Vec2 at;
    float radius = 0;
  };
  static tw::GameObject& Offer(const char* path) { return *tw::GameObject::Find(path); }
  static Disc DiscOf(tw::GameObject& offer) {
    return {offer.transform().Position().xy(), offer.GetComponent<tw::CircleCollider>()->WorldRadius()};
  }
  static float Distance(tw::Vec2 a, tw::Vec2 b) { return tw::Vec2::Distance(a, b); }

  /// Checks every offer on screen now; returns how many there were.
  int CheckShownOffers() {
    const tw::Camera* cam = tw::Camera::Main();
    const float half = cam->OrthographicSize() * cam->Aspect();
    const float middle = cam->transform().Position().x;
    const Disc creature{SquidPosition().xy(), squid().Radius()};
    std::vector<Disc> shown;
    for (const char* path : {"/CameraRig/Main/WarpEgg", "/CameraRig/Main/Bonus"}) {
      tw::GameObject& offer = Offer(path);
      if (!offer.ActiveInHierarchy()) continue;
      const Disc d = DiscOf(offer);
      SCOPED_TRACE(path);
      EXPECT_GE(d.at.x - d.radius, middle - half) << "cut by the left edge";
      EXPECT_LE(d.at.x + d.radius, middle + half) << "cut by the right edge";
      EXPECT_GT(Distance(d.at, creature.at), d.radius + creature.radius) << "over the creature";
      shown.push_back(d);
    }
    if (shown.size() == 2) {
      EXPECT_GT(Distance(shown[0].at, shown[1].at), shown[0].radius + shown[1].radius)
          << "one over the other";
    }
    return static_cast<int>(shown.size());
  }
  void RunAndDie() {
    StartRun();
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    PlaceUnder(*line, Hole(*line)[0].x - 0.6f);
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 30));
    ASSERT_TRUE(
        StepUntil([&] { return game().state() == Game::State::PreGame && game().InputAllowed(); }, 60 * 20));
  }
};

TEST_F(PreGameOffersLayout, TheWarpEggAndTheGiftStandInsideTheViewBesideTheCreature) {
  Restart(1, false, ServiceOptions{.ads = tw::AdOutcome::Reward});
  Store({.bestLevel = 8, .shortcuts = {{"world2", 0}}});  // a shortcut being paid for: the warp egg
  Boot();
  StepSeconds(1.2f);  // the camera's move to the pre-game place
  EXPECT_GE(CheckShownOffers(), 1) << "the warp egg is offered at start-up";

  RunAndDie();
  while (tw::Runtime::Current().Time().time < AdManager::minSecondsBetweenVideos + 1) Step(30);
  RunAndDie();
  StepSeconds(1.2f);
  ASSERT_EQ(tw::GameObject::Find("/CameraRig/Main/Bonus")->GetComponent<Bonus>()->CurrentShowDecision(),
            Bonus::ShowDecision::Video);
  EXPECT_EQ(CheckShownOffers(), 2) << "a video gift beside the warp egg";
}

}  // namespace
}  // namespace tidewell::testing
