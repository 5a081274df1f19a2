// The game camera: design sizes, follow with tweened offsets, zoom by level, shake, apex turn and
// the ambient particles driven by the camera's speed.
#include "game/world/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/clock/timeline.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/flow/game.h"
#include "game/world/world_manager.h"

namespace tidewell {

namespace {

// Places the camera rig relative to the player and sets how much of the playfield is seen.
// OnCreate derives the size range from the screen and prepares paused, reusable tweens; the move
// and zoom methods restart them, and they write only offsets and a zoom fraction. OnLateUpdate
// then turns those values into the rig's position each frame, so a position set elsewhere lasts
// only until the next late update, apart from z and, while following is off, x. The level decides
// the zoom, and the rig's vertical speed drives the ambient particles.
struct ZoomStep {
  int level;
  float fraction;
};
// Keys must ascend, because ZoomFraction keeps the last match. Level 25 passes -1, 0 and 20 and
// gets 0.34.
constexpr ZoomStep kZoomTable[] = {{-1, 0.0f}, {0, 0.2f}, {20, 0.34f}, {40, 0.48f}, {60, 0.62f}, {80, 0.74f}};

constexpr float TutorialMoveSeconds = 1.0f;
constexpr float GameMoveSeconds = 3.0f;
constexpr float SideMoveSeconds = 0.3f;
constexpr float ApexMoveSeconds = 1.1f;
constexpr float ApexTurnSeconds = 1.2f;
constexpr const char* ShakeState = "game_camera_shake";

}  // namespace

float CameraController::ZoomFraction(int level) {
  float fraction = 0;
  for (const ZoomStep& s : kZoomTable)
    if (s.level <= level) fraction = s.fraction;
  return fraction;
}

float CameraController::ChooseDpi(float engineDpi, std::optional<tw::Vec2> metrics) {
  if (!metrics) return engineDpi;
  const float average = (metrics->x + metrics->y) * 0.5f;
  // With an engine value of 160 the accepted band is about 144 to 176: metrics of 150 and 158
  // average 154 and are used, while an average of 200 falls back to 160.
  if (average >= 0.9f * engineDpi && average <= 1.1f * engineDpi) return average;
  return engineDpi;
}

float CameraController::ClampToPlayfield(float x, float halfView, float halfField) {
  float result = x;
  if (x - halfView < -halfField) result = halfView - halfField;
  // With a half field of 5 and a half view of 3, a wanted x of 4 would show up to 7, so the centre
  // is held at 2.
  if (x + halfView > halfField) result = halfField - halfView;
  return result;
}

void CameraController::ReadFields(const tw::Fields& f) {
  f.Read("heroine", heroine);
  f.Read("heroineOffsetY", heroineOffsetY);
  f.Read("tutorialOffsetY", tutorialOffsetY);
  f.Read("buttonsOffsetX", buttonsOffsetX);
  f.Read("particlesParallax", particlesParallax);
  f.Read("zoomDuration", zoomDuration);
  tw::Ease::Read(f, "zoomEase", zoomEase);
}

void CameraController::SetHeroine(tw::GameObject* player) { heroine = player; }

void CameraController::OnCreate() {
  tw::GameObject& self = gameObject();
  cam = self.GetComponentInChildren<tw::Camera>(true);
  if (tw::GameObject* main = self.FindChild("Main Camera"))
    shakeAnimator = main->GetComponent<tw::Animator>();
  timeline = self.GetComponent<tw::Timeline>();
  if (tw::GameObject* g = self.FindChild("Dark")) darkParticles = g->GetComponent<tw::ParticleSystem>();
  if (tw::GameObject* g = self.FindChild("Light")) lightParticles = g->GetComponent<tw::ParticleSystem>();
  if (tw::GameObject* g = tw::GameObject::Find("/Game")) game = g->GetComponent<Game>();
  orthoScales.clear();
  for (const ZoomStep& s : kZoomTable) orthoScales[s.level] = s.fraction;

  // The sizes are worked out at once rather than on the first frame: the run controller and the
  // world read them on their own first frames, whichever runs first.
  editorOrthographicSize = cam ? cam->OrthographicSize() : 5.0f;
  // FitToScreen ends by writing a zoomed size into the camera, so the camera's own size has to be
  // saved before this point; read later, it would shrink the whole design.
  zoomFraction = 0;
  FitToScreen();
  cachedLevel = -1;
  followOnX = true;
  offsetY = tutorialOffsetY;
  offsetX = 0;

  // The zoom runs over fractions of the size range, so that a change of the screen's shape halfway
  // through rescales it instead of ending on a size made for the old shape.
  zoomTween = tw::Tween::To([this] { return zoomFraction; }, [this](float v) { SetZoomFraction(v); }, 0.0f,
                            zoomDuration)
                  .SetEase(zoomEase)
                  .SetAutoKill(false)
                  .SetLink(&self);
  // The three tweens are kept alive with auto-kill off and paused, so that they do nothing until a
  // Restart gives them real end points and durations.
  zoomTween.Pause();
  offsetTweenY = tw::Tween::FromTo([this](float v) { offsetY = v; }, 0.0f, 1.0f, 1.0f)
                     .SetEase(tw::EaseType::Linear)
                     .SetAutoKill(false)
                     .SetLink(&self);
  offsetTweenY.Pause();
  offsetTweenX = tw::Tween::FromTo([this](float v) { offsetX = v; }, 0.0f, 1.0f, 1.0f)
                     .SetEase(tw::EaseType::InOutQuad)
                     .SetAutoKill(false)
                     .SetLink(&self);
  offsetTweenX.Pause();
}

void CameraController::OnDestroy() {
  // The tween callbacks capture this component, so none may outlive it.
  zoomTween.Kill();
  offsetTweenY.Kill();
  offsetTweenX.Kill();
  apexAngleTween.Kill();
}

int CameraController::RunLevel() const {
  // An injected run takes precedence over the Game found in the scene; with neither, the tutorial
  // level applies.
  if (runOverride) return runOverride->CurrentLevel();
  const Game* g = game.Get();
  return g ? g->CurrentLevel() : WorldManager::Tutoriallevel;
}

float CameraController::WantedZoomFraction(int level) const {
  // upper_bound finds the first key above the level and the entry before it is the one wanted:
  // level 40 finds 60 and steps back to 0.48. When the first key is already above the level there
  // is nothing to step back to, hence 0.
  auto it = orthoScales.upper_bound(level);
  return it != orthoScales.begin() ? std::prev(it)->second : 0.0f;
}

float CameraController::WantedOrthographicSize(int level) const {
  return orthoSize.GetScaledValue(WantedZoomFraction(level));
}

void CameraController::SetZoomFraction(float fraction) {
  zoomFraction = fraction;
  if (cam) cam->SetOrthographicSize(orthoSize.GetScaledValue(fraction));
}

void CameraController::FitToScreen() {
  const float s = editorOrthographicSize;
  const float a = cam ? cam->Aspect() : DesignAspect;
  designSize = {2 * s * DesignAspect, 2 * s};
  aspectAdjustedDesignSize = {2 * s * DesignAspect, 2 * s * DesignAspect / a};
  // The upper limit shows exactly the design width. With a size of 5, an aspect of 0.5625 gives a
  // range of 2.5 to 5; a narrower 0.45 raises the height to 12.5 and the range to 3.125 to 6.25,
  // and a wider 0.75 gives 2.5 to 3.75.
  orthoSize = MinMax(std::max(0.5f * s, (DesignAspect / a) * 0.5f * s), aspectAdjustedDesignSize.y * 0.5f);
  dpi = ChooseDpi(tw::Screen::Dpi(), tw::Screen::DisplayMetricsDpi());
  // Remembered so that OnLateUpdate can tell when the screen has changed and refit.
  fittedAspect = a;
  fittedDpi = tw::Screen::Dpi();
  fittedMetricsDpi = tw::Screen::DisplayMetricsDpi();
  // Reapplies the same fraction to the new range, which also updates the camera at once.
  SetZoomFraction(zoomFraction);
}

tw::Vec3 CameraController::HeroinePosition() const {
  tw::GameObject* h = heroine.Get();
  return h ? h->transform().Position() : tw::Vec3{0, 0, 0};
}

void CameraController::SetParticleVelocity(float vy) {
  particleVelocityY = vy;
  for (tw::ParticleSystem* p : {darkParticles, lightParticles}) {
    if (!p) continue;
    p->velocityOverLifetimeEnabled = true;
    p->velocityOverLifetime.y = vy;
  }
}

void CameraController::OnLateUpdate() {
  // A desktop window can change its shape or move to a screen of another density at any time.
  if (cam && (cam->Aspect() != fittedAspect || tw::Screen::Dpi() != fittedDpi ||
              tw::Screen::DisplayMetricsDpi() != fittedMetricsDpi))
    FitToScreen();

  const int level = RunLevel();
  if (level != cachedLevel) {
    cachedLevel = level;
    const float wanted = WantedZoomFraction(level);
    // Starts from the present fraction, so a level change during a zoom carries on from there
    // without a jump.
    if (cam && zoomFraction != wanted) zoomTween.Restart(zoomFraction, wanted, zoomDuration);
  }

  // Where the view shows past the backdrop (the corners during the apex turn) it shows the
  // current world's deep colour rather than a fixed one.
  if (const WorldManager* wm = WorldManager::Instance(); wm && cam && wm->CurrentWorld() != clearColorWorld) {
    clearColorWorld = wm->CurrentWorld();
    if (clearColorWorld) cam->SetBackgroundColor(clearColorWorld->darkColor);
  }

  tw::Transform& rig = transform();
  const tw::Vec3 old = rig.Position();
  const tw::Vec3 player = HeroinePosition();
  // Copying the old position keeps z, and keeps x while following is off.
  tw::Vec3 p = old;
  p.y = player.y + offsetY;
  if (followOnX) {
    const float h = (cam ? cam->OrthographicSize() * cam->Aspect() : 0.0f);
    const float e = aspectAdjustedDesignSize.x * 0.5f;
    // At the largest size on the fitted screen the half view equals the half field, so x is pinned
    // to 0; zooming in frees it to follow.
    p.x = ClampToPlayfield(player.x + offsetX, h, e);
  }
  rig.SetPosition(p);

  // Particles follow the rig's own clock; without a Timeline their velocity is left as it is. A
  // rise of 0.1 in 0.02 s with a parallax of 0.3 gives 1.5.
  const float dt = timeline ? timeline->DeltaTime() : 0.0f;
  // A paused clock reports no time: keep the last velocity rather than divide by zero.
  if (dt > 0) SetParticleVelocity((p.y - old.y) / dt * particlesParallax);
}

void CameraController::SetCurrentDistanceAsWantedOffset() {
  // Both tweens are paused first, or a running one would overwrite the offsets measured here.
  offsetTweenY.Pause();
  offsetTweenX.Pause();
  // Measures where the rig really is, edge clamping included: a player at 4 with the rig held at 2
  // gives -2, so the next tween starts without a jump.
  const tw::Vec3 d = transform().Position() - HeroinePosition();
  offsetX = d.x;
  offsetY = d.y;
}

void CameraController::TweenSquidToTutorialPosition(bool makeRoomForBonus) {
  SetCurrentDistanceAsWantedOffset();
  offsetTweenY.SetEase(tw::EaseType::OutSine);
  offsetTweenY.Restart(offsetY, tutorialOffsetY, TutorialMoveSeconds);
  // Set directly, since the horizontal tween was paused above and stays so.
  if (makeRoomForBonus) offsetX = buttonsOffsetX;
}

void CameraController::TweenSquidToGamePosition() {
  SetCurrentDistanceAsWantedOffset();
  offsetTweenY.Restart(offsetY, heroineOffsetY, GameMoveSeconds);
  offsetTweenX.SetEase(tw::EaseType::InOutQuad);
  offsetTweenX.Restart(offsetX, 0.0f, SideMoveSeconds);
}

void CameraController::TweenSquidToApexPosition() {
  SetCurrentDistanceAsWantedOffset();
  offsetTweenY.SetEase(tw::EaseType::OutSine);
  // An offset of 0 centres the rig on the player, so the half turn pivots around them.
  offsetTweenY.Restart(offsetY, 0.0f, ApexMoveSeconds);
  offsetTweenX.SetEase(tw::EaseType::InOutQuad);
  offsetTweenX.Restart(offsetX, 0.0f, SideMoveSeconds);
}

void CameraController::StartScreenshake(float power) {
  // The negated test also turns away NaN. A power of 0.25 starts the clip at 0.75.
  if (!(power > 0) || !shakeAnimator) return;
  // A stronger shake starts earlier in the clip and so lasts longer.
  shakeAnimator->Play(ShakeState, 0, std::clamp(1.0f - power, 0.001f, 0.999f));
}

void CameraController::ZoomInAfterApex() {
  TweenSquidToApexPosition();
  if (cam) {
    zoomTween.SetEase(zoomEase);
    // Runs for the same time and with the same curve as the turn below, so both finish together.
    zoomTween.Restart(zoomFraction, WantedZoomFraction(-1), ApexTurnSeconds);
  }
  apexAngleTween.Kill();
  apexAngleTween = tw::TweenLocalAngle(gameObject(), 180.0f, ApexTurnSeconds).SetEase(zoomEase);
}

void CameraController::OnSurfaceLevelReenter() {
  // Has to run before the rig is moved, because it measures the offset from the rig's present
  // position.
  TweenSquidToGamePosition();
  // A turn still in progress would override the angle set below.
  apexAngleTween.Kill();
  const tw::Vec3 p = transform().Position();
  transform().SetPosition(tw::Vec3{-p.x, 0, -1});
  transform().SetLocalAngle(0);
}

void CameraController::Reset() {
  // Matches the fraction applied below, so the next late update starts a zoom only if the run's
  // level calls for another fraction.
  cachedLevel = -1;
  transform().SetPosition(tw::Vec3{0, HeroinePosition().y + tutorialOffsetY, -10});
  zoomTween.Pause();
  SetZoomFraction(WantedZoomFraction(-1));
}

void CameraController::OnGameOver() {
  SetParticleVelocity(0);
  zoomTween.Pause();
}

float CameraController::GetCurrentZoom() const {
  if (!cam || designSize.y <= 0) return 1;
  // A size of 2.5 with a design height of 10 gives 0.5, meaning half the design height is in view.
  return cam->OrthographicSize() / (designSize.y * 0.5f);
}

}  // namespace tidewell
