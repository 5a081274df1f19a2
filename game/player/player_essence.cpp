// The trailing essence piece: settling in, merging, dividing and scattering.
#include "game/player/player_essence.h"

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/content/fields.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/piece_drift.h"

namespace tidewell {

namespace {
// Runs a chain piece through settling, merging, scattering and reuse. One tween at a time drives
// its gap or its loose flight, while a separate delayed call changes the value of a piece that
// receives a merge. In a merge one piece gets StartCombine and the other StartCombineToThis; both
// use this duration, so the first is hidden about when the second shows its new value. Recycle
// clears all of this state before a piece is used again.
constexpr float CombineSeconds = 0.4f;
}

void PlayerEssence::ReadFields(const tw::Fields& fields) {
  fields.Read("essence1", essence1);
  fields.Read("essence3", essence3);
  fields.Read("essence9", essence9);
  fields.Read("spriteRenderer", spriteRenderer);
}

void PlayerEssence::OnCreate() {
  // A renderer set through the fields wins; the search is only a fallback.
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<tw::SpriteRenderer>(true);
  animator = gameObject().GetComponentInChildren<tw::Animator>(true);
  if (animator)
    tw::AnimationEvents::On(animator->gameObject())
        .Add(
            "OnDivideAnimationEnd", [this](std::string_view) { OnDivideAnimationEnd(); }, this);
  // Applied again because a state set before the renderer was known had no sprite to change.
  SetState(state);
}

void PlayerEssence::OnDestroy() {
  KillTween();
  combineCall.Kill();
}

void PlayerEssence::Recycle() {
  KillTween();
  // A merge still pending here would later raise the recycled piece from 1 to 3.
  combineCall.Kill();
  combineStarted = false;
  slidesIntoOther = false;
  distanceToPrevious = 0;
  velocity = {0, 0, 0};
  // This also makes HasBeenCombinedIntoOther false again, since that reads the renderer's enabled
  // flag.
  if (spriteRenderer) spriteRenderer->SetEnabled(true);
  SetState(State::One);
}

void PlayerEssence::KillTween() {
  tween.Kill();
  tween = {};
}

void PlayerEssence::UpdatePosition(tw::Vec3 p) {
  tw::Transform& t = transform();
  velocity = p - t.Position();
  t.SetPosition(p);
}

void PlayerEssence::FlowDown() {
  KillTween();
  distanceToPrevious = 0;
  tween = tw::Tween::FromTo([this](float v) { distanceToPrevious = v; }, 0.0f, followStdDistance, 0.7f)
              .SetEase(tw::EaseType::OutBack)
              .SetLink(&gameObject());
}

bool PlayerEssence::IsMoving() const { return tween.IsPlaying(); }

bool PlayerEssence::IsCombinable() const { return !tween.IsPlaying() && !combineStarted; }

void PlayerEssence::StartCombine() {
  combineStarted = true;
  // Unlike combineStarted, which the receiving piece sets too, this marks only the piece whose
  // value passes to the other.
  slidesIntoOther = true;
  KillTween();
  // Frame time, not the game clock: a merge during the world-change slow motion takes 0.4 s too.
  tween = tw::Tween::To([this] { return distanceToPrevious; }, [this](float v) { distanceToPrevious = v; },
                        0.0f, CombineSeconds)
              .SetEase(tw::EaseType::InQuad)
              .SetLink(&gameObject())
              .OnComplete([this] {
                // The disabled renderer doubles as the signal that the slide is over.
                if (spriteRenderer) spriteRenderer->SetEnabled(false);
              });
}

void PlayerEssence::StartCombineToThis() {
  combineStarted = true;
  // Only one change of value may be pending, or a single merge could raise the piece twice.
  combineCall.Kill();
  combineCall = tw::Tween::DelayedCall(CombineSeconds, [this] { TakeMergedValue(); })
                    .SetTimeBase(tw::TimeBase::Unscaled)
                    .SetLink(&gameObject());
}

void PlayerEssence::TakeMergedValue() {
  if (state == State::Three) {
    // A nine never merges again.
    SetState(State::Nine);
  } else if (state == State::One) {
    SetState(State::Three);
    // A fresh three may merge again, so the mark is cleared; the branch for nine leaves it set,
    // which keeps IsCombinable false.
    combineStarted = false;
  }
  if (animator) animator->Play("player_essence_combine", 0, 0);
}

void PlayerEssence::FinishMerge() {
  // Killing the call before taking the value keeps it from firing later: a one would otherwise
  // become 3 now and 9 afterwards.
  if (!combineCall.IsPlaying()) return;
  combineCall.Kill();
  TakeMergedValue();
}

bool PlayerEssence::HasBeenCombinedIntoOther() const { return spriteRenderer && !spriteRenderer->Enabled(); }

void PlayerEssence::SetState(State newState) {
  state = newState;
  if (!spriteRenderer) return;
  const std::string& name = state == State::Nine ? essence9 : state == State::Three ? essence3 : essence1;
  spriteRenderer->SetSprite(tw::Sprite::Find(name));
}

int PlayerEssence::GetValue() const {
  switch (state) {
    case State::Three: return 3;
    case State::Nine: return 9;
    case State::One: break;
  }
  return 1;
}

void PlayerEssence::OnSquidDeath() {
  KillTween();
  tween = StartDeathDrift(*this, velocity);
}

void PlayerEssence::MoveFromBonus(tw::Vec3 direction) {
  KillTween();
  tween = StartBonusDrift(*this, velocity, direction);
}

void PlayerEssence::Divide() {
  // When the clip plays, its end event switches the piece off later.
  if (animator && animator->Play("player_essence_divide", 0, 0)) return;
  // Without the clip there is no end event to wait for.
  OnDivideAnimationEnd();
}

void PlayerEssence::OnDivideAnimationEnd() { gameObject().SetActive(false); }

}  // namespace tidewell
