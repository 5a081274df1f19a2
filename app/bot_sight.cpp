// The bot's reading of the field.
#include "app/bot_sight.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "game/world/element_whirlwind.h"
#include "game/world/element_wind.h"
#include "game/world/enemy_bomb.h"
#include "game/world/enemy_stakler.h"
#include "game/world/enemy_stalk_up.h"
#include "game/world/enemy_whirler.h"
#include "game/world/level.h"
#include "game/world/world.h"

namespace tidewell::app {

namespace {
// Turns the spawned objects of the active levels into plain lists that the bot can rate paths
// against. Look empties the lists, then sorts each object near the view into pickups, winds,
// drafts or enemies, and AddEnemy splits an enemy into solid hazards and trigger zones. WindAt and
// DraftAt go through the pointers that the last Look stored, so those objects must still exist
// when the two are called.
enum EnemyKindCode { Plain = 0, Bomb, Stalker, StalkUp, Whirler };
}

void BotSight::Look(const World& world, float viewBottom, float viewTop) {
  hazards_.clear();
  zones_.clear();
  pickups_.clear();
  winds_.clear();
  drafts_.clear();
  for (const Level* level : world.InstantiatedLevels()) {
    if (!level->gameObject().ActiveInHierarchy()) continue;
    for (const auto& ref : level->ActiveEnemies()) {
      const tw::GameObject* obj = ref.Get();
      if (!obj || !obj->ActiveInHierarchy()) continue;
      const float y = obj->transform().Position().y;
      // Only the object's origin is tested; the 3 extra units let in parts that reach into the
      // view from outside it.
      if (y < viewBottom - 3 || y > viewTop + 3) continue;
      if (obj->CompareTag("Pickup") || obj->CompareTag("Egg")) {
        if (const auto* c = obj->GetComponent<tw::Collider>(); c && c->IsLive())
          pickups_.push_back(obj->transform().Position().xy());
        // A pickup whose collider is not live is left out here too, so it cannot fall through and
        // be read as an enemy.
        continue;
      }
      if (const auto* wind = obj->GetComponent<ElementWind>()) {
        winds_.push_back(wind);
        continue;
      }
      if (const auto* draft = obj->GetComponent<ElementWhirlwind>()) {
        drafts_.push_back(draft);
        continue;
      }
      // An enemy with none of the components below stays Plain: its solid parts still count as
      // hazards and its triggers as wake zones.
      int kind = Plain;
      if (obj->GetComponent<EnemyBomb>()) kind = Bomb;
      if (obj->GetComponent<EnemyStakler>()) kind = Stalker;
      if (obj->GetComponent<EnemyStalkUp>()) kind = StalkUp;
      if (obj->GetComponent<EnemyWhirler>()) kind = Whirler;
      AddEnemy(*obj, kind);
    }
  }
}

void BotSight::AddEnemy(const tw::GameObject& root, int kind) {
  colliders_.clear();
  root.GetComponentsInChildren<tw::Collider>(colliders_, false);
  bool awake = false;
  if (kind == Bomb) awake = root.GetComponent<EnemyBomb>()->GetState() != EnemyBomb::State::Start;
  if (kind == Stalker) awake = root.GetComponent<EnemyStakler>()->Prey() != nullptr;
  if (kind == StalkUp) awake = root.GetComponent<EnemyStalkUp>()->Woken();
  // The root's position serves until a live solid part is found; with several, the last one sets
  // where the live column stands.
  tw::Vec2 solidAt = root.transform().Position().xy();
  for (tw::Collider* c : colliders_) {
    if (!c->IsLive()) continue;
    const tw::Aabb box = c->Bounds();
    if (!c->IsTrigger()) {
      SeenHazard h;
      if (auto* circle = dynamic_cast<tw::CircleCollider*>(c)) {
        h.position = circle->WorldCenter();
        h.radius = circle->WorldRadius();
      } else {
        h.position = (box.min + box.max) * 0.5f;
        const tw::Vec2 half = (box.max - box.min) * 0.5f;
        // Half the longer side is the radius, so a box 2 wide and 0.5 high is seen as a circle of
        // radius 1.
        h.radius = std::max(half.x, half.y);
      }
      h.velocity = c->Velocity();
      solidAt = h.position;
      hazards_.push_back(h);
      continue;
    }
    SeenZone z;
    if (kind == StalkUp) {
      z.kind = SeenZone::Kind::Column;
      z.min = box.min;
      z.max = box.max;
    } else {
      z.kind = kind == Whirler ? SeenZone::Kind::Pull : SeenZone::Kind::Wake;
      z.centre = (box.min + box.max) * 0.5f;
      // The radius comes from the width alone, which for a circle's bounds is its diameter.
      z.radius = 0.5f * (box.max.x - box.min.x);
    }
    zones_.push_back(z);
  }
  // A woken stalk-up shoots up its column: the whole way above it is deadly.
  if (kind == StalkUp && awake) {
    SeenZone z;
    z.kind = SeenZone::Kind::LiveColumn;
    // The live column is 0.7 wide and runs from 0.5 below the solid part to 30 above it, well past
    // the 12 units the bot looks up.
    z.min = {solidAt.x - 0.35f, solidAt.y - 0.5f};
    z.max = {solidAt.x + 0.35f, solidAt.y + 30};
    zones_.push_back(z);
  }
}

// Overlapping winds add up, so opposite ones can cancel out.
float BotSight::WindAt(tw::Vec2 p) const {
  float v = 0;
  for (const ElementWind* w : winds_) v += w->GetValue(tw::Vec3{p, 0});
  return v;
}

// Of overlapping drafts only the strongest counts, within 0.8 either side of its centre. Starting
// from 0 means the result cannot be negative.
float BotSight::DraftAt(tw::Vec2 p) const {
  float v = 0;
  for (const ElementWhirlwind* d : drafts_) {
    const tw::Vec2 at = d->transform().Position().xy();
    if (std::abs(p.x - at.x) < 0.8f) v = std::max(v, d->GetValue(tw::Vec3{p, 0}));
  }
  return v;
}

}  // namespace tidewell::app
