// The trailing egg: its gap, its scatter at game over and its flight to the collection button.
#include "game/player/player_egg.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/audio/sound_manager.h"
#include "game/player/piece_drift.h"
#include "game/progress/egg.h"

namespace tidewell {

namespace {

/// Screen pixels (lower-left origin, y up) of `obj`: through its canvas for a user-interface
/// element, else through the game camera.
tw::Vec3 ScreenPointOf(const tw::GameObject& obj, const tw::Camera* camera) {
  const tw::Vec3 world = obj.transform().Position();
  // The canvas yields pixels counted from the top, so y is flipped against the camera's height:
  // 200 from the top of a 1000 pixel view becomes 800. Without a camera the world position is
  // returned unconverted.
  if (const tw::Canvas* canvas = obj.GetComponentInParent<tw::Canvas>(); canvas && camera) {
    const tw::Vec2 topDown = canvas->WorldToScreen().Apply(world.xy());
    return {topDown.x, static_cast<float>(camera->PixelHeight()) - topDown.y, 1};
  }
  return camera ? camera->WorldToScreenPoint(world) : world;
}

}  // namespace

void PlayerEgg::OnCreate() {}

// The tween's callbacks capture this component, so they must stop with it.
void PlayerEgg::OnDestroy() { KillTween(); }

tidewell::Egg* PlayerEgg::Egg() const { return gameObject().GetComponent<tidewell::Egg>(); }

void PlayerEgg::KillTween() {
  tween.Kill();
  tween = {};
}

void PlayerEgg::UpdatePosition(tw::Vec3 p) {
  tw::Transform& t = transform();
  // Taken before the move, or it would be zero; StartDeathDrift later turns it into a speed.
  velocity = p - t.Position();
  t.SetPosition(p);
}

void PlayerEgg::FlowDown(float lastEssencePos) {
  KillTween();
  // Set at once, so the gap is right even before the tween's first step. With gaps summing to 2.1
  // it starts at -2.1 and needs 2.8 s to reach 0.7, overshooting a little before it settles.
  distanceToPrevious = -lastEssencePos;
  tween = tw::Tween::FromTo([this](float v) { distanceToPrevious = v; }, -lastEssencePos, followStdDistance,
                            0.7f + lastEssencePos)
              .SetEase(tw::EaseType::OutBack)
              .SetLink(&gameObject());
}

float PlayerEgg::TweenToUi(bool surface) {
  const tidewell::Egg* egg = Egg();
  const bool isShortcut = egg && egg->IsShortcut();
  KillTween();
  const float duration = isShortcut && !surface ? 0.0f : 0.4f;
  TweenToSquidpedia(surface, duration);
  return duration;
}

void PlayerEgg::TweenToSquidpedia(bool surface, float duration) {
  const tidewell::Egg* egg = Egg();
  const bool isShortcut = egg && egg->IsShortcut();
  const tw::Camera* camera = tw::Camera::Main();
  // The flight is tweened in screen pixels and converted back to world space at each step, so it
  // keeps its course on the screen even while the camera moves.
  ScreenPosition = camera ? camera->WorldToScreenPoint(transform().Position()) : transform().Position();
  // Without a button the target stays the starting point: the egg holds its place on the screen
  // and is still destroyed at the end.
  tw::Vec3 target = ScreenPosition;
  if (!(isShortcut && !surface))
    if (const tw::GameObject* button = tw::GameObject::Find(CollectionButtonPath))
      target = ScreenPointOf(*button, camera);

  if (duration <= 0) {
    // A shortcut egg counted at game over vanishes at once and silently.
    tw::GameObject::Destroy(&gameObject());
    return;
  }
  tween = tw::Tween::To([this] { return ScreenPosition; },
                        [this](tw::Vec3 v) {
                          ScreenPosition = v;
                          if (const tw::Camera* cam = tw::Camera::Main())
                            transform().SetPosition(cam->ScreenToWorldPoint({v.x, v.y, 1}));
                        },
                        target, duration)
              .SetEase(tw::EaseType::OutQuad)
              .SetLink(&gameObject())
              .OnComplete([this, isShortcut] {
                // A shortcut egg makes no sound on arrival, even when it does fly.
                if (!isShortcut)
                  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundEffect("egg_to_pedia");
                tw::GameObject::Destroy(&gameObject());
              });
}

void PlayerEgg::OnSquidDeath() {
  // The gap tween and the drift share one field, so the old one is stopped before its handle is
  // overwritten.
  KillTween();
  tween = StartDeathDrift(*this, velocity);
}

void PlayerEgg::MoveFromBonus(tw::Vec3 direction) {
  KillTween();
  tween = StartBonusDrift(*this, velocity, direction);
}

}  // namespace tidewell
