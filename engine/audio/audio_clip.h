// PCM clips: 16-bit samples, mono or stereo, at the clip's own rate. A clip's length is known
// before its samples exist, so that music can be scheduled while it is still being rendered.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class AudioClip {
 public:
  /// Makes the samples of a clip on demand (on the render worker, or at once offline).
  using Render = std::function<std::vector<int16_t>()>;

  /// A clip whose samples `render` makes when first asked for; until then it plays as silence.
  AudioClip(std::string name, int sampleRate, int channels, int64_t frames, Render render);
  /// A clip with its samples in place (frames = samples.size() / channels).
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  int SampleRate() const { return rate_; }  ///< frames per second, typically 24000 to 48000
  int Channels() const { return channels_; }
  int64_t Frames() const { return frames_; }
  /// Seconds.
  double Length() const { return static_cast<double>(frames_) / rate_; }

  /// True once the samples are in place (any thread). The mixer plays a clip that is not ready as
  /// silence, keeping time, so a late render never shifts what is scheduled after it.
  bool Ready() const { return ready_.load(std::memory_order_acquire); }
  /// Interleaved samples; valid only once Ready().
  const int16_t* Samples() const { return samples_.data(); }
  /// Bytes of sample memory once rendered.
  size_t Bytes() const { return static_cast<size_t>(frames_) * channels_ * sizeof(int16_t); }

  /// Renders the samples now on the calling thread, unless they are already there or being made
  /// by another thread (then it waits for them). Thread-safe.
  void RenderNow() const;
  /// True when nobody asked for the samples yet; marks them asked for (render worker bookkeeping).
  bool TakeRequest() const { return !requested_.exchange(true); }

 private:
  std::string name_;
  int rate_;
  int channels_;
  int64_t frames_;
  // Rendering fills these in once; the clip's observable content never changes.
  mutable Render render_;
  mutable std::vector<int16_t> samples_;
  mutable std::atomic<bool> requested_{false};
  mutable std::atomic<bool> rendering_{false};
  mutable std::atomic<bool> ready_{false};
};

}  // namespace tw
