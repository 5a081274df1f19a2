// Effects over a whole rendered clip (mono): a feedback delay, a room reverb and a filter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/synth_dsp.h"

namespace tw {

class Fields;

struct SynthEffect {
  enum class Type : uint8_t { Delay, Reverb, Filter };
  Type type = Type::Reverb;
  float time = 0.25f;      ///< delay: seconds between echoes
  float feedback = 0.35f;  ///< delay: level of each echo after the last, 0 .. 0.95
  float size = 0.8f;       ///< reverb: room size, 0 small .. 1 huge
  float damping = 0.4f;    ///< delay and reverb: treble lost on each pass, 0 .. 1
  float mix = 0.25f;       ///< delay and reverb: wet level (the dry signal stays at 1 - mix / 2)
  synth::FilterType filter = synth::FilterType::Lowpass;
  float cutoff = 8000;       ///< filter: Hz
  float resonance = 0.707f;  ///< filter: Q

  /// Reads an effect record; `beatSeconds` turns a "beats" delay into seconds (0: no tempo).
  static SynthEffect Read(const Fields& f, double beatSeconds);
  void Apply(std::span<float> buffer, int rate) const;
};

}  // namespace tw
