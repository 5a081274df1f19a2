// Reading and playing instruments.
#include "engine/audio/instrument.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/content/fields.h"

namespace tw {

namespace {

// Reads a synth instrument record into checked parameters and plays single notes from them. Read
// enforces the ranges that Render relies on without testing again, such as decay times above zero,
// because it divides by them. Render takes a note's duration from Length and passes each sample
// through source, sub and noise, filter, envelope and gain. It adds to the buffer, so overlapping
// notes sum, and its oscillator, filter and string state lasts for one call only.
void Range(const Fields& f, const char* key, float& v, float lo, float hi) {
  f.Read(key, v);
  // Negating the in-range test also rejects NaN, which fails both comparisons.
  if (!(v >= lo && v <= hi)) f.Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
}

}  // namespace

Instrument Instrument::Read(const Fields& f) {
  Instrument in;
  std::string wave = "sine";
  f.Read("wave", wave);
  if (wave == "sine")
    in.wave = synth::Wave::Sine;
  else if (wave == "triangle")
    in.wave = synth::Wave::Triangle;
  else if (wave == "saw")
    in.wave = synth::Wave::Saw;
  else if (wave == "square")
    in.wave = synth::Wave::Square;
  else if (wave == "noise")
    in.wave = synth::Wave::Noise;
  else if (wave == "fm")
    in.source = Source::Fm;
  else if (wave == "pluck")
    in.source = Source::Pluck;
  else
    f.Fail("wave", "unknown wave '" + wave + "' (sine, triangle, saw, square, noise, fm, pluck)");
  Range(f, "width", in.width, 0.05f, 0.95f);
  f.Read("voices", in.voices);
  // Render holds its oscillators in an array of seven and divides by the square root of this
  // count, so neither 8 nor 0 may get through.
  if (in.voices < 1 || in.voices > 7) f.Fail("voices", "must be 1 to 7");
  Range(f, "detune", in.detune, 0, 100);
  Range(f, "sub", in.sub, 0, 2);
  Range(f, "noise", in.noise, 0, 2);
  Range(f, "fmRatio", in.fmRatio, 0.125f, 16);
  Range(f, "fmIndex", in.fmIndex, 0, 20);
  Range(f, "fmDecay", in.fmDecay, 0.001f, 30);
  Range(f, "damping", in.damping, 0, 1);
  Range(f, "pitchFrom", in.pitchFrom, 0.125f, 8);
  Range(f, "pitchTime", in.pitchTime, 0.001f, 10);
  Range(f, "vibratoRate", in.vibratoRate, 0, 20);
  Range(f, "vibratoDepth", in.vibratoDepth, 0, 200);
  Range(f, "fixed", in.fixed, 0, 20000);
  Range(f, "attack", in.env.attack, 0, 30);
  Range(f, "decay", in.env.decay, 0, 30);
  Range(f, "sustain", in.env.sustain, 0, 1);
  Range(f, "release", in.env.release, 0, 30);
  std::string filter = "none";
  f.Read("filter", filter);
  if (filter == "none")
    in.filter = synth::FilterType::None;
  else if (filter == "lowpass")
    in.filter = synth::FilterType::Lowpass;
  else if (filter == "highpass")
    in.filter = synth::FilterType::Highpass;
  else if (filter == "bandpass")
    in.filter = synth::FilterType::Bandpass;
  else
    f.Fail("filter", "unknown filter '" + filter + "' (none, lowpass, highpass, bandpass)");
  Range(f, "cutoff", in.cutoff, 20, 24000);
  Range(f, "resonance", in.resonance, 0.3f, 20);
  Range(f, "filterEnv", in.filterEnv, -20000, 20000);
  Range(f, "filterDecay", in.filterDecay, 0.001f, 30);
  Range(f, "keyTrack", in.keyTrack, 0, 1);
  Range(f, "gain", in.gain, 0, 4);
  return in;
}

float Instrument::Length(float gate) const {
  // With a gate of 1 s and an envelope ending at 1.05 s, a pluck still gets 1.2 s.
  float len = env.Length(gate);
  // A plucked string rings on its own, however short the envelope.
  if (source == Source::Pluck) len = std::max(len, gate + 0.2f);
  return len;
}

void Instrument::Render(std::span<float> out, int rate, int64_t start, float freq, float gate, float velocity,
                        uint32_t seed) const {
  if (fixed > 0) freq = fixed;
  if (!(freq > 0)) freq = 261.63f;  // "x" on a pitched instrument: middle C
  const float fs = static_cast<float>(rate);
  const int64_t frames = static_cast<int64_t>(std::ceil(Length(gate) * fs));
  const int64_t end = std::min<int64_t>(start + frames, static_cast<int64_t>(out.size()));
  // A note that starts before frame 0 is dropped whole, not joined midway; one that overruns the
  // buffer is cut at its end.
  if (start < 0 || start >= end) return;

  synth::Noise noiseGen(seed * 2654435761u + 1u);
  synth::Oscillator osc[7];
  synth::Oscillator subOsc, modOsc;
  // Unison copies start at different phases, or they would sum to one louder wave at first.
  for (int v = 0; v < voices; ++v) osc[v].phase = std::fmod(0.618034f * static_cast<float>(v), 1.0f);
  synth::Filter flt;
  // At 523.26 Hz the ratio is 2 with keyTrack 1, about 1.41 with 0.5, and 1 with 0.
  const float keyRatio = std::pow(freq / 261.63f, keyTrack);

  // Plucked string: a delay line of one period, filled with noise, averaged as it circulates.
  std::vector<float> string;
  float stringPos = 0, period = 0;
  if (source == Source::Pluck) {
    // The 20 Hz floor bounds the string's size. At 48000 frames per second, 440 Hz gives a period
    // of 109.09 and a string of 112 samples. The period is fixed for the note, so glide and
    // vibrato do not bend the string.
    period = fs / std::max(freq, 20.0f);
    string.resize(static_cast<size_t>(period) + 3);
    for (float& s : string) s = noiseGen.Next();
  }

  // Detuned copies add up roughly by power, not amplitude, so four voices are scaled by 0.5 rather
  // than 0.25.
  const float norm = 1.0f / std::sqrt(static_cast<float>(voices));
  for (int64_t i = start; i < end; ++i) {
    const float t = static_cast<float>(i - start) / fs;
    float pitch = 1.0f;
    // Since exp(-5) is about 0.0067, a glide from 2 has come down to about 1.0067 after pitchTime
    // seconds.
    if (pitchFrom != 1.0f) pitch *= 1.0f + (pitchFrom - 1.0f) * std::exp(-5.0f * t / pitchTime);
    if (vibratoDepth > 0) {
      float depth = vibratoDepth * std::min(1.0f, t / 0.3f);
      pitch *= std::exp2(depth / 1200.0f * std::sin(synth::TwoPi * vibratoRate * t));
    }
    const float f0 = freq * pitch;
    float s = 0;
    switch (source) {
      case Source::Wave:
        if (wave == synth::Wave::Noise) {
          s = noiseGen.Next();
        } else {
          for (int v = 0; v < voices; ++v) {
            // Spreads the copies evenly around the note: three voices with detune 20 sit at -10, 0
            // and +10 cents. A lone voice skips the division by zero.
            float cents =
                voices > 1 ? detune * (static_cast<float>(v) / static_cast<float>(voices - 1) - 0.5f) : 0;
            s += osc[v].Next(wave, f0 * std::exp2(cents / 1200.0f), fs, width);
          }
          s *= norm;
        }
        break;
      case Source::Fm: {
        float index = fmIndex * std::exp(-5.0f * t / fmDecay);
        float m = std::sin(synth::TwoPi * modOsc.phase);
        // Phases count cycles and wrap below 1, so long notes do not lose float precision.
        modOsc.phase = std::fmod(modOsc.phase + f0 * fmRatio / fs, 1.0f);
        s = std::sin(synth::TwoPi * osc[0].phase + index * m);
        osc[0].phase = std::fmod(osc[0].phase + f0 / fs, 1.0f);
        break;
      }
      case Source::Pluck: {
        const size_t n = string.size();
        size_t a = static_cast<size_t>(stringPos) % n;
        size_t b = (a + 1) % n;
        float cur = string[a];
        float next = string[b];
        // Averaging two neighbours loses treble each pass; more damping loses it faster.
        float avg = (1.0f - 0.5f * (0.3f + 0.7f * damping)) * cur + 0.5f * (0.3f + 0.7f * damping) * next;
        // The two averaging weights sum to 1 and would let the lowest tones ring on; this factor,
        // from 0.9995 down to 0.9955, makes every pass quieter.
        string[a] = avg * (0.9995f - 0.004f * damping);
        s = cur;
        stringPos += 1.0f;
        // Subtracting the fractional period, not resetting to 0, carries the remainder over, so
        // passes average 109.09 samples and the pitch stays true.
        if (stringPos >= period) stringPos -= period;
        break;
      }
    }
    if (sub > 0) s += sub * subOsc.Next(synth::Wave::Sine, 0.5f * f0, fs);
    if (noise > 0) s += noise * noiseGen.Next();
    if (filter != synth::FilterType::None) {
      // The filter is retuned every 16 samples to save work. The first sample is included, so it
      // is set before its first use.
      if (((i - start) & 15) == 0) {
        float c = cutoff * keyRatio + filterEnv * std::exp(-5.0f * t / filterDecay);
        flt.Set(c, resonance, fs);
      }
      s = flt.Next(filter, s);
    }
    float level = env.At(t, gate);
    // A few samples of fade at the very start keep hard attacks from clicking.
    float click = std::min(1.0f, t * fs / 24.0f);
    out[static_cast<size_t>(i)] += s * level * click * velocity * gain;
  }
}

}  // namespace tw
