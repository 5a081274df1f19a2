// Recipes to clips: reading (every key checked), then rendering on demand: notes, effects, the
// loop's tail folded back onto its start, normalising, 16-bit samples.
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/instrument.h"
#include "engine/audio/pcm_buffer.h"
#include "engine/audio/sequencer.h"
#include "engine/audio/synth_effects.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/content/read_check.h"

namespace tw {

namespace {

// Turns a JSON recipe into a clip in two stages. Read checks the values and fixes the clip's
// length at once; the clip then carries the finished Recipe in a closure, and Render makes samples
// from it when called. Render works in one mono float buffer that is longer than the clip by the
// tail. Its order matters: notes, effects and the low cut come first, then the fold or fade that
// shapes the clip's edges, and only then is the level measured.
constexpr int MixRate = 48000;
constexpr double MaxSeconds = 120;

struct Recipe {
  int rate = MixRate;
  int64_t frames = 0;
  bool loop = false;   // the tail wraps onto the start, so the clip loops seamlessly
  float peak = 0.8f;   // highest sample after normalising
  float loudness = 0;  // RMS to aim for (music), limited by the peak; 0: peak only
  double tail = 0.5;   // seconds rendered past the end for releases and echoes
  std::vector<Instrument> instruments;
  std::vector<NoteEvent> notes;
  std::vector<SynthEffect> effects;
};

Recipe Read(const Fields& f) {
  Recipe r;
  f.Read("rate", r.rate);
  if (r.rate < 8000 || r.rate > 96000) f.Fail("rate", "must be 8000 to 96000");
  f.Read("loop", r.loop);
  f.Read("peak", r.peak);
  if (!(r.peak > 0 && r.peak <= 1)) f.Fail("peak", "must be above 0 and at most 1");
  f.Read("loudness", r.loudness);
  if (!(r.loudness >= 0 && r.loudness <= 0.5f)) f.Fail("loudness", "must be 0 to 0.5 (RMS)");
  f.Read("tail", r.tail);
  if (!(r.tail >= 0 && r.tail <= 10)) f.Fail("tail", "must be 0 to 10 seconds");

  std::vector<std::string> names;
  Fields inst = f.Object("instruments");
  if (inst.Empty()) f.Fail("instruments", "expected a record of named instruments");
  // names and r.instruments grow together, so a position found in names is also the index of the
  // instrument. Tracks and single notes both rely on this.
  for (const std::string& name : inst.Keys()) {
    names.push_back(name);
    r.instruments.push_back(Instrument::Read(inst.Object(name)));
  }

  Tempo tempo;
  double seconds = 0;
  const bool music = f.Has("tempo");
  int bars = 0;
  if (music) {
    f.Read("tempo", tempo.bpm);
    if (!(tempo.bpm >= 30 && tempo.bpm <= 300)) f.Fail("tempo", "must be 30 to 300 beats a minute");
    f.Read("beatsPerBar", tempo.beatsPerBar);
    f.Read("stepsPerBeat", tempo.stepsPerBeat);
    f.Read("swing", tempo.swing);
    f.Read("bars", bars);
    // These limits must hold before the lines below use the tempo, since its step length divides
    // by bpm and stepsPerBeat.
    if (bars < 1 || bars > 64) f.Fail("bars", "must be 1 to 64");
    if (tempo.beatsPerBar < 1 || tempo.beatsPerBar > 16) f.Fail("beatsPerBar", "must be 1 to 16");
    if (tempo.stepsPerBeat < 1 || tempo.stepsPerBeat > 16) f.Fail("stepsPerBeat", "must be 1 to 16");
    if (!(tempo.swing >= 0 && tempo.swing <= 0.5)) f.Fail("swing", "must be 0 to 0.5");
    // 8 bars of 4 beats at 120 bpm give 16 seconds. Without a tempo, seconds is still 0 at the
    // range check below, which refuses it.
    seconds = bars * tempo.BarSeconds();
    ReadTracks(f, tempo, bars, names, r.notes);
  }
  f.Read("seconds", seconds);
  if (!(seconds > 0 && seconds <= MaxSeconds)) f.Fail("seconds", "must be above 0 and at most 120");

  const size_t n = f.Count("notes");
  for (size_t i = 0; i < n; ++i) {
    Fields nf = f.At("notes", i);
    NoteEvent e;
    std::string instrument, note;
    nf.Read("instrument", instrument);
    auto it = std::find(names.begin(), names.end(), instrument);
    if (it == names.end()) nf.Fail("instrument", "no instrument '" + instrument + "' in this recipe");
    e.instrument = static_cast<int>(it - names.begin());
    nf.Read("at", e.at);
    // Replaces the 440 Hz default with 0, the value the sequencer gives for a step without a pitch
    // of its own. A note name is handled after "freq" and wins over it.
    e.freq = 0;
    nf.Read("freq", e.freq);
    nf.Read("note", note);
    if (!note.empty()) {
      int midi = 0;
      if (!ParseNoteName(note, midi)) nf.Fail("note", "not a note name (\"C4\", \"F#5\", \"Bb3\")");
      e.freq = synth::NoteFrequency(static_cast<float>(midi));
    }
    nf.Read("length", e.gate);
    nf.Read("velocity", e.velocity);
    if (!(e.at >= 0 && e.at < seconds)) nf.Fail("at", "must lie inside the sound");
    if (!(e.gate > 0 && e.gate <= MaxSeconds)) nf.Fail("length", "must be above 0");
    if (!(e.velocity >= 0 && e.velocity <= 2)) nf.Fail("velocity", "must be 0 to 2");
    r.notes.push_back(e);
  }

  // A beat of 0 tells the effects there is no tempo, and they then refuse a delay given in beats.
  const double beat = music ? 60.0 / tempo.bpm : 0.0;
  const size_t ne = f.Count("effects");
  for (size_t i = 0; i < ne; ++i) r.effects.push_back(SynthEffect::Read(f.At("effects", i), beat));

  // Whole output samples per clip, so that what is scheduled after the clip lands on a sample.
  const int64_t unit = r.rate / std::gcd(r.rate, MixRate);
  // Rounds to a multiple of unit, the shortest run that is also whole at the mix rate. At 44100 Hz
  // unit is 147, which lasts as long as 160 samples at 48000, so 1.001 s becomes 300 * 147 = 44100
  // frames. The lower bound keeps frames above zero, which the modulo in Render needs.
  r.frames = std::max<int64_t>(unit, std::llround(seconds * r.rate / unit) * unit);
  return r;
}

PcmBuffer Render(const Recipe& r) {
  const int64_t tailFrames = static_cast<int64_t>(r.tail * r.rate);
  PcmBuffer block = PcmBuffer::Floats(static_cast<size_t>(r.frames + tailFrames));
  const std::span<float> buf = block.FloatView();
  // Counting from 1 on every render gives each note its own seed and gives the same note the same
  // seed each time.
  uint32_t seed = 1;
  for (const NoteEvent& e : r.notes) {
    const Instrument& in = r.instruments[static_cast<size_t>(e.instrument)];
    in.Render(buf, r.rate, std::llround(e.at * r.rate), e.freq, e.gate, e.velocity, seed++);
  }
  // Runs over the tail as well, in the recipe's order, so echoes can ring on past the clip's end.
  for (const SynthEffect& fx : r.effects) fx.Apply(buf, r.rate);
  {
    // Nothing below 10 Hz: an offset or rumble only eats headroom.
    const float k = 1.0f - synth::TwoPi * 10.0f / static_cast<float>(r.rate);
    float lastIn = 0, lastOut = 0;
    for (float& x : buf) {
      // A steady input cancels in x - lastIn, and what is left in lastOut dies away by k each
      // sample. The input has to be saved before x is overwritten.
      float y = x - lastIn + k * lastOut;
      lastIn = x;
      lastOut = y;
      x = y;
    }
  }

  // The fold reads only frames past the end and writes only frames before it, so nothing is added
  // twice. The modulo lets a tail longer than the clip wrap several times. It precedes the level
  // measurement because the sums can raise the peak.
  if (r.loop) {
    // What rings past the end is what the loop's next pass hears at its start.
    for (int64_t i = 0; i < tailFrames; ++i)
      buf[static_cast<size_t>(i % r.frames)] += buf[static_cast<size_t>(r.frames + i)];
  }
  const std::span<float> clip = buf.first(static_cast<size_t>(r.frames));
  if (!r.loop) {
    // A few milliseconds of fade so a cut-off tail never clicks.
    const int64_t fade = std::min<int64_t>(r.frames, r.rate / 200);
    // Counts back from the last sample, which is multiplied by 0. At 48000 Hz the ramp is 240
    // frames, or 5 ms; a shorter clip fades over its whole length.
    for (int64_t i = 0; i < fade; ++i)
      clip[static_cast<size_t>(r.frames - 1 - i)] *= static_cast<float>(i) / static_cast<float>(fade);
  }

  float peak = 0;
  double energy = 0;
  for (float x : clip) {
    peak = std::max(peak, std::fabs(x));
    energy += static_cast<double>(x) * x;
  }
  // Silence gets a scale of 0 instead of a division by zero.
  float scale = peak > 0 ? r.peak / peak : 0;
  if (r.loudness > 0 && energy > 0) {
    float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(clip.size())));
    // Loudness can only lower the scale. With a peak target of 0.8, a measured peak of 0.5 allows
    // 1.6; an RMS of 0.1 aiming for 0.12 needs just 1.2, so the clip peaks at 0.6.
    scale = std::min(scale, r.loudness / rms);
  }
  block.Quantize(clip.size(), scale);
  return block;
}

}  // namespace

std::unique_ptr<AudioClip> MakeClipFromRecipe(const std::string& name, const nlohmann::json& recipe,
                                              std::string_view file) {
  ReadCheck check;
  Recipe r = Read(Fields(&recipe, file, nullptr, nullptr, &check));
  check.Finish();
  // Copied out first because the return below moves r into the closure, and the arguments of one
  // call are evaluated in no fixed order.
  const int rate = r.rate;
  const int64_t frames = r.frames;
  return std::make_unique<AudioClip>(name, rate, 1, frames, [r = std::move(r)] { return Render(r); });
}

}  // namespace tw
