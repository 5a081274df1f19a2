// Every level template loads, carries a Level with a play area and sane line ranges, and the
// worlds get harder: narrower holes, wider offsets and steeper tilts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "engine/anim/anim_components.h"
#include "engine/clock/clock_components.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "game/flow/game_components.h"
#include "game/world/level.h"
#include "game/world/level_generator.h"
#include "game/world/level_table.h"
#include "game/world/spawner.h"

namespace {

using tidewell::Level;

class LevelTemplatesTest : public ::testing::Test {
 protected:
  // The templates may carry components from several engine modules, so all of these are registered
  // before the generator loads anything. The seed fixes random choices such as mirroring.
  void SetUp() override {
    tw::RegisterRenderComponents();
    tw::RegisterAnimComponents();
    tw::RegisterClockComponents();
    tw::RegisterPhysicsComponents();
    tidewell::RegisterGameComponents();
    tw::Random::Seed(3);
    gen = tw::GameObject::Create("Game")->AddComponent<tidewell::LevelGenerator>();
  }
  // Makes a live copy under the generator's object. The result is null if the template's root has
  // no Level, and the caller destroys the copy when it has to go before the runtime does.
  Level* Copy(const tw::Prefab* prefab) {
    tw::GameObject* g = prefab->Instantiate(&gen->gameObject());
    return g->GetComponent<Level>();
  }
  tw::Runtime rt;
  tidewell::LevelGenerator* gen = nullptr;
};

TEST_F(LevelTemplatesTest, EveryTemplateBuildsALevelWithItsPlayArea) {
  for (const auto& [name, prefab] : gen->LoadedLevels()) {
    ASSERT_NE(prefab, nullptr) << name;
    Level* level = Copy(prefab);
    ASSERT_NE(level, nullptr) << name;
    EXPECT_EQ(level->gameObject().Name(), name);
    EXPECT_GE(level->ActualHalfHeightPlayArea(), 1.5f) << name;
    // The full height can equal the actual one when a template has a single play area, so a small
    // rounding difference is allowed.
    EXPECT_GE(level->FullHalfHeightPlayArea(), level->ActualHalfHeightPlayArea() - 1e-4f) << name;
    tw::GameObject* area = level->gameObject().FindChild("PlayArea");
    ASSERT_NE(area, nullptr) << name;
    // The play area only serves to be measured; it must be off by the time the copy exists.
    EXPECT_FALSE(area->ActiveSelf()) << name;
    // Ranges the line can meet inside the field: offsets within 2.6, tilts within 30 degrees.
    for (const auto& r : {level->LineAngle(), level->LinePositionX(), level->LineHoleScale()})
      EXPECT_LE(r.min, r.max) << name;
    // The larger absolute end is taken, so a range such as -35 to 5 fails just as 5 to 35 does.
    EXPECT_LE(std::max(std::fabs(level->LineAngle().min), std::fabs(level->LineAngle().max)), 30) << name;
    EXPECT_LE(std::max(std::fabs(level->LinePositionX().min), std::fabs(level->LinePositionX().max)), 2.6f)
        << name;
    EXPECT_GE(level->LineHoleScale().min, 0.8f) << name;
    EXPECT_LE(level->LineHoleScale().max, 1.8f) << name;
    // Templates named for a side keep it.
    const bool sided = name.find("Left") != std::string::npos || name.find("Right") != std::string::npos;
    // Mirroring negates the angle and the sideways offset, which would turn a left template into a
    // right one.
    if (sided) {
      EXPECT_FALSE(level->CanBeMirrored()) << name;
    }
    tw::GameObject::Destroy(&level->gameObject());
  }
}

TEST_F(LevelTemplatesTest, HolesNarrowAndLinesTiltMoreWorldByWorld) {
  double scale[5] = {}, tilt[5] = {};
  int count[5] = {};
  for (const auto& [levelNr, names] : tidewell::LevelTable()) {
    // Integer division puts levels 0 to 19 in world 0 and 80 to 99 in world 4.
    const int w = levelNr / 20;
    for (const auto& name : names) {
      Level* level = Copy(gen->LoadedLevels().at(name));
      // The hole scale enters by the middle of its range, the tilt by its steepest end. A template
      // named in several rows is added once for each, so the averages reflect what the table
      // offers, not the set of templates.
      scale[w] += 0.5 * (level->LineHoleScale().min + level->LineHoleScale().max);
      tilt[w] += std::max(std::fabs(level->LineAngle().min), std::fabs(level->LineAngle().max));
      ++count[w];
      tw::GameObject::Destroy(&level->gameObject());
    }
  }
  // Each world is compared with the next, so the loop ends at the fourth. Only averages have to
  // change, and single levels may be easier than those of the world before.
  for (int w = 0; w < 4; ++w) {
    EXPECT_GT(scale[w] / count[w], scale[w + 1] / count[w + 1]) << "world " << w + 1;
    EXPECT_LT(tilt[w] / count[w], tilt[w + 1] / count[w + 1]) << "world " << w + 1;
  }
}

// Two templates with the same spawners would differ only in their play area and line ranges.
TEST_F(LevelTemplatesTest, NoTwoTemplatesShareTheirSpawners) {
  std::map<std::string, std::string> byLayout;
  for (const auto& [name, prefab] : gen->LoadedLevels()) {
    Level* level = Copy(prefab);
    std::ostringstream layout;
    for (tidewell::Spawner* s : level->gameObject().GetComponentsInChildren<tidewell::Spawner>(true)) {
      const tw::Vec3 p = s->transform().LocalPosition();
      // The key joins template, position, version and rarity of every spawner found. Local
      // positions are used because mirroring changes the scale of the level's root, so a mirrored
      // copy still gives the same key.
      layout << (s->Template() ? s->Template()->Path() : "?") << '@' << p.x << ',' << p.y << 'v'
             << s->GetLevelVersion() << 'r' << s->Rarity() << ';';
    }
    tw::GameObject::Destroy(&level->gameObject());
    if (name == "Level_Empty") continue;
    // Emplacing never replaces an existing entry. On a clash the iterator points to the earlier
    // template, and its name goes into the message.
    const auto [it, fresh] = byLayout.emplace(layout.str(), name);
    EXPECT_TRUE(fresh) << name << " has the spawners of " << it->second;
  }
}

// Zig leans one way and Zag the other, and neither may be mirrored into its partner.
TEST_F(LevelTemplatesTest, ZigAndZagLeanOppositeWaysAndStaySo) {
  Level* zig = Copy(gen->LoadedLevels().at("Level_IntermediumZig1"));
  Level* zag = Copy(gen->LoadedLevels().at("Level_IntermediumZag1"));
  EXPECT_FALSE(zig->CanBeMirrored());
  EXPECT_FALSE(zag->CanBeMirrored());
  const auto mid = [](const tidewell::MinMax& r) { return 0.5f * (r.min + r.max); };
  // A negative product means that the two middles have opposite signs and neither is zero. The
  // test does not fix which of the two leans left.
  EXPECT_LT(mid(zig->LinePositionX()) * mid(zag->LinePositionX()), 0);
  EXPECT_LT(mid(zig->LineAngle()) * mid(zag->LineAngle()), 0);
}

}  // namespace
