// The synthesiser's building blocks, one sample at a time: band-limited oscillators, noise, the
// ADSR envelope and a state-variable filter. Used only while rendering clips (never in the mixer).
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tw::synth {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

/// Soft corrections of the step discontinuities of saw and square (PolyBLEP), so that bright
/// waves do not fold back into the audible range.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    float x = t / dt;
    return x + x - x * x - 1.0f;
  }
  if (t > 1.0f - dt) {
    float x = (t - 1.0f) / dt;
    return x * x + x + x + 1.0f;
  }
  return 0.0f;
}

enum class Wave : uint8_t { Sine, Triangle, Saw, Square, Noise };

/// A free-running oscillator; phase in cycles.
struct Oscillator {
  float phase = 0;

  /// Next sample at `freq` Hz for a rate of `rate`; `width` is the square's duty (0.05 to 0.95).
  float Next(Wave wave, float freq, float rate, float width = 0.5f) {
    float dt = freq / rate;
    if (dt > 0.49f) dt = 0.49f;
    float t = phase;
    float out = 0;
    switch (wave) {
      case Wave::Sine: out = std::sin(TwoPi * t); break;
      case Wave::Triangle: out = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t; break;
      case Wave::Saw: out = 2.0f * t - 1.0f - PolyBlep(t, dt); break;
      case Wave::Square: {
        out = t < width ? 1.0f : -1.0f;
        out += PolyBlep(t, dt);
        float t2 = t - width;
        if (t2 < 0) t2 += 1.0f;
        out -= PolyBlep(t2, dt);
        out -= 2.0f * width - 1.0f;  // a pulse that is not square carries a constant offset
        break;
      }
      case Wave::Noise: break;
    }
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    return out;
  }
};

/// White noise from a small xorshift generator: the same seed gives the same sound.
struct Noise {
  uint32_t state = 0x12345678u;
  explicit Noise(uint32_t seed = 0x12345678u) : state(seed ? seed : 1u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
  }
};

/// Attack (linear), decay towards sustain and release (exponential); seconds and a 0..1 level.
struct Envelope {
  float attack = 0.005f, decay = 0.2f, sustain = 0.6f, release = 0.3f;

  /// Level at `t` seconds into a note held for `gate` seconds.
  float At(float t, float gate) const {
    float held = HeldAt(t < gate ? t : gate);
    if (t < gate) return held;
    float r = release > 1e-4f ? release : 1e-4f;
    return held * std::exp(-5.0f * (t - gate) / r);
  }
  /// Seconds a note held for `gate` sounds.
  float Length(float gate) const { return gate + release; }

 private:
  float HeldAt(float t) const {
    if (t < attack) return attack > 0 ? t / attack : 1.0f;
    float d = decay > 1e-4f ? decay : 1e-4f;
    return sustain + (1.0f - sustain) * std::exp(-5.0f * (t - attack) / d);
  }
};

enum class FilterType : uint8_t { None, Lowpass, Highpass, Bandpass };

/// A state-variable filter in the trapezoidal form: stable under fast cutoff changes.
struct Filter {
  float ic1 = 0, ic2 = 0;
  float a1 = 0, a2 = 0, a3 = 0, k = 1;

  /// Cutoff in Hz (clamped below the Nyquist frequency), resonance as Q (0.5 gentle .. 10 ringing).
  void Set(float cutoff, float q, float rate) {
    float fc = cutoff < 20.0f ? 20.0f : cutoff;
    if (fc > 0.45f * rate) fc = 0.45f * rate;
    float g = std::tan(std::numbers::pi_v<float> * fc / rate);
    k = 1.0f / (q < 0.3f ? 0.3f : q);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float Next(FilterType type, float v0) {
    float v3 = v0 - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (type) {
      case FilterType::Lowpass: return v2;
      case FilterType::Highpass: return v0 - k * v1 - v2;
      case FilterType::Bandpass: return v1;
      case FilterType::None: break;
    }
    return v0;
  }
};

/// Frequency in Hz of a MIDI note number (69 is A4, 440 Hz).
inline float NoteFrequency(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

}  // namespace tw::synth
