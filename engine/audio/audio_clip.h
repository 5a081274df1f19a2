// PCM clips: 16-bit samples, mono or stereo, at the clip's own rate. A clip's length is known
// before its samples exist, so that music can be scheduled while it is still being rendered, and
// it keeps what it is rendered from, so that samples given back can be made again when asked for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/pcm_buffer.h"

namespace tw {

class AudioClip {
 public:
  /// Makes the samples of a clip on demand (on the render worker, or at once offline).
  using Render = std::function<PcmBuffer()>;

  /// A clip whose samples `render` makes when first asked for; until then it plays as silence.
  AudioClip(std::string name, int sampleRate, int channels, int64_t frames, Render render);
  /// A clip with its samples in place (frames = samples.size() / channels); they are never given back.
  AudioClip(std::string name, int sampleRate, int channels, const std::vector<int16_t>& samples);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  int SampleRate() const { return rate_; }  ///< frames per second, typically 24000 to 48000
  int Channels() const { return channels_; }
  int64_t Frames() const { return frames_; }
  /// Seconds.
  double Length() const { return static_cast<double>(frames_) / rate_; }

  /// True while the samples are in place for the mixer (any thread). The mixer plays a clip that
  /// is not ready as silence, keeping time, so a late render never shifts what is scheduled after it.
  bool Ready() const {
    const State s = state_.load(std::memory_order_acquire);
    return s == State::Ready || s == State::Releasing;
  }
  /// Interleaved samples; valid only while Ready().
  const int16_t* Samples() const { return samples_.Data(); }
  /// Bytes of sample memory once rendered.
  size_t Bytes() const { return static_cast<size_t>(frames_) * channels_ * sizeof(int16_t); }

  /// Renders the samples now on the calling thread, unless they are already there or being made
  /// by another thread (then it waits for them). A clip on its way out is kept instead. Thread-safe.
  void RenderNow() const;
  /// True when nobody asked for the samples yet; marks them asked for (render worker bookkeeping).
  /// A clip on its way out is kept (false: nothing to render).
  bool TakeRequest() const;

  // --- giving samples back (game thread) ---------------------------------------------------
  /// Starts giving the samples back. `clock` is the audio clock now; the mixer keeps them while
  /// any play stopped before this call fades out. False when there is nothing to give back (not
  /// rendered, or still being rendered).
  bool BeginRelease(int64_t clock) const;
  /// Moves a release on as the audio clock passes: first the mixer is told the clip is not ready,
  /// then, once a whole block has been mixed since, the samples are freed. True once it is done.
  bool AdvanceRelease(int64_t clock) const;
  /// True while samples are being given back.
  bool Releasing() const {
    const State s = state_.load(std::memory_order_acquire);
    return s == State::Releasing || s == State::Unloading;
  }

 private:
  enum class State : uint8_t { Empty, Requested, Rendering, Ready, Releasing, Unloading, Freeing };

  std::string name_;
  int rate_;
  int channels_;
  int64_t frames_;
  bool fixed_ = false;  // samples given at construction: nothing to render them from again
  mutable Render render_;
  mutable PcmBuffer samples_;
  mutable std::atomic<State> state_{State::Empty};
  mutable int64_t releaseClock_ = 0;  // game thread only
};

}  // namespace tw
