// The sound device behind the mixer. One output is current at a time: the SDL device in the
// window, a null output headless and in tests (it mixes as the frames pass, so the audio clock
// advances exactly with frame time, and can write the mix to a WAV file).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace tw {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  /// The installed output, else a shared null output.
  static AudioOutput& Current();
  /// Installs `output` (nullptr: back to the shared null output). The caller keeps ownership and
  /// must keep it alive while sources made under it exist.
  static void SetCurrent(AudioOutput* output);
  static bool Installed();

  Mixer& GetMixer() { return mixer_; }
  const Mixer& GetMixer() const { return mixer_; }
  int SampleRate() const { return mixer_.SampleRate(); }
  /// The audio clock in seconds: samples mixed / rate.
  double Time() const { return static_cast<double>(mixer_.SamplesMixed()) / mixer_.SampleRate(); }

  /// Called once per frame with the frame's real seconds: the null output mixes that much.
  virtual void Advance(double seconds) { (void)seconds; }
  /// Stops (true) or resumes the device; a paused device does not advance the audio clock.
  virtual void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  /// True when clips need their samples (a real device, or a recording); false lets headless
  /// runs skip rendering music altogether.
  virtual bool WantsSamples() const = 0;
  /// True when mixing runs on the game thread, faster than real time: a clip must be rendered
  /// before it is played, not in the background.
  virtual bool Offline() const = 0;
  virtual const char* Name() const = 0;

  /// The global listener volume, 0 (silent) to 1; eased over one mixed block.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listener_; }

 protected:
  explicit AudioOutput(int sampleRate) : mixer_(sampleRate) {}

 private:
  Mixer mixer_;
  bool paused_ = false;
  float listener_ = 1;
};

/// Mixes on the game thread as frames pass; optionally records the mix to a 16-bit stereo WAV.
class NullAudioOutput final : public AudioOutput {
 public:
  explicit NullAudioOutput(int sampleRate = 48000);
  ~NullAudioOutput() override;
  /// Starts writing the mix to `path`; false (with a reason in `error`) when it cannot be opened.
  bool Record(const std::string& path, std::string* error = nullptr);
  /// Appends every mixed stereo frame to `sink` (tests; nullptr stops). Clips are then rendered.
  void Capture(std::vector<float>* sink) { capture_ = sink; }
  void Advance(double seconds) override;
  bool WantsSamples() const override { return recorder_ != nullptr || capture_ != nullptr; }
  bool Offline() const override { return true; }
  const char* Name() const override { return "null"; }

 private:
  double owed_ = 0;  // fractional samples carried to the next frame
  std::array<float, 2 * Mixer::MaxBlock> scratch_{};
  std::unique_ptr<class WavWriter> recorder_;
  std::vector<float>* capture_ = nullptr;
};

/// The SDL audio device, or nullptr (with one line on stderr) when there is none; callers then
/// keep the null output. Defined in sdl_audio.cpp (windowed builds only).
std::unique_ptr<AudioOutput> OpenSdlAudio();
/// Ends SDL's audio subsystem when OpenSdlAudio found no device (it is kept up to then, since
/// ending it takes a moment that start-up should not wait for). Call once the run is over.
void ReleaseSdlAudio();

}  // namespace tw
