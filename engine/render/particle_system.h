// Particle effects: a fixed pool of particles emitted over time and in bursts from a point, a
// circle or an edge, moved by speed, gravity and a velocity over lifetime, drawn as sprites.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite.h"
#include "engine/render/world_renderer.h"

namespace tw {

/// A value picked uniformly between min and max for each particle (constant when equal).
struct RandomRange {
  float min = 0, max = 0;
  constexpr RandomRange() = default;
  constexpr RandomRange(float v) : min(v), max(v) {}
  constexpr RandomRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick() const;
};

enum class StartColorMode : uint8_t {
  Color,      ///< every particle starts with `color`
  TwoColors,  ///< each particle starts with a random blend between `colorMin` and `colorMax`
};

struct StartColor {
  StartColorMode mode = StartColorMode::Color;
  Color color = Color::White();
  Color colorMin = Color::White();
  Color colorMax = Color::White();
  Color Pick() const;
};

enum class ParticleShape : uint8_t {
  Point,   ///< from the object's origin, within `spread` degrees either side of its up axis
  Circle,  ///< from inside a circle of `radius` (or its rim with emitFromEdge), moving outward
  Edge,    ///< from a line of length 2 * radius along the object's x axis, moving along its up axis
};

enum class SimulationSpace : uint8_t {
  Local,  ///< particles move with the object
  World,  ///< particles stay where they were emitted (trails behind a moving object)
};

struct ParticleBurst {
  float time = 0;  ///< seconds into the cycle
  int count = 10;
  int cycles = 1;         ///< how often it repeats in a cycle
  float interval = 0.1f;  ///< seconds between repeats
};

/// Timing: the system advances in its object's OnLateUpdate by the frame's scaled time (or the
/// real time with useUnscaledTime) times simulationSpeed. Playing: Play starts a cycle of
/// `duration` seconds (after startDelay); a looping system starts the next cycle at its end, a
/// one-shot one stops emitting and IsPlaying turns false once its last particle has died. Stop
/// ends emission at once (IsPlaying false); the particles alive live out their lifetimes unless
/// cleared. Switching the object on plays the system when playOnAwake; switching it off clears it.
/// The pool holds maxParticles; emission beyond it is dropped. No allocation while it plays.
class ParticleSystem : public WorldRenderer {
 public:
  ParticleSystem();

  // Main module.
  float duration = 1;  ///< seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;            ///< seconds
  RandomRange startLifetime{1};    ///< seconds
  RandomRange startSpeed{2};       ///< world units per second
  RandomRange startSize{0.2f};     ///< world units
  Vec2 startSizeMultiplier{1, 1};  ///< horizontal and vertical factors on the start size
  RandomRange startRotation{0};    ///< degrees
  RandomRange angularVelocity{0};  ///< degrees per second
  StartColor startColor;
  float gravityModifier = 0;  ///< times 9.81 units/s^2 downward
  float drag = 0;             ///< fraction of velocity lost per second
  SimulationSpace simulationSpace = SimulationSpace::Local;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;

  // Emission.
  float rateOverTime = 10;     ///< particles per second
  float rateOverDistance = 0;  ///< particles per world unit the object moves
  std::vector<ParticleBurst> bursts;

  // Shape.
  ParticleShape shape = ParticleShape::Point;
  float radius = 0.5f;  ///< circle radius, half the edge length
  bool emitFromEdge = false;
  float spread = 180;  ///< point shape: degrees either side of up (180: every direction)

  // Over lifetime.
  bool velocityOverLifetimeEnabled = false;
  Vec2 velocityOverLifetime{0, 0};  ///< world units per second, added to every particle's motion
  float endSizeMultiplier = 1;      ///< size at the end of life relative to the start
  Color endColor = Color::White();  ///< multiplies the colour towards the end of life
  float fadeIn = 0;                 ///< fraction of life over which alpha rises from 0
  float fadeOut = 0.3f;             ///< fraction of life over which alpha falls to 0

  // Rendering.
  BlendMode blend = BlendMode::Alpha;
  const Sprite* GetSprite() const { return sprite_; }
  /// nullptr: a soft round dot.
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }

  /// The pool's size; changing it clears the particles.
  int MaxParticles() const { return static_cast<int>(pool_.size()); }
  void SetMaxParticles(int count);
  /// Bytes the pool holds (memory reports).
  size_t PoolBytes() const { return pool_.capacity() * sizeof(Particle); }

  void Play();
  /// Ends emission; with `clear` the particles vanish too.
  void Stop(bool clear = false);
  /// Removes every particle; playing goes on.
  void Clear();
  /// Emits `count` particles now (also when stopped).
  void Emit(int count);
  /// Advances by `seconds` (the frame does this by itself).
  void Simulate(float seconds);

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  /// Playing or with particles left.
  bool IsAlive() const { return playing_ || count_ > 0; }
  int ParticleCount() const { return count_; }
  /// Seconds into the current cycle.
  float Time() const { return cycleTime_; }

  /// Where particle i is now (world units), 0 <= i < ParticleCount().
  Vec2 ParticlePosition(int i) const;

  Bounds GetBounds() const override;
  void Draw(RenderContext& context) const override;

  /// Fields: the members above by name ("startLifetime" etc. as a number or [min, max];
  /// "startColor" as a colour or [colorMin, colorMax] with "startColorMode": "Color" or
  /// "TwoColors"; "shape": "Point", "Circle", "Edge"; "simulationSpace": "Local", "World";
  /// "bursts": [{ "time", "count", "cycles", "interval" }]; "blend": "Alpha", "Additive"),
  /// "sprite", "maxParticles", "sortingLayer", "sortingOrder".
  void ReadFields(const Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  bool WantsUpdate() const override { return false; }

 private:
  struct Particle {
    Vec2 position;  // simulation space
    Vec2 velocity;
    float age = 0, lifetime = 1;
    float size = 1;
    Vec2 sizeMul{1, 1};
    float rotation = 0, spin = 0;
    Color color;
  };
  void EmitOne(const Affine& toWorld, Vec2 offset, float age);
  void Emit(int count, const Affine& toWorld, Vec2 from, Vec2 to, float seconds);
  float SizeScale(const Affine& toWorld) const;

  std::vector<Particle> pool_;
  std::vector<int> burstFired_;
  int count_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float delayLeft_ = 0;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  bool hasLastPosition_ = false;
  Vec2 lastPosition_;
  float distanceDebt_ = 0;
  const Sprite* sprite_ = nullptr;
};

}  // namespace tw
