// An output that behaves like a sound device (clips render on the worker, not offline), but mixes
// only when a test tells it to, on the test's thread.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_output.h"

namespace tw::testing {

class DeviceAudioOutput final : public AudioOutput {
 public:
  DeviceAudioOutput() : AudioOutput(48000) {}
  bool WantsSamples() const override { return true; }
  bool Offline() const override { return false; }
  const char* Name() const override { return "test device"; }
  /// Mixes `frames` stereo frames onto the end of Mixed().
  void Mix(int frames) {
    while (frames > 0) {
      const int n = frames < Mixer::MaxBlock ? frames : Mixer::MaxBlock;
      GetMixer().Render(block_.data(), n);
      mixed_.insert(mixed_.end(), block_.begin(), block_.begin() + 2 * n);
      frames -= n;
    }
  }
  const std::vector<float>& Mixed() const { return mixed_; }

 private:
  std::array<float, 2 * Mixer::MaxBlock> block_{};
  std::vector<float> mixed_;
};

}  // namespace tw::testing
