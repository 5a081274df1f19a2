// The character against the real line template: breaks by where it passes, and a graze that turns it
// towards the grazed end still gets through, because that end breaks off.
#include "game/world/register_line_level.h"
#include "tests/game/player/squid_test_scene.h"

namespace tidewell::testing {
namespace {

class SquidOnRealLines : public SquidScene {
 protected:
  void SetUp() override {
    SquidScene::SetUp();
    RegisterLineAndLevelComponents();
  }
  Line* RealLine(float y, float holeX) {
    tw::GameObject* obj = tw::Prefab::Get("Prefabs/Line").Instantiate(root);
    obj->SetActive(true);
    Line* line = obj->GetComponent<Line>();
    line->SetHoleX(holeX);
    obj->transform().SetPosition(tw::Vec3{holeX, y, 0});
    line->Use(5);
    return line;
  }
  /// Swims straight up from `x` until something is reported, then on for `seconds`.
  void SwimThrough(float x, float seconds) {
    Place({x, 0});
    squid->StartNewMove();
    for (int i = 0; i < 60 && game.calls.empty(); ++i) Step();
    StepSeconds(seconds);
  }
};

TEST_F(SquidOnRealLines, TheHoleEndsComeFromTheTemplate) {
  Line* line = RealLine(1, 0);
  const auto holes = line->GetHolePoints();
  EXPECT_LT(holes[0].x, holes[1].x);
  EXPECT_NEAR(holes[1].x - holes[0].x, 1.6f, 1e-3f);
  EXPECT_NEAR(holes[0].y, 1, 1e-3f);
}

TEST_F(SquidOnRealLines, EachKindOfBreakGetsThrough) {
  struct Case {
    float x;
    Line::BreakState state;
  } cases[] = {{0, Line::BreakState::Perfect},
               {0.4f, Line::BreakState::Standard},
               {-0.65f, Line::BreakState::GrazeLeft},
               {-0.72f, Line::BreakState::GrazeLeft},  // just inside the end, turned towards it
               {0.72f, Line::BreakState::GrazeRight},
               {0.65f, Line::BreakState::GrazeRight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    tw::GameObject::Destroy(squidObject);
    MakeSquid(TestSquidFields());
    game = RecordingGame{};
    game.squid = squid;
    squid->SetReports(&game);
    Line* line = RealLine(1, 0);
    SwimThrough(c.x, 0.5f);
    ASSERT_EQ(game.breaks.size(), 1u);
    EXPECT_EQ(game.breaks[0], c.state);
    EXPECT_EQ(game.Count("lineHit"), 0) << "the character went through";
    EXPECT_GT(Position().y, 1.5f);
    EXPECT_TRUE(line->Broken());
    tw::GameObject::Destroy(&line->gameObject());
  }
}

TEST_F(SquidOnRealLines, OutsideTheHoleIsAHit) {
  RealLine(1, 0);
  SwimThrough(0.76f, 0.2f);
  EXPECT_EQ(game.Count("lineHit"), 1);
  EXPECT_TRUE(game.breaks.empty());
}

}  // namespace
}  // namespace tidewell::testing
