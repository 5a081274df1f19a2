// The run's points counter: what the text shows after setting and adding points.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/ui/ingame_score.h"

namespace {

using tidewell::IngameScore;

// Checks how IngameScore turns its points into text on a RichText of the same object. SetPoints
// and AddToPoints change one count but differ in display: setting zero or less empties the text,
// while adding shows the result whatever its sign. The tests compare the shown string with the
// stored count, since the two can part.
class IngameScoreTest : public ::testing::Test {
 protected:
  IngameScoreTest() {
    tw::GameObject* g = tw::GameObject::Create("Score");
    text = g->AddComponent<tw::RichText>();
    score = g->AddComponent<IngameScore>();
  }
  ~IngameScoreTest() override { rt.DestroyAll(); }
  const std::string& Shown() const { return text->GetText(); }

  tw::Runtime rt;
  tw::RichText* text = nullptr;
  IngameScore* score = nullptr;
};

// The stored value is kept even when hidden: -4 shows "" yet both getters return -4. The last case
// is the largest 32-bit int, printed without digit grouping.
TEST_F(IngameScoreTest, SetPointsHidesZeroAndLessAndShowsPositivesWithThePointsIcon) {
  const struct {
    int points;
    const char* shown;
  } cases[] = {
      {0, ""}, {-4, ""}, {1, "1<sprite=1>"}, {37, "37<sprite=1>"}, {2147483647, "2147483647<sprite=1>"}};
  for (const auto& c : cases) {
    score->SetPoints(c.points);
    EXPECT_EQ(Shown(), c.shown) << c.points;
    EXPECT_EQ(score->GetPoints(), c.points);
    EXPECT_EQ(score->Points(), c.points);
  }
}

TEST_F(IngameScoreTest, AddToPointsAlwaysShowsTheNewValue) {
  score->SetPoints(0);
  // Without an argument one point is added; the calls below then give 1 + 10 + 3 = 14.
  score->AddToPoints();  // the first essence of a run
  EXPECT_EQ(Shown(), "1<sprite=1>");
  score->AddToPoints(10);
  score->AddToPoints(3);
  EXPECT_EQ(score->GetPoints(), 14);
  EXPECT_EQ(Shown(), "14<sprite=1>");

  // Unlike SetPoints, an addition that lands on 0 or below still shows the number.
  score->SetPoints(0);
  // Adding nothing still rewrites the text, so the "" left by SetPoints(0) becomes "0<sprite=1>".
  score->AddToPoints(0);
  EXPECT_EQ(Shown(), "0<sprite=1>");
  score->AddToPoints(-2);
  EXPECT_EQ(Shown(), "-2<sprite=1>");
  EXPECT_EQ(score->GetPoints(), -2);
}

TEST_F(IngameScoreTest, FirstFrameClearsWhatTheTemplateShowedAndAResetClearsTheLastRun) {
  // Set before any frame has run, as a template would leave it.
  text->SetText("888<sprite=1>");
  rt.Frame(1.0f / 60);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(score->GetPoints(), 0);

  score->AddToPoints(25);
  score->SetPoints(0);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(score->GetPoints(), 0);
}

// The text is optional: with no RichText on the object the count still goes 5 + 2 = 7.
TEST(IngameScoreWithoutText, KeepsCountingWhenItsObjectHasNoText) {
  tw::Runtime rt;
  IngameScore* score = tw::GameObject::Create("Bare")->AddComponent<IngameScore>();
  score->SetPoints(5);
  score->AddToPoints(2);
  EXPECT_EQ(score->GetPoints(), 7);
  rt.DestroyAll();
}

}  // namespace
