// The character's contacts: lines (hit or break and its state), pickups, eggs, enemies, shortcuts,
// currents, and its own game over.
#include <algorithm>
#include <cmath>

#include "engine/clock/timeline.h"
#include "engine/content/prefab.h"
#include "engine/core/runtime.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collision.h"
#include "game/audio/sound_manager.h"
#include "game/player/line.h"
#include "game/player/line_contact.h"
#include "game/player/player_egg.h"
#include "game/player/player_essence.h"
#include "game/player/squid.h"
#include "game/player/squid_effects.h"
#include "game/player/squid_game.h"
#include "game/progress/egg.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"
#include "game/progress/shortcut.h"
#include "game/world/element_whirlwind.h"
#include "game/world/element_wind.h"
#include "game/world/enemy_kind.h"

namespace tidewell {

using squid_detail::Restart;
using squid_detail::SetActiveIf;
using squid_detail::Wrap360;

namespace {

// Turns physics contacts into the events of a run. The collision handlers sort contacts by tag,
// and both entry and stay hand lines to OnLineContact, which either ends the run or breaks the
// line and applies the graze or perfect that comes with it. Pickups and eggs join the trailing
// chain, while triggers start a shortcut ride or set the current's speed. Collisions are ignored
// without a report target or once deadInRun is set, and OnOwnGameOver sets that flag before it
// settles the chain and starts the count.
constexpr int SurfaceLevel = 100;
constexpr int LastArrowLevel = 10;  // the tutorial arrow goes from level 11 on

// Tries the touched object itself, then its parents, so a collider may sit on a child of the
// object that holds the component. Gives nullptr when neither has it.
template <class T>
T* FindOn(tw::GameObject& obj) {
  if (T* c = obj.GetComponent<T>()) return c;
  return obj.GetComponentInParent<T>();
}

void Play(std::string_view effect) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundEffect(effect);
}

}  // namespace

void Squid::OnCollisionEnter(const tw::Collision& collision) {
  if (!reports || deadInRun) return;
  tw::GameObject& other = collision.gameObject();
  if (other.CompareTag("Line")) {
    OnLineContact(collision);
  } else if (other.CompareTag("Pickup")) {
    // With the collider off, this pickup cannot be collected a second time.
    collision.other->SetEnabled(false);
    CollectPickup(other);
  } else if (other.CompareTag("Egg")) {
    if (tidewell::Egg* egg = FindOn<tidewell::Egg>(other)) CollectEgg(*egg);
  } else if (other.CompareTag("Enemy")) {
    // Set before the report, so KilledBy() already names the enemy while the run controller
    // handles the death.
    killedBy = EnemyKind(other);
    reports->OnEnemyDeath();
    OnOwnGameOver();
  }
}

void Squid::OnCollisionStay(const tw::Collision& collision) {
  if (!reports || deadInRun) return;
  // Lines are judged on every step of the contact; a broken one only kills outside its hole.
  if (collision.gameObject().CompareTag("Line")) OnLineContact(collision);
}

void Squid::OnLineContact(const tw::Collision& collision) {
  if (reports->CurrentLevel() == SurfaceLevel) return;
  Line* line = FindOn<Line>(collision.gameObject());
  if (!line) return;
  const float now = timeline ? static_cast<float>(timeline->Time())
                             : static_cast<float>(tw::Runtime::Current().Time().time);
  const std::array<tw::Vec2, 2> holes = line->GetHolePoints();
  const float x = transform().Position().x;
  const LineContact contact = JudgeLineContact(x, Radius(), holes[0].x, holes[1].x, maxDistanceForPerfect);

  // Tested before Broken(), because a broken line still ends the run when touched outside its
  // hole.
  if (contact.hit) {
    reports->OnLineHit();
    OnOwnGameOver();
    return;
  }
  // Stay contacts come back here on every physics step; this keeps one line from being reported
  // and rewarded more than once.
  if (line->Broken()) return;

  if (contact.side != 0) {
    grazing = true;
    grazeStartedTime = now;
    const float change = static_cast<float>(contact.side) * strejfRotation;
    const float current = Angle();
    const float turned = ClampZRotation(Wrap360(current + change), change, current);
    // Steering is measured from startLookRotation, so it shifts by the turn really made, not the
    // one wanted. At 70 degrees with a change of +25, the wanted 95 is limited to 80 and the start
    // angle moves by 10; otherwise the next SetDirection would undo the graze.
    startLookRotation = Wrap360(startLookRotation + (turned - current));
    SetAngle(turned);
  }

  const Line::BreakState state = contact.state;
  if (state == Line::BreakState::GrazeLeft || state == Line::BreakState::GrazeRight) {
    grazeSlowDown.StartSpeedModification(now);
  } else if (state == Line::BreakState::Perfect) {
    const float level = static_cast<float>(reports->CurrentLevel());
    const float aboveBase = velocity.Length() - currentBaseSpeed;
    // The restart replaces what is left of an earlier speed-up, so that part is carried over:
    // otherwise a second perfect soon after the first would slow the character down instead of
    // topping its speed up to stdPerfectSpeedUp x (1 - level / 200) above the base.
    const float left = perfectSpeedUp.GetCurrentValue(now);
    // For example, with stdPerfectSpeedUp 2 at level 50 the target is 2 x 0.75 = 1.5. If an
    // earlier speed-up still gives 0.5 and nothing else adds speed, the result is (1.5 - 0.5) +
    // 0.5 = 1.5. When the character is already faster than the target, max keeps the new part at 0
    // and only the remainder carries on.
    perfectSpeedUp.speedChange = std::max(0.0f, stdPerfectSpeedUp * (1 - level / 200) - aboveBase) + left;
    perfectSpeedUp.StartSpeedModification(now);
    Restart(perfectParticles);
  }

  // Taken before shortcutInUse is cleared below, since the controller and the line both need to
  // know that a ride ended here.
  const bool shortcutBreak = static_cast<bool>(shortcutInUse);
  reports->OnBreakThrough(state, shortcutBreak);
  const tw::Vec2 point = collision.contactCount > 0 ? collision.contacts[0] : transform().Position().xy();
  line->OnBreak(state, point, reports->CurrentLevel() + 1, shortcutBreak);
  Restart(breakBubbles);

  if (shortcutBreak) {
    gameObject().SetParent(homeParent, true);
    transform().SetLocalScale({1, 1, 1});
    if (Shortcut* s = shortcutInUse.Get()) s->Hide();
    shortcutInUse.Reset();
  }
  // CashChainOverSurface compares the chain's heights with this value and cashes the pieces that
  // have risen above it.
  lastLineBrokenY = line->transform().Position().y;

  // Read afresh because OnBreakThrough raises the level: a break at 99 gives 100 here, and the
  // effects restarted above are switched off again.
  const int level = reports->CurrentLevel();
  if (level == SurfaceLevel) {
    if (breakBubbles) breakBubbles->SetActive(false);
    if (perfectParticles) perfectParticles->SetActive(false);
  }
  if (level > LastArrowLevel) HideArrow();
}

void Squid::CollectPickup(tw::GameObject& pickup) {
  pickup.SetActive(false);
  const tw::Vec3 at = pickup.transform().Position();
  tw::GameObject* parent = gameObject().Parent();
  if (gameScore1Fab) gameScore1Fab->Instantiate(at, 0, parent);
  if (playerEssenceType) {
    // A retired piece is reused first; a new one is made, and noted in the pool, only when none is
    // parked. It shares the character's parent instead of being its child, so the character's own
    // turns do not swing the chain.
    tw::GameObject* obj = essencePool.Take(*playerEssenceType, parent);
    if (obj) {
      obj->transform().SetPosition(at);
      obj->SetActive(true);
      if (PlayerEssence* essence = obj->GetComponent<PlayerEssence>()) essence->Recycle();
    } else {
      obj = playerEssenceType->Instantiate(at, 0, parent);
      essencePool.NoteMade(*playerEssenceType);
    }
    obj->transform().SetPosition(at);
    if (PlayerEssence* essence = obj->GetComponent<PlayerEssence>()) {
      essence->FlowDown();
      // Newest last: LayOutChain and CashChainOverSurface take the back as the piece nearest the
      // character.
      essences.push_back(essence);
    }
  }
  Play("essence_pickup");
  reports->OnEssenceCollected();
}

void Squid::CollectEgg(tidewell::Egg& touched) {
  // The engine cannot copy a live object, so the touched egg itself leaves its level and trails
  // behind the character: the same outcome as a copy taking its place while it is switched off.
  tw::GameObject& obj = touched.gameObject();
  const tw::Vec3 at = obj.transform().Position();
  obj.SetParent(gameObject().Parent(), true);
  obj.transform().SetPosition(at);
  obj.transform().SetAngle(0);
  touched.OnCollected();

  if (GameManager* profile = GameManager::Instance()) {
    if (touched.IsShortcut())
      profile->RegisterShortcutCollected(touched.ItemId());
    else
      profile->RegisterHeroineCollected(touched.ItemId());
  }
  if (PlayerEgg* egg = touched.PlayerEgg()) {
    // The length is measured before this egg is added, so it covers only the chain already
    // trailing.
    egg->FlowDown(ChainLength());
    eggs.push_back(egg);
  }
  Play("egg_pickup");
  eggsCollected += 1;
}

void Squid::OnTriggerEnter(tw::Collider& other) {
  tw::GameObject& obj = other.gameObject();
  if (obj.CompareTag("Shortcut")) {
    if (shortcutInUse || !reports) return;
    Shortcut* shortcut = FindOn<Shortcut>(obj);
    if (!shortcut) return;
    // Remembered before the transport, so that the break ending the ride can put the character
    // back under it.
    homeParent = gameObject().Parent();
    shortcut->TransportHeroine(transform(), currentBaseSpeed);
    reports->OnShortcutTaken(shortcut->DestinationLevel());
    shortcutInUse = shortcut;
    return;
  }
  // Currents act from the first step of contact, not only from the next stay.
  OnTriggerStay(other);
}

void Squid::OnTriggerStay(tw::Collider& other) {
  tw::GameObject& obj = other.gameObject();
  if (obj.CompareTag("Element_Wind")) {
    if (const ElementWind* wind = FindOn<ElementWind>(obj))
      xSpeedFromWind = wind->GetValue(transform().Position());
  } else if (obj.CompareTag("Element_Whirlwind")) {
    if (const ElementWhirlwind* whirl = FindOn<ElementWhirlwind>(obj))
      ySpeedFromWhirlwind = whirl->GetValue(transform().Position());
  }
}

void Squid::OnTriggerExit(tw::Collider& other) {
  tw::GameObject& obj = other.gameObject();
  if (obj.CompareTag("Element_Wind"))
    xSpeedFromWind = 0;
  else if (obj.CompareTag("Element_Whirlwind"))
    ySpeedFromWhirlwind = 0;
}

void Squid::OnOwnGameOver() {
  if (deadInRun) return;
  deadInRun = true;
  isMoving = false;
  // Merges end before the pieces hear of the death and before counting: a piece still sliding
  // would otherwise be counted beside the merged value that already includes it.
  FinishMerges();
  for (PlayerEssence* e : essences) e->OnSquidDeath();
  for (PlayerEgg* g : eggs) g->OnSquidDeath();
  if (MissionManager* missions = MissionManager::Instance())
    missions->Report(Mission::Parameter::EggsCollected, eggsCollected);
  Hide();
  transform().Translate({0, 0, 50});
  // Runs on after the character is hidden and finally reports OnGameOverPickupCounted.
  countRoutine = StartRoutine(CountPickups());
}

}  // namespace tidewell
