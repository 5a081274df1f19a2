// The character's lifecycle, steering and per-frame movement in the water and above the surface.
#include "game/player/squid.h"

#include <algorithm>
#include <cmath>

#include "engine/clock/timeline.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/runtime.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/player/follow.h"
#include "game/player/heroine.h"
#include "game/player/player_egg.h"
#include "game/player/player_essence.h"
#include "game/player/squid_effects.h"
#include "game/player/squid_game.h"
#include "game/progress/data_manager.h"
#include "game/progress/egg.h"
#include "game/progress/game_manager.h"
#include "game/progress/shortcut.h"

namespace tidewell {

using squid_detail::Restart;
using squid_detail::SetActiveIf;
using squid_detail::Wrap360;

namespace {

// Moves the character frame by frame and keeps its state from one run to the next. Below this
// level the velocity is rebuilt each frame from the heading, speed changes and outside forces;
// from it on, gravity acts on the velocity and the heading follows. Each moving frame then shifts
// the character, extends the followed path, lays out the chain and checks the side edges. OnCreate
// finds the parts and calls Reset, which also prepares a new run, and StartNewMove must precede
// steering because SetDirection measures from the angle it stores.
constexpr int SurfaceLevel = 100;

}  // namespace

Squid::Squid() = default;
Squid::~Squid() = default;

// Expects an angle from 0 to 360 and keeps the heading within 80 degrees of straight up, so 0 to
// 80 and 280 to 360 pass. A wanted 90 with the current angle at 10 gives 80. A change beyond 200
// could wrap round to the other side: 300 from a start of 0 would pass as 300, but with the
// current angle at 80 it stays at 80.
float Squid::ClampZRotation(float wantedZRotation, float change, float currentRotation) {
  if ((wantedZRotation > 80 && wantedZRotation < 280) || std::fabs(change) > 200)
    return currentRotation > 180 ? 280.0f : 80.0f;
  return wantedZRotation;
}

void Squid::ReadFields(const tw::Fields& fields) {
  fields.Read("minSpeed", minSpeed);
  fields.Read("maxSpeed", maxSpeed);
  fields.Read("speedUpLevels", speedUpLevels);
  tw::Ease::Read(fields, "speedEase", speedEase);
  fields.Read("gravity", gravity);
  fields.Read("strejfRotation", strejfRotation);
  fields.Read("strejfTime", strejfTime);
  tw::Ease::Read(fields, "strejfEase", strejfEase);
  fields.Read("minStrejfAnimationScale", minStrejfAnimationScale);
  fields.Read("maxDistanceForPerfect", maxDistanceForPerfect);
  perfectSpeedUp.ReadFields(fields.Object("perfectSpeedUp"));
  grazeSlowDown.ReadFields(fields.Object("grazeSlowDown"));
  fields.Read("playerEssenceType", playerEssenceType);
  fields.Read("gameScore1Fab", gameScore1Fab);
}

void Squid::OnCreate() {
  tw::GameObject& self = gameObject();
  timeline = self.GetComponent<tw::Timeline>();
  rigidbody = self.GetComponent<tw::Rigidbody>();
  collider = self.GetComponent<tw::CircleCollider>();
  follow = self.GetComponent<Follow>();
  tutorialArrow = self.FindChild("Arrow");
  breakBubbles = self.FindChild("Bubbles");
  perfectParticles = self.FindChild("Perfect");
  heroineHat = self.FindChild("Heroine");
  if (heroineHat && heroineHat->ChildCount() > 0) heroine = heroineHat->Child(0)->GetComponent<Heroine>();
  essences.reserve(64);
  eggs.reserve(8);
  // Last, because Reset uses the children and components found above.
  Reset();
}

void Squid::OnStart() {
  // Keeps the configured value, so it is still known if perfectSpeedUp.speedChange is altered.
  stdPerfectSpeedUp = perfectSpeedUp.speedChange;
  if (GameManager* gm = GameManager::Instance())
    heroineChanged = gm->On_HeroineChanged.Add([this] { ApplyHeroine(); });
  ApplyHeroine();
}

void Squid::OnDestroy() {
  if (GameManager* gm = GameManager::Instance(); gm && heroineChanged)
    gm->On_HeroineChanged.Remove(heroineChanged);
  // Zero means not subscribed, so the handle cannot be removed twice.
  heroineChanged = 0;
}

void Squid::ApplyHeroine() {
  const DataManager* data = DataManager::Instance();
  const GameManager* profile = GameManager::Instance();
  if (!data || !profile || !heroineHat) return;
  const HeroineData* record = data->GetHeroine(profile->CurrentHeroine());
  // Without a record the figure the template put under the hat stays on.
  if (!record || !record->IngameTemplate()) return;
  for (size_t i = 0; i < heroineHat->ChildCount(); ++i) tw::GameObject::Destroy(heroineHat->Child(i));
  tw::GameObject* figure = record->IngameTemplate()->Instantiate(tw::Vec3{0, 0, 0}, 0, heroineHat);
  figure->transform().SetLocalPosition({0, 0, 0});
  figure->transform().SetLocalAngle(0);
  // The old pointer belonged to a figure just destroyed, so it must be replaced; it may become
  // null, and its users check for that.
  heroine = figure->GetComponent<Heroine>();
}

void Squid::SetReports(SquidGame* target) { reports = target; }

void Squid::Reset() {
  Show();
  if (follow) follow->Reset();
  SetActiveIf(tutorialArrow, true);
  SetActiveIf(breakBubbles, false);
  SetActiveIf(perfectParticles, false);
  startLookRotation = 0;
  SetAngle(0);
  xSpeedFromWind = 0;
  ySpeedFromWhirlwind = 0;
  killedBy = "";
  DestroyChain();
  forceMove = {0, 0, 0};
  currentBaseSpeed = minSpeed;
  eggsCollected = 0;
  shortcutInUse.Reset();
  deadInRun = false;
  if (heroine) heroine->ClearTrail();
}

void Squid::StartNewMove() {
  isMoving = true;
  startLookRotation = Angle();
}

float Squid::Angle() const { return Wrap360(transform().Angle()); }

void Squid::SetAngle(float degrees) { transform().SetAngle(Wrap360(degrees)); }

float Squid::Radius() const { return collider ? collider->WorldRadius() : 0.0f; }

Shortcut* Squid::ShortcutInUse() const { return shortcutInUse.Get(); }

void Squid::SetDirection(float deg) {
  // Above the surface MoveAboveSurface sets the angle from the velocity, so steering is ignored.
  if (reports && reports->CurrentLevel() >= SurfaceLevel) return;
  // Steering is relative to the angle at the start of the move: from 350, a turn of 30 gives 20.
  const float wanted = Wrap360(startLookRotation + deg);
  SetAngle(ClampZRotation(wanted, deg, Angle()));
}

void Squid::ShowArrow() { SetActiveIf(tutorialArrow, true); }
void Squid::HideArrow() { SetActiveIf(tutorialArrow, false); }

void Squid::Show() {
  SetActiveIf(heroineHat, true);
  if (collider) collider->SetEnabled(true);
}

void Squid::Hide() {
  SetActiveIf(heroineHat, false);
  if (collider) collider->SetEnabled(false);
}

void Squid::AddToMovement(tw::Vec3 force) { forceMove += force; }

void Squid::OnUpdate() {
  if (isMoving && !shortcutInUse && reports) {
    // Both time and frame step come from the character's own timeline when it has one, so speed
    // changes and grazes run on the same clock as the movement.
    const float now = timeline ? static_cast<float>(timeline->Time())
                               : static_cast<float>(tw::Runtime::Current().Time().time);
    const float dt = timeline ? timeline->DeltaTime() : tw::Runtime::Current().Time().deltaTime;
    if (reports->CurrentLevel() < SurfaceLevel) {
      MoveInWater(now);
    } else {
      MoveAboveSurface(dt);
      CashChainOverSurface();
    }
    tw::Transform& t = transform();
    t.SetPosition(t.Position() + velocity * dt);
    const tw::Vec3 p = t.Position();
    // The new point joins the path before the chain is laid out.
    if (follow) follow->AddPosition(p.xy());
    LayOutChain();

    if (p.x < reports->MinWorldX() || p.x > reports->MaxWorldX()) {
      // In the water an edge ends the run; above the surface it only turns the character back.
      if (reports->CurrentLevel() < SurfaceLevel) {
        reports->OnEdgeDeath();
        OnOwnGameOver();
      } else if ((p.x < reports->MinWorldX()) == (velocity.x < 0)) {
        // Bounce only while heading outwards, so a character that is still outside after the
        // bounce is not turned back out again on the next frame.
        velocity.x = -velocity.x;
      }
    }
  }
  // Forces count for one frame only, and are dropped even when the character did not move, so they
  // cannot pile up for a later start.
  forceMove = {0, 0, 0};
}

void Squid::MoveInWater(float now) {
  const float level = static_cast<float>(reports->CurrentLevel());
  // Grows with the level and stops at 1: with speedUpLevels at 60, level 30 gives 0.5.
  normalizedSpeedUp = std::min(1.0f, level / speedUpLevels);
  currentBaseSpeed =
      normalizedSpeedUp >= 1 ? maxSpeed : tw::Ease::Value(speedEase, minSpeed, maxSpeed, normalizedSpeedUp);
  const float speed =
      currentBaseSpeed + perfectSpeedUp.GetCurrentValue(now) + grazeSlowDown.GetCurrentValue(now);

  tw::Vec3 heading{transform().Up().Normalized(), 0};
  float animationFactor = speed / maxSpeed;
  // After a graze the heading turns back gradually. Each frame mixes the steered direction with
  // the previous frame's result, which is itself already mixed, until t reaches 1 and the graze
  // ends.
  if (grazing) {
    const float t = strejfTime > 0 ? std::min(1.0f, (now - grazeStartedTime) / strejfTime) : 1.0f;
    grazing = t < 1;
    const float e = tw::Ease::Value(strejfEase, 0, 1, t);
    heading = heading * e + lastDirection * (1 - e);
    // Caps the animation speed during a graze: with a minimum scale of 0.4, the cap is 0.7 halfway
    // through.
    animationFactor = std::min(animationFactor, minStrejfAnimationScale + t * (1 - minStrejfAnimationScale));
  }
  if (heroine) heroine->SetAnimationTimeScale(animationFactor);

  velocity = heading * speed + forceMove;
  velocity.x += xSpeedFromWind;
  // The lift may not raise the climb beyond base speed plus whirlwind: with base 5, whirlwind 3
  // and a climb of 6, the result is 8, not 9.
  if (ySpeedFromWhirlwind > 0)
    velocity.y = std::min(currentBaseSpeed + ySpeedFromWhirlwind, velocity.y + ySpeedFromWhirlwind);
  // Stored without force, wind or whirlwind, so the next graze blends directions only.
  lastDirection = heading;
}

void Squid::MoveAboveSurface(float dt) {
  // The vertical speed before gravity is needed to notice the one frame in which rising turns into
  // falling.
  const float vy = velocity.y;
  velocity += gravity * dt;
  // Up axis along the velocity: up is (-sin a, cos a) for the angle a.
  if (velocity.x != 0 || velocity.y != 0) SetAngle(tw::Atan2(-velocity.x, velocity.y) * tw::Rad2Deg);
  if (vy >= 0 && velocity.y < 0) reports->OnSurfaceLevelApex();
  const tw::Vec3 p = transform().Position();
  // The lower edge of the character counts, not its centre: with radius 0.5 and the line at 10, it
  // re-enters at a height of 10.5. The test for falling keeps it from triggering on the way up.
  if (p.y - Radius() <= lastLineBrokenY && velocity.y < 0) {
    const tw::Camera* camera = tw::Camera::Main();
    // Remembers the place on the screen, which OnSurfaceLevelReenter turns back into a world
    // position.
    screenpoint = camera ? camera->WorldToScreenPoint(p) : p;
    reports->OnSurfaceLevelReenter();
  }
}

void Squid::OnSurfaceLevelReenter() {
  // Turns the fall into a climb: an angle of 180, straight down, becomes 0, and the vertical speed
  // changes sign to match.
  SetAngle(Angle() + 180);
  velocity.y = -velocity.y;
  velocity.z = 0;
  const tw::Camera* camera = tw::Camera::Main();
  // Converted with the camera as it stands now, so the character keeps its place on the screen
  // even if the camera has moved since the point was stored.
  transform().SetPosition(camera ? camera->ScreenToWorldPoint(screenpoint) : screenpoint);
  if (heroine) heroine->ClearTrail();
  SetActiveIf(breakBubbles, true);
}

// Eggs without a record on their object are skipped, and an empty chain gives false.
bool Squid::HasCollectedShortcutEgg() const {
  for (const PlayerEgg* g : eggs)
    if (const tidewell::Egg* e = g->Egg(); e && e->IsShortcut()) return true;
  return false;
}

bool Squid::HasCollectedHeroineEgg() const {
  const DataManager* data = DataManager::Instance();
  // Without the data there is no way to tell a heroine's egg, so the answer is false.
  if (!data) return false;
  for (const PlayerEgg* g : eggs)
    if (const tidewell::Egg* e = g->Egg(); e && data->IsHeroine(e->ItemId())) return true;
  return false;
}

}  // namespace tidewell
