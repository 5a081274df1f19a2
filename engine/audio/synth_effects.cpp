// Delay, reverb and filter over a buffer. The reverb is a classic parallel-comb, serial-allpass
// room, tuned here for a soft, wide underwater space.
#include "engine/audio/synth_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "engine/content/fields.h"

namespace tw {

namespace {

// Reads effect settings from a recipe and applies them in place to a mono buffer, one sample at a
// time. Read refuses settings outside their ranges, which keeps the feedback loops below a gain of
// 1, and Apply picks the loop for the effect's type. Delay lines and filter memory start at zero
// and last for one call, so an effect holds settings only and can be applied again with no trace
// of the last buffer.
void Range(const Fields& f, const char* key, float& v, float lo, float hi) {
  f.Read(key, v);
  if (!(v >= lo && v <= hi)) f.Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
}

struct Comb {
  std::vector<float> line;
  size_t pos = 0;
  float store = 0;
  float Next(float in, float feedback, float damp) {
    float out = line[pos];
    // A one-pole low-pass inside the loop: every trip round the line loses more treble, while the
    // returned sample is not yet damped. With damp at 0, store is simply out.
    store = out * (1.0f - damp) + store * damp;
    line[pos] = in + store * feedback;
    pos = (pos + 1) % line.size();
    return out;
  }
};

struct Allpass {
  std::vector<float> line;
  size_t pos = 0;
  float Next(float in) {
    // The old sample must be read before its slot is refilled. A single 1 comes out as -1 at once,
    // then 1, 0.5, 0.25 and so on, one line length apart.
    float delayed = line[pos];
    float out = delayed - in;
    line[pos] = in + delayed * 0.5f;
    pos = (pos + 1) % line.size();
    return out;
  }
};

void Reverb(std::span<float> buf, int rate, float size, float damping, float mix) {
  // Delay lengths in samples at 44.1 kHz, mutually prime so their echoes do not pile up.
  constexpr std::array<int, 8> CombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  constexpr std::array<int, 4> AllpassLengths = {556, 441, 341, 225};
  const float scale = static_cast<float>(rate) / 44100.0f;
  std::array<Comb, 8> combs;
  std::array<Allpass, 4> allpasses;
  // Comb length follows both the rate and the room, from 0.6 to 1.2 times the table. At 48000 Hz
  // and size 0.8 the first has 1311 samples. The minimum of 1 keeps the modulo in Next valid.
  for (size_t i = 0; i < combs.size(); ++i)
    combs[i].line.assign(static_cast<size_t>(std::max(1.0f, CombLengths[i] * scale * (0.6f + 0.6f * size))),
                         0);
  for (size_t i = 0; i < allpasses.size(); ++i)
    allpasses[i].line.assign(static_cast<size_t>(std::max(1.0f, AllpassLengths[i] * scale)), 0);
  // Runs from 0.7 to 0.98, so a larger room rings longer but still dies out.
  const float feedback = 0.7f + 0.28f * size;
  const float damp = 0.1f + 0.8f * damping;
  for (float& x : buf) {
    // The input is turned down because eight combs are summed and each builds up: at size 1 a
    // steady signal can grow 50 times in a comb.
    float in = x * 0.03f;
    float wet = 0;
    for (Comb& c : combs) wet += c.Next(in, feedback, damp);
    for (Allpass& a : allpasses) wet = a.Next(wet);
    // At a mix of 0.25 the dry part is 0.875 and the wet part passes at 0.25 * 4 = 1.
    x = x * (1.0f - 0.5f * mix) + wet * mix * 4.0f;
  }
}

void Delay(std::span<float> buf, int rate, float time, float feedback, float damping, float mix) {
  size_t n = static_cast<size_t>(std::max(1.0f, time * static_cast<float>(rate)));
  std::vector<float> line(n, 0.0f);
  size_t pos = 0;
  float store = 0;
  for (float& x : buf) {
    float echo = line[pos];
    store = echo * (1.0f - damping) + store * damping;
    // The first echo returns at full level; feedback and damping act from the second on. With no
    // damping and feedback 0.35, the echoes are 1, 0.35 and 0.1225, each times mix.
    line[pos] = x + store * feedback;
    pos = (pos + 1) % n;
    x = x * (1.0f - 0.5f * mix) + echo * mix;
  }
}

}  // namespace

SynthEffect SynthEffect::Read(const Fields& f, double beatSeconds) {
  SynthEffect e;
  std::string type;
  f.Read("type", type);
  if (type == "delay")
    e.type = Type::Delay;
  else if (type == "reverb")
    e.type = Type::Reverb;
  else if (type == "filter")
    e.type = Type::Filter;
  else
    f.Fail("type", "unknown effect '" + type + "' (delay, reverb, filter)");
  Range(f, "time", e.time, 0.001f, 4);
  if (f.Has("beats")) {
    float beats = 1;
    Range(f, "beats", beats, 0.0625f, 8);
    if (beatSeconds <= 0) f.Fail("beats", "needs a tempo");
    // Beats replace any "time" read above: 0.75 beats at 120 bpm are 0.375 s. The 4 second limit
    // on "time" is not applied to this result.
    e.time = static_cast<float>(beats * beatSeconds);
  }
  // From here on the settings are checked whatever the type, so a delay with a bad cutoff is
  // refused too.
  Range(f, "feedback", e.feedback, 0, 0.95f);
  Range(f, "size", e.size, 0, 1);
  Range(f, "damping", e.damping, 0, 1);
  Range(f, "mix", e.mix, 0, 1);
  std::string filter = "lowpass";
  f.Read("filter", filter);
  if (filter == "lowpass")
    e.filter = synth::FilterType::Lowpass;
  else if (filter == "highpass")
    e.filter = synth::FilterType::Highpass;
  else if (filter == "bandpass")
    e.filter = synth::FilterType::Bandpass;
  else
    f.Fail("filter", "unknown filter '" + filter + "'");
  Range(f, "cutoff", e.cutoff, 20, 24000);
  Range(f, "resonance", e.resonance, 0.3f, 20);
  return e;
}

void SynthEffect::Apply(std::span<float> buffer, int rate) const {
  switch (type) {
    case Type::Delay: Delay(buffer, rate, time, feedback, damping, mix); break;
    case Type::Reverb: Reverb(buffer, rate, size, damping, mix); break;
    case Type::Filter: {
      synth::Filter flt;
      flt.Set(cutoff, resonance, static_cast<float>(rate));
      for (float& x : buffer) x = flt.Next(filter, x);
      break;
    }
  }
}

}  // namespace tw
