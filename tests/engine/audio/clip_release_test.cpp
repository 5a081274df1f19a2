// Giving clip samples back and making them again: the in-place 16-bit conversion, a release that
// waits for the mixer, one cancelled by a new request, a voice left on a clip given back, and
// the clips that are never given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/pcm_buffer.h"
#include "tests/support/device_audio_output.h"

namespace tw {
namespace {

TEST(PcmBufferTest, QuantizesInPlaceExactlyAsAPlainConversion) {
  // Sizes around the conversion's chunk, values past the clamp, a cut before the end.
  for (size_t n : {size_t{1}, size_t{255}, size_t{256}, size_t{257}, size_t{5000}}) {
    PcmBuffer b = PcmBuffer::Floats(n + 7);
    std::vector<float> copy(n);
    for (size_t i = 0; i < n; ++i) {
      copy[i] = std::sin(static_cast<float>(i) * 0.37f) * 1.6f;
      b.FloatView()[i] = copy[i];
    }
    b.Quantize(n, 0.9f);
    ASSERT_EQ(b.Size(), n);
    for (size_t i = 0; i < n; ++i) {
      const auto want = static_cast<int16_t>(std::lround(std::clamp(copy[i] * 0.9f, -1.0f, 1.0f) * 32767.0f));
      ASSERT_EQ(b.Data()[i], want) << n << " at " << i;
    }
    b.Resize(n + 3);
    EXPECT_EQ(b.Data()[n], 0);
    EXPECT_EQ(b.Data()[n + 2], 0);
  }
  PcmBuffer none = PcmBuffer::Floats(0);
  none.Quantize(0, 1.0f);
  EXPECT_EQ(none.Size(), 0u);
}

class ClipReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioOutput::SetCurrent(&out); }
  void TearDown() override { AudioOutput::SetCurrent(nullptr); }
  // Frames of mixing with the library's per-frame step after each, as the game runs them.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      out.Mix(800);
      ClipLibrary::Collect();
    }
  }
  void Prepare(const AudioClip& c) {
    ClipLibrary::Prepare(c);
    ClipLibrary::WaitForWorker();
  }
  float PeakFrom(size_t frame) const {
    float peak = 0;
    for (size_t i = 2 * frame; i < out.Mixed().size(); ++i) peak = std::max(peak, std::fabs(out.Mixed()[i]));
    return peak;
  }
  size_t MixedFrames() const { return out.Mixed().size() / 2; }

  testing::DeviceAudioOutput out;
  std::atomic<int> renders{0};
  AudioClip clip{"tone", 48000, 1, 4800, [this] {
                   ++renders;
                   return std::vector<int16_t>(4800, 8000);
                 }};
};

TEST_F(ClipReleaseTest, AReleasedClipIsFreedOnlyAfterTheMixerMovedOnAndRendersAgainWhenAskedFor) {
  Prepare(clip);
  ASSERT_TRUE(clip.Ready());
  ClipLibrary::Release(clip);
  EXPECT_TRUE(clip.Ready());  // a stop sent just before still fades over these samples
  ClipLibrary::Collect();
  EXPECT_TRUE(clip.Ready());
  Frames(8);
  EXPECT_FALSE(clip.Ready());
  EXPECT_FALSE(clip.Releasing());
  EXPECT_EQ(clip.Samples(), nullptr);

  Prepare(clip);
  EXPECT_EQ(renders, 2);
  AudioSource source;
  source.SetClip(&clip);
  const size_t from = MixedFrames();
  source.Play();
  out.Mix(2000);
  EXPECT_NEAR(PeakFrom(from), 8000.0f / 32767.0f, 1e-3f);
}

TEST_F(ClipReleaseTest, AskingAgainBeforeTheReleaseIsDoneKeepsTheSamples) {
  Prepare(clip);
  for (int framesBefore : {0, 3}) {  // still readable; already hidden from the mixer
    ClipLibrary::Release(clip);
    Frames(framesBefore);
    Prepare(clip);
    EXPECT_TRUE(clip.Ready()) << framesBefore;
    Frames(8);
    EXPECT_TRUE(clip.Ready()) << framesBefore;
  }
  EXPECT_EQ(renders, 1);
}

TEST_F(ClipReleaseTest, AVoiceLeftOnAReleasedClipGoesSilentAndKeepsItsTime) {
  Prepare(clip);
  AudioSource source;
  source.SetClip(&clip);
  source.SetLoop(true);
  source.Play();
  out.Mix(1000);
  ASSERT_GT(PeakFrom(0), 0.0f);
  ClipLibrary::Release(clip);
  Frames(8);
  ASSERT_FALSE(clip.Ready());
  const size_t from = MixedFrames();
  out.Mix(4800);
  EXPECT_EQ(PeakFrom(from), 0.0f);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(ClipReleaseTest, ClipsGivenWithTheirSamplesAndOfflineOutputsKeepEverything) {
  AudioClip fixed("fixed", 48000, 1, std::vector<int16_t>(100, 5));
  ClipLibrary::Release(fixed);
  Frames(8);
  EXPECT_TRUE(fixed.Ready());

  // Offline mixing would render a clip asked for again inside the frame that plays it.
  NullAudioOutput offline;
  std::vector<float> sink;
  offline.Capture(&sink);
  AudioOutput::SetCurrent(&offline);
  ClipLibrary::Prepare(clip);
  ClipLibrary::Release(clip);
  offline.Advance(0.5);
  ClipLibrary::Collect();
  EXPECT_TRUE(clip.Ready());
  EXPECT_FALSE(clip.Releasing());
}

}  // namespace
}  // namespace tw
