// Lazy rendering of clip samples: whoever asks first renders, everyone else waits for the result.
#include "engine/audio/audio_clip.h"

#include <thread>
#include <utility>

namespace tw {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, int64_t frames, Render render)
    : name_(std::move(name)),
      rate_(sampleRate > 0 ? sampleRate : 48000),
      channels_(channels == 2 ? 2 : 1),
      frames_(frames > 0 ? frames : 0),
      render_(std::move(render)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      rate_(sampleRate > 0 ? sampleRate : 48000),
      channels_(channels == 2 ? 2 : 1),
      frames_(static_cast<int64_t>(samples.size()) / (channels == 2 ? 2 : 1)),
      samples_(std::move(samples)) {
  requested_ = true;
  ready_ = true;
}

void AudioClip::RenderNow() const {
  requested_ = true;
  if (Ready()) return;
  if (rendering_.exchange(true)) {
    while (!Ready()) std::this_thread::yield();
    return;
  }
  std::vector<int16_t> samples = render_ ? render_() : std::vector<int16_t>{};
  // The mixer trusts Frames(): a render of the wrong size is cut or padded with silence.
  samples.resize(static_cast<size_t>(frames_) * channels_, 0);
  samples_ = std::move(samples);
  render_ = nullptr;
  ready_.store(true, std::memory_order_release);
}

}  // namespace tw
