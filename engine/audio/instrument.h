// A synthesiser instrument: how one note sounds. Oscillators (with unison, a sub octave, FM and
// noise) or a plucked string, through an envelope and a filter, with a pitch glide and vibrato.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/synth_dsp.h"

namespace tw {

class Fields;

struct Instrument {
  enum class Source : uint8_t { Wave, Fm, Pluck };

  Source source = Source::Wave;
  synth::Wave wave = synth::Wave::Sine;
  float width = 0.5f;       ///< square duty, 0.05 .. 0.95
  int voices = 1;           ///< unison copies, 1 .. 7
  float detune = 0;         ///< cents between the outermost unison copies
  float sub = 0;            ///< level of a sine an octave below
  float noise = 0;          ///< level of white noise mixed in
  float fmRatio = 2;        ///< FM: modulator frequency / carrier frequency
  float fmIndex = 0;        ///< FM: modulation depth in radians at the note's start
  float fmDecay = 0.5f;     ///< FM: seconds for the depth to fall to about 1/150
  float damping = 0.5f;     ///< pluck: 0 bright and long .. 1 dull and short
  float pitchFrom = 1;      ///< pitch ratio at the note's start, gliding to 1
  float pitchTime = 0.05f;  ///< seconds of that glide
  float vibratoRate = 0;    ///< Hz
  float vibratoDepth = 0;   ///< cents
  float fixed = 0;          ///< Hz; above 0 the note's own pitch is ignored (drums)
  synth::Envelope env;
  synth::FilterType filter = synth::FilterType::None;
  float cutoff = 20000;      ///< Hz
  float resonance = 0.707f;  ///< Q
  float filterEnv = 0;       ///< Hz added to the cutoff at the note's start, fading over filterDecay
  float filterDecay = 0.3f;  ///< seconds
  float keyTrack = 0;        ///< 0 .. 1: how far the cutoff follows the note's pitch (from C4)
  float gain = 1;

  /// Reads an instrument record; ContentError on bad values.
  static Instrument Read(const Fields& f);
  /// Adds one note to `out` (mono, `rate` frames per second) from frame `start`: `freq` Hz, held
  /// for `gate` seconds, at `velocity` (0..1). `seed` varies the noise between notes.
  void Render(std::span<float> out, int rate, int64_t start, float freq, float gate, float velocity,
              uint32_t seed) const;
  /// Seconds a note held for `gate` seconds sounds.
  float Length(float gate) const;
};

}  // namespace tw
