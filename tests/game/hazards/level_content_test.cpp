// Content checks over every level template: what its spawners copy exists and is sound, every
// enemy's solid part is tagged "Enemy", every current's band is its trigger, every egg names a
// shortcut or a heroine, every relay's events are in its clips, and the shortcut prices are set.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/physics/box_collider.h"
#include "game/progress/shortcut_data.h"
#include "game/world/element_whirlwind.h"
#include "game/world/element_wind.h"
#include "game/world/enemy_relays.h"
#include "game/world/level.h"
#include "game/world/level_generator.h"
#include "game/world/spawner.h"
#include "game/world/spawner_egg.h"
#include "tests/game/hazards/hazard_scene.h"

namespace tidewell::testing {
namespace {

// Walks the real level templates: the generator supplies them, ForEachSpawner copies one level at
// a time and hands each of its spawners to a callback, and the copy is destroyed before the next
// is made. A callback must therefore not keep the level or the spawner. Failures carry the level's
// name, because one test covers them all. The tests that count what they met also demand a
// minimum, so a walk that finds nothing can't pass.
class LevelContentTest : public HazardScene {
 protected:
  void SetUp() override {
    // Comes first because it registers the component types and creates the root that the generator
    // hangs under.
    HazardScene::SetUp();
    gen = tw::GameObject::Create("Game", root)->AddComponent<LevelGenerator>();
  }
  /// Every spawner of a copy of every template, with its level.
  template <class F>
  void ForEachSpawner(F f) {
    for (const auto& [name, prefab] : gen->LoadedLevels()) {
      tw::GameObject* g = prefab->Instantiate(root);
      Level* level = g->GetComponent<Level>();
      for (Spawner* s : g->GetComponentsInChildren<Spawner>(true)) f(name, *level, *s);
      tw::GameObject::Destroy(g);
    }
  }
  LevelGenerator* gen = nullptr;
};

bool IsEnemyTemplate(const tw::Prefab& p) { return p.Path().find("Enemies/") != std::string::npos; }

// The names must match the relay column of RelayEventTable. The last return takes whatever the
// casts above did not, so a new relay type needs its own cast here or it is compared with the
// wrong row.
std::string RelayName(const EnemyRelay& r) {
  if (dynamic_cast<const EnemyBombAnimator*>(&r)) return "EnemyBombAnimator";
  if (dynamic_cast<const EnemyFollowerAnimator*>(&r)) return "EnemyFollowerAnimator";
  if (dynamic_cast<const EnemyStalkUpAnimator*>(&r)) return "EnemyStalkUpAnimator";
  return "ClearTrailOnMoray";
}

TEST_F(LevelContentTest, EveryEnemysSolidPartIsTaggedEnemyAndEveryRelaysEventsAreInItsClips) {
  std::set<std::string> seen;
  ForEachSpawner([&](const std::string& level, Level&, Spawner& s) {
    // ASSERT leaves only this callback, so the remaining spawners are still visited after a
    // failure.
    ASSERT_NE(s.Template(), nullptr) << level;
    // The order matters: other templates leave before the insert, so seen counts enemies alone. A
    // failed insert means that an earlier spawner already had this template checked.
    if (!IsEnemyTemplate(*s.Template()) || !seen.insert(s.Template()->Path()).second) return;
    tw::GameObject* copy = s.Template()->Instantiate(root);
    int solid = 0;
    for (tw::Collider* c : copy->GetComponentsInChildren<tw::Collider>(true)) {
      // Triggers only sense, so they need no tag.
      if (c->IsTrigger()) continue;
      ++solid;
      EXPECT_EQ(c->gameObject().Tag(), "Enemy") << s.Template()->Path() << " " << c->gameObject().Name();
    }
    // An enemy without a solid collider would otherwise pass, as the loop above would have checked
    // nothing.
    EXPECT_GE(solid, 1) << s.Template()->Path();
    for (const RelayEvents& relay : RelayEventTable) {
      for (tw::GameObject* g : {copy}) {
        for (auto* r : g->GetComponentsInChildren<EnemyRelay>(true)) {
          if (RelayName(*r) != relay.relay) continue;
          const tw::Animator* animator = r->gameObject().GetComponent<tw::Animator>();
          ASSERT_NE(animator, nullptr) << s.Template()->Path();
          // Gathered over all layers and states, since an event may sit in any of the controller's
          // clips.
          std::set<std::string> events;
          for (const auto& layer : animator->Controller()->Layers())
            for (const auto& state : layer.states)
              for (const auto& e : state.clip->Events()) events.insert(e.name);
          for (const char* e : relay.events) {
            // An empty slot in the row names no event.
            if (!e) continue;
            EXPECT_TRUE(events.count(e)) << s.Template()->Path() << " lacks " << e;
          }
        }
      }
    }
    tw::GameObject::Destroy(copy);
  });
  EXPECT_GE(seen.size(), 8u);
}

TEST_F(LevelContentTest, EveryCurrentsBandIsItsTriggerInWorldSpace) {
  int currents = 0;
  ForEachSpawner([&](const std::string& level, Level& lv, Spawner& s) {
    if (s.Template()->Path().find("Currents/Current") == std::string::npos) return;
    lv.gameObject().SetActive(true);
    // The arguments are picked so that the spawner takes part. Version 0 fits any version, so 1
    // will do, and otherwise its own is passed; a roll of 100 meets every plain rarity up to 100,
    // and the new-game-plus flag lets in spawners limited to it.
    tw::GameObject* copy = s.Spawn(s.GetLevelVersion() == 0 ? 1 : s.GetLevelVersion(), 100, true, false);
    ASSERT_NE(copy, nullptr) << level;
    const tw::Aabb box = copy->GetComponent<tw::BoxCollider>()->Bounds();
    const float y = copy->transform().Position().y;
    if (auto* wind = copy->GetComponent<ElementWind>()) {
      // A wind is centred on its position and a draft starts there and goes up. At y 10 with a
      // height of 4, the wind's band runs from 8 to 12 and the draft's from 10 to 14.
      EXPECT_NEAR(y - wind->Height() / 2, box.min.y, 1e-3f) << level;
      EXPECT_NEAR(y + wind->Height() / 2, box.max.y, 1e-3f) << level;
      EXPECT_EQ(copy->Tag(), "Element_Wind") << level;
    } else if (auto* draft = copy->GetComponent<ElementWhirlwind>()) {
      EXPECT_NEAR(y, box.min.y, 1e-3f) << level;
      EXPECT_NEAR(y + draft->Height(), box.max.y, 1e-3f) << level;
      EXPECT_EQ(copy->Tag(), "Element_Whirlwind") << level;
    } else {
      ADD_FAILURE() << level << ": a current without its element";
    }
    ++currents;
  });
  EXPECT_GT(currents, 10);
}

TEST_F(LevelContentTest, EveryEggNamesAShortcutOrAHeroine) {
  std::set<std::string> heroines;
  for (const std::string& path : tw::Content::List("Heroines")) {
    const nlohmann::json& j = tw::Content::Json(path);
    // Files that are no object or have no id are passed over; they add no heroine an egg could
    // name.
    if (j.is_object() && j.contains("id")) heroines.insert(j["id"].get<std::string>());
  }
  // Built without reading its content, as only the ids are asked for here.
  const ShortcutData shortcuts;
  int eggs = 0;
  ForEachSpawner([&](const std::string& level, Level&, Spawner& s) {
    auto* egg = dynamic_cast<SpawnerEgg*>(&s);
    if (!egg) return;
    ++eggs;
    EXPECT_TRUE(shortcuts.IsShortcut(egg->ItemId()) || heroines.count(egg->ItemId()))
        << level << " " << egg->ItemId();
  });
  EXPECT_GE(eggs, 10);
}

TEST_F(LevelContentTest, TheShortcutCatalogueHasAPositivePriceAndPicturesForEveryShortcut) {
  ShortcutData data;
  const std::string path(ShortcutData::ContentPath);
  data.ReadFields(tw::Fields(&tw::Content::Json(path), path));
  for (std::string_view id :
       {ShortcutData::world2Id, ShortcutData::world3Id, ShortcutData::world4Id, ShortcutData::world5Id}) {
    const ShortcutInfo* info = data.GetInfo(id);
    // Stops the test before a null info is dereferenced below.
    ASSERT_NE(info, nullptr);
    EXPECT_GT(info->Price(), 0) << id;
    EXPECT_FALSE(info->IngameCore().empty());
  }
  // A copy, so the broken price never reaches the JSON that Content hands out by reference.
  nlohmann::json bad = tw::Content::Json(path);
  // Zero is the nearest whole price that must be refused, which pins the lower limit to above
  // zero.
  bad["verden4"]["price"] = 0;
  try {
    data.ReadFields(tw::Fields(&bad, path));
    FAIL() << "a price of 0 was taken";
  } catch (const tw::ContentError& e) {
    // The message has to carry both the file and the key, or the mistake can't be found from it.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("price"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tidewell::testing
