// The flights of essence: the row (pitch) rule, payments, the game-over count, the mission burst,
// and the pool of pictures they fly with.
#include "game/rewards/essence_tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_manager.h"
#include "game/progress/game_manager.h"
#include "game/ui/ingame_pickups.h"
#include "game/world/camera_controller.h"

namespace tidewell {

namespace {
// Moves essence as pictures between screen points and changes the balance as they leave or land. A
// flight takes a picture from the idle list, starts its tween with a landing callback, and gives
// the picture back through Release; when no picture can be had, a timed call stands in, so the
// callback still runs. Both ways raise `inAir` at the start, and others wait on that count.
// Payments and single flights share the row state that sets their pitch, as does the mission
// burst, while the game-over count derives pitch from its own index.
constexpr float BurstRealSeconds = 0.2f;
}  // namespace

void EssenceTweener::ReadFields(const tw::Fields& f) {
  f.Read("uiEssenceFab", uiEssenceFab);
  f.Read("mainUiEssence", mainUiEssence);
  f.Read("shopUiEssence", shopUiEssence);
  f.Read("pickupCounter", pickupCounter);
  f.Read("camera", camera);
  f.Read("maxRowTimeDelta", maxRowTimeDelta);
}

void EssenceTweener::OnServiceCreate() {
  canvas = gameObject().GetComponent<tw::Canvas>();
  // Space for 1024 pointers, so the pool can grow to four times its warm size before these lists
  // reallocate.
  all.reserve(4 * WarmFlights);
  idle.reserve(4 * WarmFlights);
  batch.reserve(4 * WarmFlights);
  if (!uiEssenceFab) return;
  // Each picture flies on one tween and may be pushed out on another first (the game-over count).
  if (tw::TweenSystem* tweens = tw::TweenSystem::Current())
    tweens->Reserve(tweens->PoolSize() + 2 * WarmFlights);
  for (int i = 0; i < WarmFlights; ++i) {
    UiEssence* e = uiEssenceFab->Instantiate(&gameObject())->GetComponent<UiEssence>();
    if (!e) return;
    e->owner = this;
    // Idle pictures must be inactive: FlightsNow tells a flying picture by its active flag alone.
    e->gameObject().SetActive(false);
    all.push_back(e);
    idle.push_back(e);
  }
}

float EssenceTweener::CurrentZoom() const {
  const CameraController* c = camera.Get();
  return c ? c->GetCurrentZoom() : 1.0f;
}

tw::Vec2 EssenceTweener::ScreenPointOf(tw::GameObject& object) {
  const bool onCanvas = object.GetComponentInParent<tw::Canvas>() != nullptr;
  return onCanvas ? FlightEnd::AtUi(&object).ScreenPoint()
                  : FlightEnd::AtWorld(object.transform().Position()).ScreenPoint();
}

// Returns null when there is no template or it lacks a UiEssence; `inAir` is then untouched and
// the caller has to use BlindFlight. Each picture handed out needs exactly one Release, or the
// count stays wrong and FlightsInAir misleads those who wait on it.
UiEssence* EssenceTweener::Acquire(tw::Vec2 screen, tw::Vec3 localScale) {
  UiEssence* e = nullptr;
  if (!idle.empty()) {
    e = idle.back();
    idle.pop_back();
  } else if (uiEssenceFab) {
    // A pay-in or a long chain outgrew the pool: it grows once and keeps the pictures.
    e = uiEssenceFab->Instantiate(&gameObject())->GetComponent<UiEssence>();
    if (!e) return nullptr;
    e->owner = this;
    all.push_back(e);
  } else {
    return nullptr;
  }
  e->gameObject().SetActive(true);
  // A reused picture still has the angle and scale of its last flight.
  e->transform().SetLocalAngle(0);
  e->transform().SetLocalScale(localScale);
  e->PlaceAtScreen(screen);
  ++inAir;
  return e;
}

void EssenceTweener::Release(UiEssence* flight) {
  // Tweens end before the picture goes idle, so that none of them can move it during its next
  // flight.
  flight->KillTweens();
  flight->gameObject().SetActive(false);
  idle.push_back(flight);
  --inAir;
}

void EssenceTweener::BlindFlight(float delay, UiEssence::OnComplete callback) {
  // Without a picture to fly with, the essence still arrives on time.
  ++inAir;
  tw::Tween::DelayedCall(delay + FlightDuration + PostDelay, [this, done = std::move(callback)]() mutable {
    // Counted down before the callback, so code called from there no longer sees this flight in
    // the air.
    --inAir;
    if (done) done();
  }).SetLink(&gameObject());
}

void EssenceTweener::FlightsNow(std::vector<const UiEssence*>& out) const {
  for (const UiEssence* e : all)
    if (e->gameObject().ActiveSelf()) out.push_back(e);
}

void EssenceTweener::PlayCountSound(float pitch) {
  SoundManager* sm = SoundManager::Instance();
  orvel::audio::SoundEffect* sfx = sm ? sm->PlaySoundEffect("essence_count") : nullptr;
  if (tw::AudioSource* source = sfx ? sfx->Source() : nullptr) source->SetPitch(pitch);
}

// Compares planned start times, not call times. With a delta of 0.06 and the last start at 1.00, a
// start at 1.05 extends the row and one at 1.10 resets it to 0. Pitch climbs by 0.05 per flight:
// 1.5 at ten in the row, 2 from twenty on.
float EssenceTweener::CountInRow(float delay, bool& sound) {
  const float t = static_cast<float>(tw::Runtime::Current().Time().time) + delay;
  const float previous = lastEssenceSentTime;
  if (!(t - maxRowTimeDelta > lastEssenceSentTime))
    essenceInRow += 1;
  else
    essenceInRow = 0;
  lastEssenceSentTime = t;
  // Two flights started in one frame with the same delay would sound as one.
  sound = t != previous;
  return 1.0f + std::min(essenceInRow / 20.0f, 1.0f);
}

UiEssence::OnComplete EssenceTweener::AddOne() {
  // The counter is looked up on landing, not at the start, so if it has gone meanwhile the unit
  // goes straight to the profile.
  return [this] {
    if (IngamePickups* counter = pickupCounter.Get())
      counter->AddToCount();
    else if (GameManager* gm = GameManager::Instance())
      gm->AddToEssence(1);
  };
}

float EssenceTweener::TweenEssence(FlightEnd from, PlayerEssence::State state, float delay, FlightEnd to,
                                   UiEssence::OnComplete callback) {
  bool sound = false;
  float pitch = CountInRow(delay, sound);
  // Past a hundred in the row the pitch jumps from its cap of 2 to 3.
  if (essenceInRow > 100) pitch += 1;
  UiEssence* e = Acquire(from.ScreenPoint(), {UiEssence::UiScale, UiEssence::UiScale, 1});
  if (!e) {
    BlindFlight(delay, std::move(callback));
    return delay + FlightDuration;
  }
  return e->StartTween(to, state, delay, std::move(callback), pitch, sound);
}

float EssenceTweener::TweenEssenceToMainUiEssence(tw::Vec3 worldPoint, PlayerEssence::State state,
                                                  float delay) {
  return TweenEssence(FlightEnd::AtWorld(worldPoint), state, delay, FlightEnd::AtUi(mainUiEssence.Get()),
                      AddOne());
}

float EssenceTweener::PayFrom(tw::GameObject* counter, tw::Vec3 receiverWorldPoint, float delay,
                              UiEssence::OnComplete callback) {
  GameManager* gm = GameManager::Instance();
  // Zero marks a refused payment; with a delay of 0 or more, a started flight returns at least its
  // flight time. The unit is taken before the flight starts, so the balance already reflects it
  // while the picture travels.
  if (!gm || gm->Essence() <= 0) return 0;
  if (IngamePickups* c = pickupCounter.Get())
    c->WithDrawFromCount();
  else
    gm->AddToEssence(-1);
  return TweenEssence(FlightEnd::AtUi(counter), PlayerEssence::State::One, delay,
                      FlightEnd::AtWorld(receiverWorldPoint), std::move(callback));
}

float EssenceTweener::TweenEssenceFromMainUiEssence(tw::Vec3 receiverWorldPoint, float delay,
                                                    UiEssence::OnComplete callback) {
  return PayFrom(mainUiEssence.Get(), receiverWorldPoint, delay, std::move(callback));
}

float EssenceTweener::TweenEssenceFromShopUiEssence(tw::Vec3 receiverWorldPoint, float delay,
                                                    UiEssence::OnComplete callback) {
  tw::GameObject* from = shopUiEssence.Get();
  return PayFrom(from ? from : mainUiEssence.Get(), receiverWorldPoint, delay, std::move(callback));
}

float EssenceTweener::TweenAllEssenceAfterGameOver(const std::vector<PlayerEssence*>& essences) {
  // Field units to canvas units: the width of the canvas over the width the camera shows.
  float toCanvas = 1;
  if (const CameraController* c = camera.Get(); c && canvas) {
    // A canvas 1920 units wide over a view of 12 field units gives 160 canvas units per field
    // unit. A view of zero width keeps the factor at 1 and avoids the division.
    const float shown = c->AspectAdjustedDesignSize().x * c->GetCurrentZoom();
    if (shown > 0) toCanvas = canvas->Root().Size().x / shown;
  }
  bool spread = false;
  batch.clear();
  for (const PlayerEssence* piece : essences) {
    const int v = piece->GetValue();
    const tw::Vec2 at = FlightEnd::AtWorld(piece->transform().Position()).ScreenPoint();
    for (int k = 0; k < v; ++k) {
      UiEssence* e = Acquire(at, {UiEssence::UiScale, UiEssence::UiScale, 1});
      // Set even when no picture was had, so the timing is the same with blind flights.
      if (v >= 2) spread = true;
      if (e && v >= 2) {
        const float s = tw::Random::Range(0.3f, 1.0f);
        // The offset is the up direction turned by `a`: 0 degrees pushes up, 90 pushes left. `s`
        // scales both distance and time, so s = 0.5 moves 0.7 field units in 0.3 s.
        const float a = static_cast<float>(tw::Random::Range(-180, 180)) * tw::Deg2Rad;
        const float length = 1.4f * s * toCanvas;
        const tw::Vec3 offset{-tw::Sin(a) * length, tw::Cos(a) * length, 0};
        tw::Transform* t = &e->transform();
        tw::Tween move = tw::Tween::To([t] { return t->LocalPosition(); },
                                       [t](tw::Vec3 p) { t->SetLocalPosition(p); }, offset, 0.6f * s)
                             .SetRelative()
                             .SetEase(tw::EaseType::OutQuad);
        e->SetBurst(move, {});
      }
      // Null entries are kept too: the index sets delay and pitch, and a missing picture must
      // still pay its unit.
      batch.push_back(e);
    }
  }
  // The longest push lasts 0.6 s, so at 0.61 s all pictures have come to rest before the first
  // leaves.
  const float c = spread ? 0.61f : 0.1f;
  const int clones = static_cast<int>(batch.size());
  for (int i = 0; i < clones; ++i) {
    const float delay = c + 0.05f * static_cast<float>(i);
    const float pitch = 1.0f + std::min(static_cast<float>(i) / 20.0f, 1.0f);
    if (UiEssence* e = batch[static_cast<size_t>(i)])
      e->StartTween(FlightEnd::AtUi(mainUiEssence.Get()), PlayerEssence::State::One, delay, AddOne(), pitch,
                    true);
    else
      BlindFlight(delay, AddOne());
  }
  // An empty list still returns 0.1 s.
  return c + 0.05f * static_cast<float>(clones);
}

void EssenceTweener::HoldBackCounter(int amount) {
  if (IngamePickups* counter = pickupCounter.Get()) counter->HoldBack(amount);
}

// Has no fallback to the profile, unlike AddOne: the unit is already booked, and adding it there
// would count it twice.
UiEssence::OnComplete EssenceTweener::ShowOne() {
  return [this] {
    if (IngamePickups* counter = pickupCounter.Get()) counter->RevealOne();
  };
}

float EssenceTweener::DualTweenFromUiMission(tw::Vec2 screenPoint, tw::Vec2 screenCenter, float delay,
                                             bool booked) {
  UiEssence* e = Acquire(screenPoint, {0.3f, 0.3f, 1});
  const float d = tw::Random::Range(0.8f, 2.0f);
  const float k = tw::Random::Range(1.0f, 1.3f);
  bool sound = false;
  // Called before the check for a picture, so a blind flight still takes its place in the row.
  const float pitch = CountInRow(delay, sound);
  (void)sound;  // the burst always sounds
  if (!e) {
    BlindFlight(BurstRealSeconds + delay, booked ? ShowOne() : AddOne());
    return delay + BurstRealSeconds + FlightDuration;
  }
  const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
  // Pixels become canvas units through the scale factor: 100 pixels from the centre with d = 1 and
  // a scale of 2 gives a push of 15 units.
  const tw::Vec2 away = (screenPoint - screenCenter) * (0.3f * d / scale);
  tw::Transform* t = &e->transform();
  tw::Tween move = tw::Tween::To([t] { return t->LocalPosition(); },
                                 [t](tw::Vec3 p) { t->SetLocalPosition(p); }, tw::Vec3{away, 0}, d / 2)
                       .SetRelative()
                       .SetEase(tw::EaseType::OutCubic);
  const float size = UiEssence::UiScale * k;
  tw::Tween grow = tw::Tween::To([t] { return t->LocalScale(); }, [t](tw::Vec3 s) { t->SetLocalScale(s); },
                                 tw::Vec3{size, size, size}, d / 2)
                       .SetEase(tw::EaseType::OutCubic);
  // Both tweens last d / 2, at least 0.4 s, so at normal game speed the flight to the counter
  // starts while they are still running.
  e->SetBurst(move, grow);
  tw::Ref<UiEssence> flight(e);
  // Unscaled time lets the burst end after 0.2 s even if game time is slowed or stopped. The ref
  // covers a picture destroyed in the meantime, in which case no flight starts.
  tw::Tween::DelayedCall(BurstRealSeconds,
                         [this, flight, delay, pitch, booked] {
                           if (UiEssence* f = flight.Get())
                             f->StartTween(FlightEnd::AtUi(mainUiEssence.Get()), PlayerEssence::State::One,
                                           delay, booked ? ShowOne() : AddOne(), pitch, true);
                         })
      .SetTimeBase(tw::TimeBase::Unscaled)
      .SetLink(&gameObject());
  return delay + BurstRealSeconds + FlightDuration;
}

}  // namespace tidewell
