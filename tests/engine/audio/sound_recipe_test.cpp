// Sound recipes: the length fixed before rendering, what a render gives, note names, and
// recipes that are wrong failing on the field at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sequencer.h"
#include "engine/audio/sound_recipe.h"
#include "engine/content/content_error.h"

namespace tw {
namespace {

// Feeds JSON recipes to the clip maker and checks what comes out. A good recipe gives a clip whose
// rate and length are known at once but whose samples exist only after a render, and the rendered
// samples are then measured for peak, offset and the step at the loop. A bad recipe must throw a
// content error while the clip is being made, before any render. Note names are parsed on their
// own, without a recipe.
const char* Song = R"({
  "rate": 32000, "tempo": 90, "bars": 2, "loop": true, "peak": 0.5, "tail": 2,
  "instruments": {
    "keys": {"wave": "fm", "fmRatio": 2, "fmIndex": 1.5, "decay": 0.8, "sustain": 0.2, "release": 0.5},
    "bass": {"wave": "saw", "filter": "lowpass", "cutoff": 400, "sub": 0.5},
    "kick": {"wave": "sine", "fixed": 50, "pitchFrom": 3, "decay": 0.3, "sustain": 0}
  },
  "tracks": [
    {"instrument": "keys", "every": 2, "steps": "C5 E5 G5 - . C6@0.7 G5 E5"},
    {"instrument": "bass", "every": 4, "steps": "C2 - G1 -", "from": 1},
    {"instrument": "kick", "steps": "x . . . o . . ."}
  ],
  "effects": [{"type": "delay", "beats": 0.75, "feedback": 0.3, "mix": 0.2}, {"type": "reverb", "size": 0.7, "mix": 0.3}]
})";

TEST(SoundRecipeTest, MusicIsAsLongAsItsBarsAndRendersToItsPeakWithoutASeamAtTheLoop) {
  auto clip = MakeClipFromRecipe("song", nlohmann::json::parse(Song), "song.json");
  // Two bars of four beats at 90 a minute, in whole samples of the 48 kHz mix.
  EXPECT_EQ(clip->SampleRate(), 32000);
  // Eight beats at 90 a minute last 5.333 s, or 170666.67 samples at 32000. The length must be a
  // whole number of samples at 48000 too: 170666 * 1.5 = 255999, whereas the nearer 170667 would
  // give 256000.5.
  EXPECT_EQ(clip->Frames(), 170'666);
  EXPECT_EQ(clip->Frames() * 48000 % 32000, 0);
  // The length above is available although nothing has been rendered yet.
  EXPECT_FALSE(clip->Ready());
  clip->RenderNow();
  ASSERT_TRUE(clip->Ready());
  const int16_t* s = clip->Samples();
  int peak = 0;
  double mean = 0;
  for (int64_t i = 0; i < clip->Frames(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    mean += s[i];
  }
  // The recipe asks for a peak of 0.5, about 16384 in 16-bit steps; the tolerance allows some 328
  // steps either way.
  EXPECT_NEAR(peak / 32767.0, 0.5, 0.01);
  // Positive and negative samples should nearly cancel over the whole clip; a mean of 20 is under
  // a thousandth of full scale.
  EXPECT_LT(std::fabs(mean / static_cast<double>(clip->Frames())), 20.0) << "a constant offset";
  // The reverb's tail is folded onto the start: the end runs into the start as into its next sample.
  EXPECT_LT(std::abs(s[0] - s[clip->Frames() - 1]), 2000);
}

// A note's number is 12 * (octave + 1) plus its semitones above C: F#3 is 48 + 6 = 54, Bb5 is 72 +
// 10 = 82, and B8, at 108 + 11 = 119, is the highest name accepted here.
TEST(SoundRecipeTest, NoteNamesFollowMidiNumbering) {
  // clang-format off
  struct { const char* name; int note; } good[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"C0", 12}, {"B8", 119}};
  // clang-format on
  for (const auto& c : good) {
    // No expected note is -1, so a parser that reports success without writing the number fails
    // the comparison.
    int n = -1;
    EXPECT_TRUE(ParseNoteName(c.name, n)) << c.name;
    EXPECT_EQ(n, c.note) << c.name;
  }
  // These cover a letter outside A to G, a missing octave, an octave past 8, a lower-case letter,
  // trailing text and a negative octave.
  for (const char* bad : {"H4", "C", "C9", "c4", "C#", "C4x", "Cb-1"}) {
    int n = 0;
    EXPECT_FALSE(ParseNoteName(bad, n)) << bad;
  }
}

// Each recipe is valid JSON with one thing wrong, paired with the field the message must name.
// Some values are wrong only beside another: a note at 2 lies outside a 1-second clip, a track
// cannot run to bar 3 of 2, and a delay in beats has no meaning in a recipe that gives seconds and
// no tempo. The number after @ must be a plain decimal within range, so 1e0 is refused although it
// equals 1.
TEST(SoundRecipeTest, AWrongRecipeFailsOnTheFieldAtFault) {
  // clang-format off
  struct { const char* recipe; const char* field; } cases[] = {
    {R"({"seconds": 1, "instruments": {"a": {"wave": "sine"}}, "volume": 1})", "volume"},
    {R"({"seconds": 1, "instruments": {"a": {"wave": "buzz"}}})", "wave"},
    {R"({"seconds": 1, "instruments": {"a": {"wave": "sine", "cutof": 100}}})", "cutof"},
    {R"({"seconds": 0, "instruments": {"a": {}}})", "seconds"},
    {R"({"seconds": 1, "instruments": {"a": {}}, "notes": [{"instrument": "b", "at": 0, "length": 0.1}]})", "instrument"},
    {R"({"seconds": 1, "instruments": {"a": {}}, "notes": [{"instrument": "a", "at": 2, "length": 0.1}]})", "at"},
    {R"({"tempo": 500, "bars": 1, "instruments": {"a": {}}})", "tempo"},
    {R"({"tempo": 90, "bars": 1, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "steps": "C4 Q9"}]})", "steps"},
    {R"({"tempo": 90, "bars": 1, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "steps": "C4@2.5"}]})", "steps"},
    {R"({"tempo": 90, "bars": 1, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "steps": "C4@-0.5"}]})", "steps"},
    {R"({"tempo": 90, "bars": 1, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "steps": "C4@nan"}]})", "steps"},
    {R"({"tempo": 90, "bars": 1, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "steps": "C4@1e0"}]})", "steps"},
    {R"({"tempo": 90, "bars": 1, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "steps": "C4@0.5.5"}]})", "steps"},
    {R"({"tempo": 90, "bars": 1, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "steps": "C4@."}]})", "steps"},
    {R"({"tempo": 90, "bars": 2, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "steps": "C4", "to": 3}]})", "to"},
    {R"({"seconds": 1, "instruments": {"a": {}}, "effects": [{"type": "delay", "beats": 1}]})", "beats"},
    {R"({"seconds": 1})", "instruments"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Catching inside the loop lets the remaining recipes run after one fails. An exception of
    // another type is not caught here and ends the test as a failure.
    try {
      MakeClipFromRecipe("bad", nlohmann::json::parse(c.recipe), "bad.json");
      ADD_FAILURE() << "accepted: " << c.recipe;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
      // The message must also carry the source name passed in, so that an author can tell which
      // file to open.
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tw
