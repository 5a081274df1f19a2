// Music streams on a capturing null output: the gapless hand-over to the sample, the looping last
// clip, and Stop cancelling what is scheduled.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/game_object.h"
#include "game/audio/sound_stream.h"
#include "tests/support/test_host.h"

namespace tidewell::testing {
namespace {

using orvel::audio::SoundStream;

// The cast cuts off the fraction, so 0.5 becomes 16383; the checks on the mix therefore allow a
// small tolerance.
std::vector<int16_t> Constant(int frames, float value) {
  return std::vector<int16_t>(static_cast<size_t>(frames), static_cast<int16_t>(value * 32767));
}

class SoundStreamTest : public ::testing::Test {
 protected:
  // The output must be current and capturing before the host exists, so the host is built here
  // through a pointer and not as a plain member. The destructor goes the other way round: the host
  // goes first, while its output is still there.
  SoundStreamTest() {
    tw::AudioOutput::SetCurrent(&out);
    out.Capture(&mix);
    host = std::make_unique<TestHost>();
  }
  ~SoundStreamTest() override {
    host.reset();
    tw::AudioOutput::SetCurrent(nullptr);
  }
  SoundStream& MakeStream(std::initializer_list<const tw::AudioClip*> clips) {
    SoundStream* s = tw::GameObject::Create("Stream")->AddComponent<SoundStream>();
    s->AddAudioClips(clips);
    return *s;
  }
  void Step(int frames) { (*host)->Step(frames); }
  // The mix is interleaved stereo, so frame n has its left sample at 2n. Capture begins with the
  // first sample, so values of Now() serve directly as frame numbers here.
  float Left(int64_t frame) const { return mix[static_cast<size_t>(2 * frame)]; }
  int64_t Now() const { return out.GetMixer().SamplesMixed(); }

  tw::NullAudioOutput out;
  std::vector<float> mix;
  std::unique_ptr<TestHost> host;
  // Lengths that are not whole frames of 800 samples, so that nothing lines up by luck.
  tw::AudioClip intro{"intro", 48000, 1, Constant(50'000, 0.5f)};
  tw::AudioClip loop{"loop", 48000, 1, Constant(30'011, 0.25f)};
};

TEST_F(SoundStreamTest, TheSecondClipStartsWhereTheFirstEndsToTheSampleAndLoops) {
  SoundStream& stream = MakeStream({&intro, &loop});
  // Starting a few frames in makes the start differ from zero, so a start time that ignored the
  // clock would show.
  Step(3);
  const int64_t start = Now();
  stream.Play();
  EXPECT_DOUBLE_EQ(stream.LastClipStarted(), start / 48000.0);
  // Four seconds are 192,000 samples. The intro and three rounds of the loop need 50,000 + 90,033
  // = 140,033, so the gap check below crosses two wraps.
  Step(60 * 4);
  ASSERT_EQ(stream.ClipIdx(), 1);
  EXPECT_EQ(stream.SourceIdx(), 1);
  EXPECT_DOUBLE_EQ(stream.LastClipStarted(), (start + 50'000) / 48000.0);
  EXPECT_NEAR(Left(start), 0.5f, 1e-3f);
  // The first clip holds its full level up to its very last sample.
  EXPECT_NEAR(Left(start + 49'999), 0.5f, 1e-3f);
  // The hand-over fades in over a few milliseconds, from exactly the first clip's end.
  EXPECT_GT(Left(start + 50'000), 0.0f);
  EXPECT_LT(Left(start + 50'000), 0.01f);
  // Once the fade-in is over, the second clip must have reached its own level of 0.25.
  EXPECT_NEAR(Left(start + 50'000 + tw::Mixer::StartFadeIn), 0.25f, 1e-3f);
  // The loop wraps without a gap either.
  for (int64_t i = start + 50'000 + tw::Mixer::StartFadeIn; i < start + 50'000 + 3 * 30'011 && i < Now(); ++i)
    ASSERT_GT(Left(i), 0.2f) << "gap at frame " << i;
  EXPECT_TRUE(stream.Source(1).IsPlaying());
  EXPECT_FALSE(stream.Source(0).IsPlaying());
}

// With no clip to follow, the stream stays on its first source. Three seconds are 144,000 samples,
// so the clip of 30,011 wraps four times.
TEST_F(SoundStreamTest, AOneClipStreamLoopsAndSchedulesNothing) {
  SoundStream& stream = MakeStream({&loop});
  const int64_t start = Now();
  stream.Play();
  Step(60 * 3);
  EXPECT_EQ(stream.ClipIdx(), 0);
  EXPECT_EQ(stream.SourceIdx(), 0);
  EXPECT_FALSE(stream.Source(1).IsPlaying());
  EXPECT_TRUE(stream.Source(0).IsPlaying());
  for (int64_t i = start + tw::Mixer::StartFadeIn; i < Now(); ++i)
    ASSERT_GT(Left(i), 0.2f) << "gap at frame " << i;
}

TEST_F(SoundStreamTest, StopCancelsTheScheduledClip) {
  SoundStream& stream = MakeStream({&intro, &loop});
  stream.Play();
  // ClipIdx moves on when the next clip is scheduled, which happens before that clip is heard.
  // Stepping one frame at a time catches this moment; the limit of 120 frames ends the loop if it
  // never comes.
  for (int i = 0; i < 120 && stream.ClipIdx() == 0; ++i) Step(1);
  ASSERT_EQ(stream.ClipIdx(), 1) << "the next clip was never scheduled";
  // A source counts as playing while it is still waiting for its start time.
  ASSERT_TRUE(stream.Source(1).IsPlaying());
  stream.Stop();
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_FALSE(stream.Source(0).IsPlaying());
  EXPECT_FALSE(stream.Source(1).IsPlaying());
  Step(2);
  const int64_t quiet = Now();
  // Two seconds reach well past the intro's end, where the scheduled loop would have come in had
  // Stop left it alone.
  Step(60 * 2);
  for (int64_t i = quiet; i < Now(); ++i) ASSERT_EQ(Left(i), 0.0f) << "sound at frame " << i;
}

}  // namespace
}  // namespace tidewell::testing
