// The SDL audio device: the mixer runs in SDL's callback on SDL's audio thread.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/audio_output.h"

namespace tw {

namespace {

constexpr int Rate = 48000;

class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput() : AudioOutput(Rate) {}
  ~SdlAudioOutput() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  /// Leaves the audio subsystem running when this output goes (ReleaseSdlAudio ends it).
  void KeepSubsystem() { ownsSubsystem_ = false; }

  /// Opens the device paused, then starts it; false (SDL_GetError tells why) when there is none.
  bool Open() {
    SDL_AudioSpec want{};
    want.freq = Rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: short enough for effects, long enough not to starve
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our fixed stereo float at Rate to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "sdl";
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void SetPaused(bool paused) override {
    AudioOutput::SetPaused(paused);
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  }
  bool WantsSamples() const override { return true; }
  bool Offline() const override { return false; }
  const char* Name() const override { return driver_.c_str(); }

 private:
  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    self->GetMixer().Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  }

  SDL_AudioDeviceID device_ = 0;
  std::string driver_ = "sdl";
  bool ownsSubsystem_ = true;
};

// Sound libraries under SDL (ALSA's above all) write pages of diagnostics to stderr when there is
// no sound card; while the device is opened they go nowhere, and the game prints one line instead.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Shutting SDL's audio down waits out its device-watching thread (a tenth of a second with ALSA),
// so without a device the subsystem is kept until the end of the run instead of at start-up.
bool heldWithoutDevice = false;

}  // namespace

void ReleaseSdlAudio() {
  if (!heldWithoutDevice) return;
  heldWithoutDevice = false;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioOutput> OpenSdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "tidewell: no sound (%s); playing silently\n", SDL_GetError());
    return nullptr;
  }
  auto output = std::make_unique<SdlAudioOutput>();
  bool opened;
  {
    QuietStderr quiet;
    opened = output->Open();
  }
  if (!opened) {
    std::fprintf(stderr, "tidewell: no sound device (%s); playing silently\n", SDL_GetError());
    output->KeepSubsystem();
    heldWithoutDevice = true;
    return nullptr;
  }
  return output;
}

}  // namespace tw
