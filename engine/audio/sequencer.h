// The music side of recipes: tracks of steps at a tempo ("C4 - E4 . | G4+B4 ..."), turned into
// timed notes for the instruments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Fields;

/// One note to render: seconds from the clip's start, Hz, seconds held, 0..1, instrument index.
struct NoteEvent {
  double at = 0;
  float freq = 440;
  float gate = 0.1f;
  float velocity = 1;
  int instrument = 0;
};

/// Timing of a piece of music.
struct Tempo {
  double bpm = 120;
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  double swing = 0;  ///< 0 .. 0.5 of a step: how late every second step comes
  double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
  double BarSeconds() const { return 60.0 / bpm * beatsPerBar; }
};

/// MIDI note number of a name ("C4" is 60, "A4" 69, "F#3", "Bb5"); false when it is not one.
bool ParseNoteName(std::string_view name, int& note);

/// Reads the "tracks" list of `f` (instrument names resolved through `instrumentNames`) into notes
/// that fill `bars` bars, each track's pattern repeating from its "from" bar to its "to" bar.
void ReadTracks(const Fields& f, const Tempo& tempo, int bars,
                const std::vector<std::string>& instrumentNames, std::vector<NoteEvent>& out);

}  // namespace tw
