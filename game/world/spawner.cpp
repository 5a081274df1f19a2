// Spawner: the rarity, loop and version tests, the jelly turned into essence, the copy at the
// spawner, and the deferred animation offset.
#include "game/world/spawner.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/level_data.h"
#include "game/world/respawnable.h"

namespace tidewell {

namespace {

// What a reused copy needs reset, found afresh each time; the lists are filled once for every copy
// as it is built, so that they already have the room when a copy is shown again.
struct ResetLists {
  std::vector<tw::Collider*> colliders;
  std::vector<Respawnable*> respawnables;

  void Gather(tw::GameObject& copy) {
    colliders.clear();
    respawnables.clear();
    copy.GetComponentsInChildren<tw::Collider>(colliders, true);
    copy.GetComponentsInChildren<Respawnable>(respawnables, true);
  }
};

ResetLists& Scratch() {
  thread_local ResetLists lists;
  return lists;
}

}  // namespace

void Spawner::ReadFields(const tw::Fields& fields) {
  fields.Read("template", templ);
  fields.Read("animationOffset", animationOffset);
  fields.Read("randomAnimationOffset", randomAnimationOffset);
  fields.Read("rarity", rarity);
  fields.Read("reverseRarity", reverseRarity);
  fields.Read("individualRarity", individualRarity);
  fields.Read("levelVersion", levelVersion);
  fields.Read("newGamePlusOnly", newGamePlusOnly);
  if (!templ) fields.Fail("template", "a spawner needs a template to copy");
  ownTemplate = templ;
}

void Spawner::OnCreate() {
  if (auto* marker = gameObject().GetComponent<tw::SpriteRenderer>()) marker->SetEnabled(false);
  animator = gameObject().GetComponent<tw::Animator>();
}

bool Spawner::Decide(int version, int levelRarity, bool newGamePlus) const {
  if (individualRarity) levelRarity = tw::Random::Range(0, 101);
  const bool rare = reverseRarity ? levelRarity < rarity : levelRarity >= rarity;
  const bool loop = newGamePlus || !newGamePlusOnly;
  const bool inVersion = levelVersion == 0 || levelVersion == version;
  return rare && loop && inVersion;
}

tw::GameObject* Spawner::Spawn(int version, int levelRarity, bool newGamePlus, bool jellysAreEssence) {
  if (!Decide(version, levelRarity, newGamePlus)) {
    gameObject().SetActive(false);
    return nullptr;
  }
  // Each pass decides afresh: a reused level's jellies are jellies again unless turned this time.
  if (ownTemplate) templ = ownTemplate;
  if (jellysAreEssence && templ && templ->Name() == JellyName)
    if (LevelData* data = LevelData::Instance(); data && data->GetEssenceFab()) templ = data->GetEssenceFab();
  return Place(templ);
}

void Spawner::Prepare() {
  // Off before anything is made under it: a level copy built switched off must not wake the copies
  // when it is switched on; the level switches its spawners off at creation anyway.
  gameObject().SetActive(false);
  const auto have = [this](const tw::Prefab* what) {
    for (const Kept& k : kept)
      if (k.from == what && k.copy.Get()) return true;
    return false;
  };
  if (ownTemplate && !have(ownTemplate)) Make(ownTemplate);
  if (ownTemplate && ownTemplate->Name() == JellyName)
    if (LevelData* data = LevelData::Instance();
        data && data->GetEssenceFab() && !have(data->GetEssenceFab()))
      Make(data->GetEssenceFab());
}

Spawner::Kept* Spawner::Make(const tw::Prefab* what) {
  Kept* slot = nullptr;
  for (Kept& k : kept)
    if (!k.copy.Get() || k.copy.Get()->Parent() != &gameObject()) {
      slot = &k;
      break;
    }
  if (!slot) {
    // A third template at one spawner: the oldest copy makes room.
    slot = &kept[0];
    if (tw::GameObject* old = slot->copy.Get()) tw::GameObject::Destroy(old);
  }
  // Made under the switched-off spawner, so that the copy's own set-up runs when the spawner is
  // switched on: after the level's mirror scale is in place.
  tw::GameObject* copy = what->Instantiate(&gameObject());
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalAngle(0);
  Scratch().Gather(*copy);
  *slot = {what, copy, false};
  return slot;
}

tw::GameObject* Spawner::Place(const tw::Prefab* what) {
  if (!what) return nullptr;
  // A copy that left the spawner (a collected egg now trails the player) is not the spawner's any more.
  Kept* use = nullptr;
  for (Kept& k : kept) {
    tw::GameObject* c = k.copy.Get();
    if (!c || c->Parent() != &gameObject()) {
      k = {};
    } else if (k.from == what) {
      use = &k;
    } else {
      c->SetActive(false);
    }
  }
  if (!use) use = Make(what);
  tw::GameObject* copy = use->copy.Get();
  const bool reuse = use->shown;
  use->shown = true;
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalAngle(0);
  copy->SetActive(true);
  spawned = copy;
  gameObject().SetActive(true);
  if (reuse) {
    // Back as it was made: a collected pickup switched its collider off, enemies their triggers.
    ResetLists& lists = Scratch();
    lists.Gather(*copy);
    for (tw::Collider* c : lists.colliders) c->SetEnabled(true);
    for (Respawnable* r : lists.respawnables) r->OnRespawn();
  }
  if (!animator) animator = gameObject().GetComponent<tw::Animator>();
  if (animator) {
    StopRoutine(offsetRoutine);
    offsetRoutine = StartRoutine(OffsetAnimation());
  }
  return copy;
}

tw::Routine Spawner::OffsetAnimation() {
  co_await tw::EndOfFrame{};
  if (!animator) co_return;
  const tw::AnimatorStateInfo playing = animator->CurrentState(0);
  if (playing.name.empty()) co_return;
  const float at = randomAnimationOffset ? tw::Random::Value() : animationOffset;
  animator->Play(playing.name, 0, at);
}

}  // namespace tidewell
