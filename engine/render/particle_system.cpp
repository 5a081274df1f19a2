// Particle emission, motion and drawing over a fixed pool.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace tw {

namespace {

// Runs a particle effect in a preallocated pool whose first count_ slots are the living particles.
// Each late update calls Simulate, which moves and retires old particles, works out how many new
// ones the rates and bursts owe, and passes that number to Emit and EmitOne. Particles are stored
// in world or object coordinates depending on simulationSpace, and drawing, bounds and position
// queries convert accordingly. Changing simulationSpace while particles live would therefore
// reinterpret their stored positions. Fractions of particles not yet emitted are carried between
// steps.
constexpr float Gravity = 9.81f;
constexpr int DefaultMaxParticles = 256;
constexpr int MaxPoolSize = 100000;

// Accepts a pair or a single number, which sets both ends alike. Without the key, `out` keeps its
// value.
void ReadRange(const Fields& f, std::string_view key, RandomRange& out) {
  if (f.IsList(key)) {
    std::vector<float> v;
    f.Read(key, v);
    if (v.size() != 2) f.Fail(key, "expected a number or [min, max]");
    out = {v[0], v[1]};
  } else if (f.Has(key)) {
    float v = 0;
    f.Read(key, v);
    out = RandomRange(v);
  }
}

float AlphaFade(float t, float fadeIn, float fadeOut) {
  float a = 1;
  if (fadeIn > 0 && t < fadeIn) a *= t / fadeIn;
  if (fadeOut > 0 && t > 1 - fadeOut) a *= std::max(0.0f, (1 - t) / fadeOut);
  return a;
}

}  // namespace

// A fixed value uses up no random number.
float RandomRange::Pick() const { return min == max ? min : Random::Range(min, max); }

Color StartColor::Pick() const {
  if (mode == StartColorMode::TwoColors) return Color::Lerp(colorMin, colorMax, Random::Value());
  return color;
}

ParticleSystem::ParticleSystem() { pool_.resize(DefaultMaxParticles); }

void ParticleSystem::SetMaxParticles(int count) {
  count = std::clamp(count, 1, MaxPoolSize);
  // An unchanged size keeps the living particles; any other size drops them with the old pool.
  if (count == MaxParticles()) return;
  // A fresh pool of exactly this size: assigning into the old one would keep its capacity, and most
  // systems ask for far fewer than the default.
  std::vector<Particle>(static_cast<size_t>(count)).swap(pool_);
  count_ = 0;
}

void ParticleSystem::Play() {
  // Calling this while already playing changes nothing; to restart the cycle, call Stop first.
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  delayLeft_ = startDelay;
  cycleTime_ = 0;
  emitDebt_ = 0;
  distanceDebt_ = 0;
  // Forgets the old position, so a move made while stopped does not count as distance travelled.
  hasLastPosition_ = false;
  burstFired_.assign(bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

// The square root of the area scale gives one factor for uneven scaling: 2 by 8 gives 4.
float ParticleSystem::SizeScale(const Affine& m) const { return std::sqrt(std::fabs(m.Determinant())); }

void ParticleSystem::EmitOne(const Affine& toWorld, Vec2 offset, float age) {
  // A full pool drops the new particle; no living one is replaced.
  if (count_ >= MaxParticles()) return;
  Vec2 pos, dir;
  switch (shape) {
    case ParticleShape::Point: {
      float a = spread > 0 ? Random::Range(-spread, spread) : 0.0f;
      dir = Vec2{0, 1}.Rotated(a);
      break;
    }
    case ParticleShape::Circle: {
      float a = Random::Range(0.0f, 360.0f);
      dir = Vec2{1, 0}.Rotated(a);
      // The square root spreads particles evenly over the disc. Without it, half of them would
      // fall within half the radius, which is only a quarter of the area.
      float r = emitFromEdge ? radius : radius * std::sqrt(Random::Value());
      pos = dir * r;
      break;
    }
    case ParticleShape::Edge:
      pos = {Random::Range(-radius, radius), 0};
      dir = {0, 1};
      break;
  }
  Particle& p = pool_[static_cast<size_t>(count_++)];
  float speed = startSpeed.Pick();
  if (simulationSpace == SimulationSpace::World) {
    p.position = toWorld.Apply(pos) + offset;
    // Normalizing after the transform keeps the object's scale out of the speed.
    p.velocity = toWorld.ApplyVector(dir).Normalized() * speed;
    p.size = startSize.Pick() * SizeScale(toWorld);
  } else {
    p.position = pos;
    p.velocity = dir * speed;
    p.size = startSize.Pick();
  }
  // The lower limit keeps age / lifetime defined when drawing.
  p.lifetime = std::max(startLifetime.Pick(), 1e-4f);
  // A head start longer than the lifetime is held just below it, so the particle is still alive
  // when it is first drawn.
  p.age = std::min(age, p.lifetime * 0.999f);
  p.sizeMul = startSizeMultiplier;
  p.rotation = startRotation.Pick();
  p.spin = angularVelocity.Pick();
  p.color = startColor.Pick();
}

void ParticleSystem::Emit(int count, const Affine& toWorld, Vec2 from, Vec2 to, float seconds) {
  // Spread what one step emits along the way the emitter moved, with the matching ages, so a
  // moving world-space emitter leaves an even stream instead of clumps.
  for (int i = 0; i < count; ++i) {
    // Four particles in a 0.1 s step get f = 0.25, 0.5, 0.75 and 1, hence ages of 0.075, 0.05,
    // 0.025 and 0. The last one is the newest and sits at the emitter's present place.
    float f = (i + 1.0f) / count;
    // Offsets are measured back from `to`, because toWorld already contains the present position.
    Vec2 offset = simulationSpace == SimulationSpace::World ? Vec2::Lerp(from, to, f) - to : Vec2{};
    EmitOne(toWorld, offset, seconds * (1 - f));
  }
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Affine m = transform().LocalToWorld();
  for (int i = 0; i < count; ++i) EmitOne(m, {}, 0);
}

void ParticleSystem::Simulate(float seconds) {
  // Zero, negative and NaN steps do nothing, so a paused clock freezes the effect.
  if (!(seconds > 0)) return;
  // Bursts may be changed while playing; keep one counter per burst.
  if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), 0);
  Affine toWorld = transform().LocalToWorld();
  Vec2 here{toWorld.tx, toWorld.ty};
  Vec2 from = hasLastPosition_ ? lastPosition_ : here;

  // Age and move the living particles first, so the ones emitted now keep their head start.
  Vec2 gravity{0, -Gravity * gravityModifier};
  // Stops at 0 so that strong drag in a long step cannot reverse the motion. Drag 2 over 0.1 s
  // keeps 0.8 of the velocity.
  float keep = std::max(0.0f, 1.0f - drag * seconds);
  Vec2 extra = velocityOverLifetimeEnabled ? velocityOverLifetime : Vec2{};
  for (int i = 0; i < count_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last living particle fills the gap and i stays put, so the moved one is still updated
      // in this pass. Removal is cheap, but the order of particles changes.
      p = pool_[static_cast<size_t>(--count_)];
      continue;
    }
    p.velocity = (p.velocity + gravity * seconds) * keep;
    // The extra velocity is added to the movement only, so it neither builds up nor is slowed by
    // drag.
    p.position += (p.velocity + extra) * seconds;
    p.rotation += p.spin * seconds;
    ++i;
  }

  if (playing_ && emitting_) {
    float step = seconds;
    if (delayLeft_ > 0) {
      delayLeft_ -= step;
      // Only the time left after the delay emits: 0.02 s of delay in a 0.05 s step leaves 0.03 s.
      step = delayLeft_ < 0 ? -delayLeft_ : 0;
      if (delayLeft_ < 0) delayLeft_ = 0;
    }
    if (step > 0) {
      int n = 0;
      emitDebt_ += rateOverTime * step;
      // Whole particles are emitted and the fraction is kept. At 50 per second and 0.015 s steps
      // the debt is 0.75, then 1.5, which emits one and keeps 0.5. Without the carry, such short
      // steps would never emit anything.
      n += static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<int>(emitDebt_);
      if (rateOverDistance > 0 && hasLastPosition_) {
        distanceDebt_ += rateOverDistance * Vec2::Distance(from, here);
        n += static_cast<int>(distanceDebt_);
        distanceDebt_ -= static_cast<int>(distanceDebt_);
      }
      float end = cycleTime_ + step;
      // Bursts due up to the end of this step, across cycle ends for a looping system.
      while (true) {
        // Bursts are checked only up to the end of the current cycle; time beyond it belongs to
        // the next pass of the loop.
        float cycleEnd = std::min(end, duration);
        for (size_t b = 0; b < bursts.size(); ++b) {
          const ParticleBurst& burst = bursts[b];
          // The counter holds how many repeats have fired, so each fires once per cycle even if a
          // long step passes several. Time 0.5, interval 0.25 and 3 cycles fire at 0.5, 0.75 and
          // 1.0.
          while (burstFired_[b] < std::max(burst.cycles, 1) &&
                 burst.time + burstFired_[b] * burst.interval <= cycleEnd) {
            n += burst.count;
            ++burstFired_[b];
          }
        }
        if (end < duration) {
          cycleTime_ = end;
          break;
        }
        // A single run ends here. The duration test also guards looping systems, since subtracting
        // 0 or less would never end the loop.
        if (!looping || duration <= 0) {
          cycleTime_ = std::max(duration, 0.0f);
          emitting_ = false;
          break;
        }
        // The remainder carries into a new cycle with all bursts ready again. With duration 1, an
        // end of 1.05 continues at 0.05.
        end -= duration;
        std::fill(burstFired_.begin(), burstFired_.end(), 0);
      }
      Emit(n, toWorld, from, here, seconds);
    }
  }
  // After emission ends, the system still counts as playing until its last particle has died.
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
  lastPosition_ = here;
  hasLastPosition_ = true;
}

Vec2 ParticleSystem::ParticlePosition(int i) const {
  if (i < 0 || i >= count_) return {};
  Vec2 p = pool_[static_cast<size_t>(i)].position;
  return simulationSpace == SimulationSpace::World ? p : transform().TransformPoint(p);
}

Bounds ParticleSystem::GetBounds() const {
  if (count_ == 0) return {};
  Affine m = transform().LocalToWorld();
  bool local = simulationSpace == SimulationSpace::Local;
  float scale = local ? SizeScale(m) : 1.0f;
  float z = transform().Position().z;
  // Starts from inverted extremes so that the first particle sets all four sides; the early return
  // for no particles keeps them from reaching the result.
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  float reach = 0;
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[static_cast<size_t>(i)];
    Vec2 c = local ? m.Apply(p.position) : p.position;
    lo[0] = std::min(lo[0], c.x), hi[0] = std::max(hi[0], c.x);
    lo[1] = std::min(lo[1], c.y), hi[1] = std::max(hi[1], c.y);
    float s = p.size * std::max(std::fabs(p.sizeMul.x), std::fabs(p.sizeMul.y));
    // Size runs in a straight line from 1 to endSizeMultiplier over the lifetime, so the larger of
    // the two covers every age.
    reach = std::max(reach, s * std::max(1.0f, endSizeMultiplier));
  }
  // Half the diagonal of the largest particle covers any rotation.
  reach *= scale * 0.7072f;
  return Bounds::FromMinMax({lo[0] - reach, lo[1] - reach, z}, {hi[0] + reach, hi[1] + reach, z});
}

void ParticleSystem::Draw(RenderContext& context) const {
  const Sprite& s = sprite_ ? *sprite_ : Sprite::SoftDot();
  TextureId tex = s.Texture().Texture();
  // Ordered to match the corners built below: lower-left, upper-left, upper-right, lower-right. V1
  // goes with the lower edge.
  const Vec2 uv[4] = {{s.U0(), s.V1()}, {s.U0(), s.V0()}, {s.U1(), s.V0()}, {s.U1(), s.V1()}};
  Affine m = transform().LocalToWorld();
  bool local = simulationSpace == SimulationSpace::Local;
  float scale = local ? SizeScale(m) : 1.0f;
  // Locally simulated particles turn with the object, while those in world space keep their own
  // rotation.
  float baseAngle = local ? transform().Angle() : 0.0f;
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[static_cast<size_t>(i)];
    float t = p.age / p.lifetime;
    // The tint starts at white, which leaves the start colour as it is, and reaches endColor at
    // the end of life.
    Color c = p.color * Color::Lerp(Color::White(), endColor, t);
    c.a *= AlphaFade(t, fadeIn, fadeOut);
    // Particles too faint to notice are skipped to save their quads.
    if (c.a <= 0.002f) continue;
    float size = p.size * scale * math::Lerp(1.0f, endSizeMultiplier, t);
    float hx = 0.5f * size * std::fabs(p.sizeMul.x), hy = 0.5f * size * std::fabs(p.sizeMul.y);
    if (hx <= 0 || hy <= 0) continue;
    Vec2 centre = local ? m.Apply(p.position) : p.position;
    Vec2 ax = Vec2{hx, 0}.Rotated(p.rotation + baseAngle), ay = Vec2{0, hy}.Rotated(p.rotation + baseAngle);
    const Vec2 corners[4] = {centre - ax - ay, centre - ax + ay, centre + ax + ay, centre + ax - ay};
    context.AddWorldQuad(tex, blend, corners, uv, c);
  }
}

void ParticleSystem::OnEnable() {
  WorldRenderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  WorldRenderer::OnDisable();
  // Clears the particles as well, so enabling the object again does not show old ones.
  Stop(true);
}

void ParticleSystem::OnLateUpdate() {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return;
  const FrameTime& t = rt->Time();
  Simulate((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * simulationSpeed);
}

void ParticleSystem::ReadFields(const Fields& f) {
  f.Read("duration", duration);
  f.Read("looping", looping);
  f.Read("playOnAwake", playOnAwake);
  f.Read("startDelay", startDelay);
  ReadRange(f, "startLifetime", startLifetime);
  ReadRange(f, "startSpeed", startSpeed);
  ReadRange(f, "startSize", startSize);
  f.Read("startSizeMultiplier", startSizeMultiplier);
  ReadRange(f, "startRotation", startRotation);
  ReadRange(f, "angularVelocity", angularVelocity);
  if (f.IsList("startColor")) {
    std::vector<Color> two;
    f.Read("startColor", two);
    if (two.size() != 2) f.Fail("startColor", "expected a colour or [colorMin, colorMax]");
    startColor.mode = StartColorMode::TwoColors;
    startColor.colorMin = two[0];
    startColor.colorMax = two[1];
    // The plain colour is set too, so that a startColorMode of Color, read afterwards and
    // overriding the mode chosen here, has a defined colour to use.
    startColor.color = two[0];
  } else {
    f.Read("startColor", startColor.color);
  }
  f.ReadEnum("startColorMode", startColor.mode,
             {{"Color", StartColorMode::Color}, {"TwoColors", StartColorMode::TwoColors}});
  f.Read("gravityModifier", gravityModifier);
  f.Read("drag", drag);
  f.ReadEnum("simulationSpace", simulationSpace,
             {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  f.Read("simulationSpeed", simulationSpeed);
  f.Read("useUnscaledTime", useUnscaledTime);
  f.Read("rateOverTime", rateOverTime);
  f.Read("rateOverDistance", rateOverDistance);
  if (f.Has("bursts")) {
    if (!f.IsList("bursts")) f.Fail("bursts", "expected a list of bursts");
    // A given list replaces the earlier bursts; it is not added to them.
    bursts.clear();
    for (size_t i = 0, n = f.Count("bursts"); i < n; ++i) {
      Fields b = f.At("bursts", i);
      ParticleBurst burst;
      b.Read("time", burst.time);
      b.Read("count", burst.count);
      b.Read("cycles", burst.cycles);
      b.Read("interval", burst.interval);
      if (burst.count < 0) b.Fail("count", "must not be negative");
      bursts.push_back(burst);
    }
    // Sized with the copy, so that its first Play in a later frame allocates nothing.
    burstFired_.assign(bursts.size(), 0);
  }
  f.ReadEnum(
      "shape", shape,
      {{"Point", ParticleShape::Point}, {"Circle", ParticleShape::Circle}, {"Edge", ParticleShape::Edge}});
  f.Read("radius", radius);
  f.Read("emitFromEdge", emitFromEdge);
  f.Read("spread", spread);
  if (f.Has("velocityOverLifetime")) {
    // Giving a velocity switches it on, but the explicit flag is read afterwards and can still
    // switch it off.
    velocityOverLifetimeEnabled = true;
    f.Read("velocityOverLifetime", velocityOverLifetime);
  }
  f.Read("velocityOverLifetimeEnabled", velocityOverLifetimeEnabled);
  f.Read("endSizeMultiplier", endSizeMultiplier);
  f.Read("endColor", endColor);
  f.Read("fadeIn", fadeIn);
  f.Read("fadeOut", fadeOut);
  f.ReadEnum("blend", blend, {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
  ReadSpriteField(f, "sprite", sprite_);
  // Starts from the present size, so a missing key leaves the pool and its particles alone.
  int max = MaxParticles();
  f.Read("maxParticles", max);
  // Checked before SetMaxParticles, which would otherwise quietly clamp a wrong number.
  if (max < 1 || max > MaxPoolSize) f.Fail("maxParticles", "expected 1 to 100000");
  SetMaxParticles(max);
  if (!(duration > 0)) f.Fail("duration", "must be above 0");
  ReadSortingFields(f);
}

}  // namespace tw
