// A flight of one essence picture, stepped by a single tween whose value is the time since its start.
#include "game/rewards/ui_essence.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "game/rewards/essence_tweener.h"

namespace tidewell {

// Moves one picture across the screen with a single linear tween whose value is elapsed seconds.
// StartTween picks the sprite and schedules the tween, Begin fixes both ends of the path, Step
// derives position and scale from the time, and Land gives the picture back and runs the callback.
// Points are kept in pixels with y up, while the canvas matrices use y down, so each crossing
// flips y: at height 1000, 300 becomes 700.
tw::Vec2 FlightEnd::ScreenPoint() const {
  const float height = static_cast<float>(tw::Screen::Height());
  if (kind == Kind::Ui) {
    tw::GameObject* element = ui.Get();
    if (!element) return {};
    const tw::Vec2 at = element->transform().Position().xy();
    if (const tw::Canvas* c = element->GetComponentInParent<tw::Canvas>()) {
      const tw::Vec2 topDown = c->WorldToScreen().Apply(at);
      return {topDown.x, height - topDown.y};
    }
    return at;
  }
  if (const tw::Camera* camera = tw::Camera::Main()) return camera->WorldToScreenPoint(world).xy();
  return world.xy();
}

void UiEssence::ReadFields(const tw::Fields& f) {
  f.Read("essence3", essence3);
  f.Read("essence9", essence9);
}

void UiEssence::OnCreate() {
  image = gameObject().GetComponent<tw::UiImage>();
  canvas = gameObject().GetComponentInParent<tw::Canvas>();
  // The sprite set in the template serves as the picture of a one, so it is remembered before any
  // flight replaces it.
  if (image) essence1 = image->Sprite();
}

void UiEssence::PlaceAtScreen(tw::Vec2 screen) {
  screenPosition = screen;
  if (!canvas) canvas = gameObject().GetComponentInParent<tw::Canvas>();
  const float height = static_cast<float>(tw::Screen::Height());
  tw::Vec2 world = screen;
  if (canvas) world = canvas->ScreenToWorld().Apply({screen.x, height - screen.y});
  transform().SetPosition(tw::Vec3{world, transform().Position().z});
}

void UiEssence::SetBurst(tw::Tween move, tw::Tween scale) {
  burstMove = move;
  burstScale = scale;
}

void UiEssence::KillTweens() {
  flight.Kill();
  burstMove.Kill();
  burstScale.Kill();
}

// The tween runs for 0.3 s after the delay, but the returned time leaves out the 0.05 s pause: a
// delay of 0.1 returns 0.35, and the callback comes at about 0.4.
float UiEssence::StartTween(FlightEnd to, PlayerEssence::State amount, float delay, OnComplete onComplete,
                            float sfxPitch, bool sound) {
  if (image) {
    const std::string& picture = amount == PlayerEssence::State::Nine    ? essence9
                                 : amount == PlayerEssence::State::Three ? essence3
                                                                         : essence1;
    // An empty name leaves the current sprite in place.
    if (!picture.empty()) image->SetSprite(picture);
  }
  target = to;
  callback = std::move(onComplete);
  pitch = sfxPitch;
  playSfx = sound;
  sounded = false;
  // A zoomed-out camera shows the field's pieces smaller: the picture starts at their size.
  const float zoom = owner ? owner->CurrentZoom() : 1.0f;
  // At zoom 2 the factor is 0.275; a zoom of zero or less falls back to 0.55, which avoids the
  // division.
  const float k = zoom > 0 ? 0.55f / zoom : 0.55f;
  tw::Vec3 s = transform().LocalScale();
  transform().SetLocalScale({s.x * k, s.y * k, s.z * 0.55f});
  flight.Kill();
  const float length = Duration + PostDelay;
  // Value range and length are equal and the ease is linear, so Step receives plain seconds; the
  // easing of the path is applied there.
  flight = tw::Tween::FromTo([this](float t) { Step(t); }, 0.0f, length, length)
               .SetEase(tw::EaseType::Linear)
               .SetDelay(std::max(0.0f, delay))
               .OnStart([this] { Begin(); })
               .OnComplete([this] { Land(); });
  return Duration + delay;
}

// The burst tweens end before the start point and scale are read, so they cannot go on moving the
// picture against the flight.
void UiEssence::Begin() {
  burstMove.Kill();
  burstScale.Kill();
  if (!canvas) canvas = gameObject().GetComponentInParent<tw::Canvas>();
  const float height = static_cast<float>(tw::Screen::Height());
  const tw::Vec2 world = transform().Position().xy();
  if (canvas) {
    const tw::Vec2 topDown = canvas->WorldToScreen().Apply(world);
    startScreen = {topDown.x, height - topDown.y};
  } else {
    startScreen = world;
  }
  endScreen = target.ScreenPoint() + tw::Vec2{tw::Random::Range(-15.0f, 15.0f), 0};
  startScale = transform().LocalScale();
  screenPosition = startScreen;
}

void UiEssence::Step(float seconds) {
  // Clamped because the tween runs on past Duration: from 0.25 to 0.3 s the value stays 1 and the
  // picture rests at its target.
  const float u = std::clamp(seconds / Duration, 0.0f, 1.0f);
  const float eased = tw::Ease::Evaluate(tw::EaseType::OutQuad, u);
  PlaceAtScreen(startScreen + (endScreen - startScreen) * eased);
  const tw::Vec3 rest{UiScale, UiScale, 1};
  transform().SetLocalScale(tw::Vec3::Lerp(startScale, rest, u));
  // Several steps can fall into the pause, so the flag keeps the sound to one per flight.
  if (u >= 1 && !sounded) {
    sounded = true;
    if (playSfx && owner) owner->PlayCountSound(pitch);
  }
}

void UiEssence::Land() {
  // The callback may start another flight from this pool: hand the picture back first.
  OnComplete done = std::move(callback);
  callback = nullptr;
  if (owner)
    owner->Release(this);
  else
    tw::GameObject::Destroy(&gameObject());
  if (done) done();
}

}  // namespace tidewell
