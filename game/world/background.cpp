// One background tile and its game-over overlay.
#include "game/world/background.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace tidewell {

namespace {
// Manages one tile's game-over overlay and reports the tile's extent. StartGameOverFade switches
// the overlay on and lets a tween drive its alpha, while Reset stops that tween and hides the
// overlay again. The single fade member holds whichever tween is running, so each path that
// starts, hides or destroys kills it first.
constexpr float FadeSeconds = 0.5f;
}

void Background::ReadFields(const tw::Fields& f) {
  f.Read("sprite", sprite);
  f.Read("gameOverSprite", gameOverSprite);
}

void Background::Reset() {
  fade.Kill();
  if (gameOverSprite) gameOverSprite->gameObject().SetActive(false);
}

void Background::StartGameOverFade() {
  if (!gameOverSprite) return;
  fade.Kill();
  gameOverSprite->gameObject().SetActive(true);
  // Alpha is zeroed before the tween's first step so that the overlay does not flash at its old
  // opacity; being linear, the fade stands at alpha 0.5 after 0.25 s.
  gameOverSprite->SetColor(tw::Color{1, 1, 1, 0});
  tw::SpriteRenderer* overlay = gameOverSprite;
  fade = tw::Tween::FromTo(
             [overlay](float a) {
               tw::Color c = overlay->GetColor();
               c.a = a;
               overlay->SetColor(c);
             },
             0.0f, 1.0f, FadeSeconds)
             .SetEase(tw::EaseType::Linear)
             .SetLink(&gameObject());
}

tw::WorldRect Background::GetBounds() const {
  if (!sprite) return {};
  const tw::Bounds b = sprite->GetBounds();
  if (b.empty) return {};
  const tw::Vec3 lo = b.Min(), hi = b.Max();
  return {lo.x, lo.y, hi.x, hi.y};
}

void Background::OnDestroy() { fade.Kill(); }

}  // namespace tidewell
