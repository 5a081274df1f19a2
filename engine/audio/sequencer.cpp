// Step patterns to notes.
#include "engine/audio/sequencer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/synth_dsp.h"
#include "engine/content/fields.h"

namespace tw {

namespace {

// Turns the step text of each track into a flat list of timed notes. ReadTracks cuts the text at
// blanks and bars, parses each token into a step, then walks the track's bars, going round the
// pattern as often as they need. Rests and holds make no note of their own; a hold instead
// lengthens the note before it. The functions keep nothing between calls, and new notes go on the
// end of the caller's list, track by track rather than sorted by time.
struct Step {
  std::vector<int> notes;  // empty: rest; -1 in it: the instrument's own pitch ("x")
  float velocity = 1;
  bool hold = false;  // "-": the previous note goes on
};

// A plain decimal ("0.7", "2", ".5"): digits with at most one point, no sign or exponent.
// (Floating-point from_chars is missing from some standard libraries the game builds with.)
bool ParseDecimal(std::string_view text, float& out) {
  double whole = 0, scale = 1;
  bool digits = false, point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      whole = whole * 10 + (c - '0');
      // Digits gather in one whole number while scale counts the places after the point: "0.75"
      // ends as 75 / 100. A second point falls through to the refusal below.
      if (point) scale *= 10;
    } else {
      return false;
    }
  }
  if (!digits || text.size() > 12) return false;
  out = static_cast<float>(whole / scale);
  return true;
}

std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '|')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n' && text[j] != '\t' && text[j] != '|') ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

bool ParseStep(std::string_view token, int transpose, Step& step) {
  if (token == ".") return true;
  if (token == "-") {
    step.hold = true;
    return true;
  }
  size_t at = token.find('@');
  if (at != std::string_view::npos) {
    std::string_view v = token.substr(at + 1);
    float vel = 0;
    if (!ParseDecimal(v, vel) || vel > 2) return false;
    step.velocity = vel;
    token = token.substr(0, at);
  }
  while (!token.empty()) {
    size_t plus = token.find('+');
    std::string_view name = token.substr(0, plus);
    if (name == "x") {
      step.notes.push_back(-1);
    } else if (name == "o") {
      step.notes.push_back(-1);
      step.velocity *= 0.5f;
    } else {
      int n = 0;
      if (!ParseNoteName(name, n)) return false;
      step.notes.push_back(n + transpose);
    }
    if (plus == std::string_view::npos) break;
    token = token.substr(plus + 1);
  }
  return true;
}

}  // namespace

bool ParseNoteName(std::string_view name, int& note) {
  if (name.size() < 2) return false;
  static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return false;
  // Semitones count up from the C of the same octave. "Bb3" is 11 - 1 = 10, then 12 * (3 + 1) + 10
  // = 58.
  int n = Semitones[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    n += 1, ++i;
  else if (name[i] == 'b')
    n -= 1, ++i;
  int octave = 0;
  auto [p, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  // The number must reach the end of the name, so "C4x" fails, as does "C#", which has no octave.
  // The note is written only on success.
  if (ec != std::errc{} || p != name.data() + name.size() || octave < 0 || octave > 8) return false;
  note = 12 * (octave + 1) + n;
  return true;
}

void ReadTracks(const Fields& f, const Tempo& tempo, int bars,
                const std::vector<std::string>& instrumentNames, std::vector<NoteEvent>& out) {
  const size_t count = f.Count("tracks");
  for (size_t t = 0; t < count; ++t) {
    Fields tr = f.At("tracks", t);
    std::string instrument, steps;
    tr.Read("instrument", instrument);
    auto it = std::find(instrumentNames.begin(), instrumentNames.end(), instrument);
    if (it == instrumentNames.end())
      tr.Fail("instrument", "no instrument '" + instrument + "' in this recipe");
    const int index = static_cast<int>(it - instrumentNames.begin());
    tr.Read("steps", steps);
    int every = 1, transpose = 0, from = 0, to = bars;
    float velocity = 1, gateFraction = 1;
    tr.Read("every", every);
    tr.Read("transpose", transpose);
    tr.Read("velocity", velocity);
    tr.Read("gate", gateFraction);
    tr.Read("from", from);
    tr.Read("to", to);
    if (every < 1 || every > 256) tr.Fail("every", "must be 1 to 256 steps");
    if (from < 0 || to > bars || from >= to)
      tr.Fail("to", "the bars must lie inside the piece (from < to <= bars)");
    if (!(gateFraction > 0 && gateFraction <= 4)) tr.Fail("gate", "must be above 0 and at most 4");

    std::vector<Step> pattern;
    for (std::string_view token : Tokens(steps)) {
      Step s;
      if (!ParseStep(token, transpose, s))
        tr.Fail("steps", "cannot read the step '" + std::string(token) + "'");
      pattern.push_back(std::move(s));
    }
    if (pattern.empty()) tr.Fail("steps", "needs at least one step");

    const double tokenSeconds = tempo.StepSeconds() * every;
    // Counts tokens, not steps: 4 bars of 4 beats with 4 steps are 64 steps, so 16 tokens when
    // every is 4, and 64 / 3 rounds to 21 when it is 3.
    const int totalTokens = static_cast<int>(
        std::llround((to - from) * tempo.beatsPerBar * tempo.stepsPerBeat / static_cast<double>(every)));
    const double start = from * tempo.BarSeconds();
    for (int k = 0; k < totalTokens; ++k) {
      const Step& s = pattern[static_cast<size_t>(k) % pattern.size()];
      if (s.notes.empty()) continue;
      // Looks ahead past the pattern's end, so holds that open the pattern lengthen the last note
      // of the pass before. It stops at the track's last token.
      int held = 1;
      while (k + held < totalTokens && pattern[static_cast<size_t>(k + held) % pattern.size()].hold) ++held;
      double at = start + k * tokenSeconds;
      // Odd and even count from the track's first bar, not within the pattern, so a pattern of odd
      // length swings other steps on each pass. At 120 bpm with 4 steps a beat, a swing of 0.5
      // delays by 0.0625 s.
      if (every == 1 && (k % 2) == 1) at += tempo.swing * tempo.StepSeconds();
      for (int n : s.notes) {
        NoteEvent e;
        e.at = at;
        e.freq = n < 0 ? 0 : synth::NoteFrequency(static_cast<float>(n));
        e.gate = static_cast<float>(tokenSeconds * held * gateFraction);
        e.velocity = s.velocity * velocity;
        e.instrument = index;
        out.push_back(e);
      }
    }
  }
}

}  // namespace tw
