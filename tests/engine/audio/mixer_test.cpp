// The mixer through sources on a null output: sample-exact starts, cancelling, resampling, the
// listener and the limit, and clips that are not rendered yet.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"

namespace tw {
namespace {

// Plays sources into a null output and checks the samples it mixes. The fixture makes the output
// current and has it append interleaved stereo floats to a vector; a test then builds clips,
// starts sources, advances the output by a number of frames and reads the vector by frame index.
// Frame indexes count from the start of the capture unless a test clears the vector. Constant
// clips make a level easy to predict, though the cast truncates: 0.5 becomes 16383 of 32767, so
// levels are compared with a tolerance.
std::vector<int16_t> Constant(int frames, float value) {
  return std::vector<int16_t>(static_cast<size_t>(frames), static_cast<int16_t>(value * 32767));
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioOutput::SetCurrent(&out);
    out.Capture(&mix);
  }
  void TearDown() override { AudioOutput::SetCurrent(nullptr); }
  /// Mixes exactly `frames` samples.
  void Mix(int frames) { out.Advance(static_cast<double>(frames) / out.SampleRate()); }
  // Two floats make a frame, left first, so frame 3 is at index 6. The index is not checked: the
  // frame must already be mixed.
  float Left(size_t frame) const { return mix[2 * frame]; }
  /// The first frame at or after `from` whose left sample is not silent; -1 when none.
  long FirstSound(size_t from = 0) const {
    for (size_t i = from; 2 * i < mix.size(); ++i)
      if (std::fabs(Left(i)) > 1e-6f) return static_cast<long>(i);
    return -1;
  }

  NullAudioOutput out;
  std::vector<float> mix;
};

TEST_F(MixerTest, AScheduledPlayStartsOnItsSampleAndPlaysItsLengthExactly) {
  AudioClip clip("dc", 48000, 1, Constant(1000, 0.5f));
  AudioSource source;
  source.SetClip(&clip);
  Mix(100);
  // The time is on the output's own clock, not relative to this call: after 100 mixed frames the
  // sound still begins at frame 1234 of the capture, not 1334.
  source.PlayScheduled(1234.0 / 48000.0);
  Mix(4000);
  EXPECT_EQ(FirstSound(), 1234);
  // Reads beyond the fade-in length, so the level check holds whether or not the start was faded.
  EXPECT_NEAR(Left(1234 + Mixer::StartFadeIn), 0.5f, 1e-3f);
  EXPECT_NEAR(Left(1234 + 999), 0.5f, 1e-3f);
  // The clip's 1000 frames fill 1234 to 2233, so 2234 is the first frame after it and must be
  // exactly zero.
  EXPECT_EQ(Left(1234 + 1000), 0.0f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(MixerTest, AOneShotKeepsItsAttackAndALoopStartedAtOnceFadesIn) {
  // A loop's first sample carries its own tail, so starting it cold must not jump to it.
  AudioClip clip("dc", 48000, 1, Constant(2000, 0.5f));
  for (bool loop : {false, true}) {
    AudioSource source;
    source.SetClip(&clip);
    source.SetLoop(loop);
    // The capture runs on through both passes, so the sound of this pass begins at the frame where
    // the capture ends now.
    const size_t start = mix.size() / 2;
    source.Play();
    Mix(1000);
    if (loop) {
      EXPECT_LT(Left(start), 0.01f);
      EXPECT_LT(Left(start + Mixer::StartFadeIn / 2), 0.3f);
    } else {
      EXPECT_NEAR(Left(start), 0.5f, 1e-3f);
    }
    EXPECT_NEAR(Left(start + Mixer::StartFadeIn), 0.5f, 1e-3f) << loop;
    source.Stop();
    // Lets the stopped sound die away before the next pass, whose first samples are compared with
    // exact levels.
    Mix(1024);
  }
}

TEST_F(MixerTest, StopCancelsAScheduledPlayAndEndsARunningOneWithinABlock) {
  AudioClip clip("dc", 48000, 1, Constant(48000, 0.5f));
  AudioSource later, now;
  later.SetClip(&clip);
  now.SetClip(&clip);
  // Half a second is frame 24000, which is inside the stretch mixed below, so a play that was not
  // cancelled would get its turn to sound.
  later.PlayScheduled(0.5);
  now.Play();
  EXPECT_TRUE(later.IsPlaying());
  Mix(480);
  later.Stop();
  now.Stop();
  EXPECT_FALSE(later.IsPlaying());
  Mix(Mixer::MaxBlock);
  // Stop may take up to a block to reach silence, so the check begins after that block. The clip
  // lasts 48000 frames, long enough to run on past this point had the stop been ignored.
  size_t quiet = mix.size() / 2;
  Mix(48000);
  EXPECT_EQ(FirstSound(quiet), -1) << "a stopped or cancelled play sounded";
}

TEST_F(MixerTest, PitchResamplesCleanlyUpToThree) {
  // A 1 kHz sine at the clip's rate, played at 1, 2 and 3: the output follows the ideal sine.
  for (int clipRate : {48000, 32000}) {
    std::vector<int16_t> sine(static_cast<size_t>(clipRate));
    for (size_t i = 0; i < sine.size(); ++i)
      sine[i] = static_cast<int16_t>(
          std::lround(0.5 * 32767 * std::sin(2 * std::numbers::pi * 1000.0 * i / clipRate)));
    AudioClip clip("sine", clipRate, 1, sine);
    for (float pitch : {1.0f, 2.0f, 3.0f}) {
      // Empties the capture so that frame 0 is the first frame of this play and lines up with the
      // ideal sine's phase.
      mix.clear();
      AudioSource source;
      source.SetClip(&clip);
      source.SetPitch(pitch);
      source.Play();
      Mix(4800);
      double error = 0, signal = 0;
      // Leaves out 100 frames at either end. The clip cannot run out meanwhile: at pitch 3 the
      // 4800 output frames use 14400 of 48000 clip frames, or 9600 of 32000 at the lower rate.
      for (size_t i = 100; i < 4700; ++i) {
        double ideal =
            0.5 * std::sin(2 * std::numbers::pi * 1000.0 * pitch * static_cast<double>(i) / 48000.0);
        error += (Left(i) - ideal) * (Left(i) - ideal);
        signal += ideal * ideal;
      }
      // 50 dB means the squared error stays below 1/100000 of the squared signal.
      EXPECT_GT(10 * std::log10(signal / error), 50.0) << "clip rate " << clipRate << ", pitch " << pitch;
      source.Stop();
      Mix(Mixer::MaxBlock);
    }
  }
}

TEST_F(MixerTest, TheListenerSilencesAndTheSumNeverLeavesFullScale) {
  AudioClip loud("loud", 48000, 1, Constant(48000, 0.9f));
  std::vector<std::unique_ptr<AudioSource>> sources;
  // Eight voices at 0.9 would add up to 7.2, far over full scale, so the limit has to act.
  for (int i = 0; i < 8; ++i) {
    sources.push_back(std::make_unique<AudioSource>());
    sources.back()->SetClip(&loud);
    sources.back()->Play();
  }
  Mix(4800);
  for (float s : mix) ASSERT_LE(std::fabs(s), 1.0f);
  EXPECT_GT(Left(100), 0.9f);
  AudioListener::SetVolume(0);
  // The volume change gets one block to take effect before silence is measured.
  Mix(Mixer::MaxBlock);
  size_t from = mix.size() / 2;
  Mix(4800);
  EXPECT_EQ(FirstSound(from), -1);
  // The volume is set on the class, not on this fixture's output, so leaving it at 0 would mute
  // the tests that run later.
  AudioListener::SetVolume(1);
}

TEST_F(MixerTest, AClipNotRenderedYetKeepsTimeSoWhatFollowsItStaysOnTime) {
  bool rendered = false;
  AudioClip slow("slow", 48000, 1, 2000, [&rendered] {
    rendered = true;
    return Constant(2000, 0.25f);
  });
  AudioClip next("next", 48000, 1, Constant(100, 0.5f));
  AudioSource a, b;
  a.SetClip(&slow);
  b.SetClip(&next);
  out.Capture(nullptr);  // no samples wanted: the clip is never rendered
  a.Play();
  b.PlayScheduled(2000.0 / 48000.0);
  EXPECT_TRUE(a.IsPlaying());
  // Capture comes back only after Play, so there are samples to inspect while the clip stays
  // unrendered.
  out.Capture(&mix);
  Mix(1024);
  EXPECT_GT(a.Time(), 0.0);
  // Brings the total to 3024 frames, past the end of the silent clip at 2000 and of the 100-frame
  // clip after it. The first sound at exactly 2000 shows that the silent clip took up its full
  // length.
  Mix(2000);
  EXPECT_FALSE(rendered);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(FirstSound(), 2000);
}

}  // namespace
}  // namespace tw
