// Lazy rendering of clip samples: whoever asks first renders, everyone else waits for the result.
// Giving them back waits on the audio clock: a block being mixed may still read them.
#include "engine/audio/audio_clip.h"

#include <thread>
#include <utility>

#include "engine/audio/mixer.h"

namespace tw {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, int64_t frames, Render render)
    : name_(std::move(name)),
      rate_(sampleRate > 0 ? sampleRate : 48000),
      channels_(channels == 2 ? 2 : 1),
      frames_(frames > 0 ? frames : 0),
      render_(std::move(render)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, const std::vector<int16_t>& samples)
    : name_(std::move(name)),
      rate_(sampleRate > 0 ? sampleRate : 48000),
      channels_(channels == 2 ? 2 : 1),
      frames_(static_cast<int64_t>(samples.size()) / (channels == 2 ? 2 : 1)),
      fixed_(true),
      samples_(samples),
      state_(State::Ready) {}

bool AudioClip::TakeRequest() const {
  for (;;) {
    State s = state_.load(std::memory_order_acquire);
    if (s == State::Empty) {
      if (state_.compare_exchange_weak(s, State::Requested)) return true;
    } else if (s == State::Releasing || s == State::Unloading) {
      if (state_.compare_exchange_weak(s, State::Ready)) return false;
    } else if (s == State::Freeing) {
      std::this_thread::yield();
    } else {
      return false;
    }
  }
}

void AudioClip::RenderNow() const {
  for (;;) {
    State s = state_.load(std::memory_order_acquire);
    if (s == State::Ready) return;
    if (s == State::Releasing || s == State::Unloading) {
      if (state_.compare_exchange_weak(s, State::Ready)) return;
    } else if (s == State::Rendering || s == State::Freeing) {
      std::this_thread::yield();
    } else if (state_.compare_exchange_weak(s, State::Rendering)) {
      break;
    }
  }
  PcmBuffer samples = render_ ? render_() : PcmBuffer{};
  // The mixer trusts Frames(): a render of the wrong size is cut or padded with silence.
  samples.Resize(static_cast<size_t>(frames_) * channels_);
  samples_ = std::move(samples);
  state_.store(State::Ready, std::memory_order_release);
}

bool AudioClip::BeginRelease(int64_t clock) const {
  if (fixed_) return false;
  State s = State::Ready;
  if (!state_.compare_exchange_strong(s, State::Releasing)) return false;
  releaseClock_ = clock;
  return true;
}

bool AudioClip::AdvanceRelease(int64_t clock) const {
  // Two blocks: the one that applies a stop sent before the release, and the one it fades over.
  constexpr int64_t Grace = 2 * Mixer::MaxBlock;
  State s = state_.load(std::memory_order_acquire);
  if (s == State::Releasing) {
    if (clock <= releaseClock_ + Grace) return false;
    if (!state_.compare_exchange_strong(s, State::Unloading)) return !Releasing();
    releaseClock_ = -1;  // the next call's clock is read after the mixer was told
    return false;
  }
  if (s != State::Unloading) return true;  // asked for again, or already gone
  if (releaseClock_ < 0) {
    releaseClock_ = clock;
    return false;
  }
  // Blocks never exceed MaxBlock: one that ends past this mark began after the clip stopped being
  // ready, and the audio thread mixes one block at a time.
  if (clock <= releaseClock_ + Mixer::MaxBlock) return false;
  if (!state_.compare_exchange_strong(s, State::Freeing)) return true;
  samples_ = PcmBuffer{};
  state_.store(State::Empty, std::memory_order_release);
  return true;
}

}  // namespace tw
