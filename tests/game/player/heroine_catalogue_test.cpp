// The heroine catalogue in content: every record reads, and every figure builds, swims and trails.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/clock/clock_components.h"
#include "engine/clock/global_clock.h"
#include "engine/clock/timeline.h"
#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/player/heroine.h"
#include "game/player/heroine_data.h"

namespace {

using tidewell::Heroine;
using tidewell::HeroineData;
using tw::GameObject;

// Loads the heroine records and builds their figures to check that content and code agree. The
// constructor registers the component types first, so that templates can be built by name, then
// reads each listed record into a map keyed by its content path. The tests take everything from
// that map: one compares the records with each other and with the settings, the others instantiate
// templates and step the runtime at 60 frames a second.
class HeroineCatalogueTest : public ::testing::Test {
 protected:
  HeroineCatalogueTest() {
    // The registry is static, so a time scale set on a clock in one test would otherwise carry
    // over into the next.
    tw::ClockRegistry::Reset();
    tw::RegisterRenderComponents();
    tw::RegisterAnimComponents();
    tw::RegisterClockComponents();
    tw::ComponentRegistry::Register<Heroine>("Heroine");
    for (const std::string& path : tw::Content::List("Heroines")) {
      HeroineData d;
      d.ReadFields(tw::Fields(&tw::Content::Json(path), tw::Content::FileOf(path)));
      // The key comes from the listing, not from the record, so the path and the id inside can be
      // compared as two independent values.
      files[path] = d;
    }
  }
  // Runs before the members go. The animator system is destroyed ahead of the runtime, so figures
  // left standing would outlive it.
  ~HeroineCatalogueTest() override { rt.DestroyAll(); }

  tw::Runtime rt;
  tw::AnimatorSystem animators;
  std::map<std::string, HeroineData> files;
};

TEST_F(HeroineCatalogueTest, RecordsAreNamedByTheirIdsThreePerWorldWithTheStarterAndTheExtraHeroine) {
  ASSERT_EQ(files.size(), 15u);
  std::set<float> orders;
  std::map<char, int> perWorld;
  for (const auto& [path, d] : files) {
    EXPECT_EQ(path, "Heroines/" + d.Id());
    EXPECT_GT(d.Price(), 0) << d.Id();
    EXPECT_NE(d.IngameTemplate(), nullptr) << d.Id();
    EXPECT_FALSE(d.EggCore().empty() || d.EggShell().empty() || d.EggQuestionMark().empty()) << d.Id();
    // insert reports false in second when the value is already there, so the later of two records
    // with the same order is the one named.
    EXPECT_TRUE(orders.insert(d.ShopOrder()).second) << "shop order shared: " << d.Id();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It is fatal because the next line takes character 5 as the world digit:
    // "World1_Starter" counts for '1'.
    ASSERT_EQ(d.Id().rfind("World", 0), 0u) << d.Id();
    ++perWorld[d.Id()[5]];
  }
  // Comparing whole maps also catches a sixth world, which would add a key of its own.
  EXPECT_EQ(perWorld, (std::map<char, int>{{'1', 3}, {'2', 3}, {'3', 3}, {'4', 3}, {'5', 3}}));
  EXPECT_TRUE(files.count("Heroines/World1_Starter"));
  std::string extra = tw::Content::Json("settings").at("extraHeroineId").get<std::string>();
  EXPECT_TRUE(files.count("Heroines/" + extra)) << extra;
}

TEST_F(HeroineCatalogueTest, EveryFigureBuildsWithTrailsOutsideShellOnTheGameClockAndItsOwnLook) {
  std::set<std::pair<std::string, std::string>> looks;  // body colour and wake colour
  // Gives decimal channels from 0 to 255, rounded by the added 0.5: a channel of 0.5 becomes 127.5
  // + 0.5 = 128. Colours that differ by less than such a step count as the same look.
  auto hex = [](tw::Color c) {
    return std::to_string(int(c.r * 255 + 0.5f)) + "," + std::to_string(int(c.g * 255 + 0.5f)) + "," +
           std::to_string(int(c.b * 255 + 0.5f)) + "," + std::to_string(int(c.a * 255 + 0.5f));
  };
  for (const auto& [path, d] : files) {
    SCOPED_TRACE(d.Id());
    GameObject* figure = d.IngameTemplate()->Instantiate();
    auto* heroine = figure->GetComponent<Heroine>();
    ASSERT_NE(heroine, nullptr);
    ASSERT_FALSE(heroine->Trails().empty());
    GameObject* shell = figure->FindChild("Shell");
    ASSERT_NE(shell, nullptr);
    // The second comparison covers a trail sitting on Shell itself, whether or not IsChildOf
    // counts an object as its own child.
    for (const auto& t : heroine->Trails())
      EXPECT_FALSE(t->gameObject().IsChildOf(shell) || &t->gameObject() == shell);
    for (const auto& p : heroine->ParticleTrails()) EXPECT_FALSE(p->gameObject().IsChildOf(shell));
    ASSERT_NE(heroine->AnimationClock(), nullptr);
    EXPECT_EQ(heroine->AnimationClock()->ClockName(), "Game");

    // The swim clip reaches every part it animates.
    auto* animator = figure->GetComponent<tw::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(0).name, "heroine_swim");
    const auto& state = animator->Controller()->Layers()[0].states[0];
    // Curves name their parts by path from the figure, so renaming a part in a template without
    // its clip fails here.
    for (const auto& curve : state.clip->Curves())
      EXPECT_NE(figure->FindChild(curve.path), nullptr) << curve.path;

    looks.insert(
        {hex(shell->GetComponent<tw::SpriteRenderer>()->color), hex(heroine->Trails()[0]->startColor)});
    GameObject::Destroy(figure);
    rt.Frame(1.0f / 60);
  }
  // The set drops repeated pairs, so it is smaller than the catalogue when two figures share both
  // colours. Sharing just one of them is allowed.
  EXPECT_EQ(looks.size(), files.size());
}

TEST_F(HeroineCatalogueTest, AWornFigureSwimsAtThePaceItsAnimationScaleSets) {
  GameObject* figure = files.at("Heroines/World1_Starter").IngameTemplate()->Instantiate();
  auto* heroine = figure->GetComponent<Heroine>();
  GameObject* tentacle = figure->FindChild("Shell/TentacleLeft");
  // The first ten frames run before the angle is read, so that anything settling at the start is
  // not taken for swimming.
  heroine->SetAnimationTimeScale(0);
  for (int i = 0; i < 10; ++i) rt.Frame(1.0f / 60);
  float still = tentacle->transform().LocalAngle();
  for (int i = 0; i < 10; ++i) rt.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(tentacle->transform().LocalAngle(), still);
  heroine->SetAnimationTimeScale(1);
  for (int i = 0; i < 10; ++i) rt.Frame(1.0f / 60);
  EXPECT_NE(tentacle->transform().LocalAngle(), still);
}

}  // namespace
