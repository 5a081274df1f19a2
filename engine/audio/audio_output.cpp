// The current output and the null output that mixes with the frames.
#include "engine/audio/audio_output.h"

#include <cmath>

#include "engine/audio/wav_writer.h"

namespace tw {

namespace {
// Picks the output that sources and the listener use, and implements the one that mixes on the
// caller's thread. Advance turns elapsed seconds into whole frames, renders them block by block,
// and passes each block to the recorder and the capture sink when present.
AudioOutput* installed = nullptr;

AudioOutput& SharedNull() {
  static NullAudioOutput null;
  return null;
}
}  // namespace

AudioOutput& AudioOutput::Current() { return installed ? *installed : SharedNull(); }
void AudioOutput::SetCurrent(AudioOutput* output) { installed = output; }
bool AudioOutput::Installed() { return installed != nullptr; }

void AudioOutput::SetListenerVolume(float volume) {
  listener_ = std::isfinite(volume) ? std::fmin(std::fmax(volume, 0.0f), 1.0f) : 1.0f;
  VoiceCommand c;
  c.type = VoiceCommand::Type::Listener;
  c.value = listener_;
  mixer_.Send(c);
}

NullAudioOutput::NullAudioOutput(int sampleRate) : AudioOutput(sampleRate) {}
NullAudioOutput::~NullAudioOutput() = default;

bool NullAudioOutput::Record(const std::string& path, std::string* error) {
  // The new writer replaces recorder_ only once open, so a failure leaves an earlier recording
  // running.
  auto writer = std::make_unique<WavWriter>();
  if (!writer->Open(path, SampleRate(), error)) return false;
  recorder_ = std::move(writer);
  return true;
}

void NullAudioOutput::Advance(double seconds) {
  if (Paused() || !(seconds > 0)) return;
  owed_ += seconds * SampleRate();
  // At 48000 Hz, 1/144 s owes 333.33 frames: 333 are mixed and 0.33 carries over. The 1e-9 absorbs
  // rounding just below a whole number.
  int64_t frames = static_cast<int64_t>(std::floor(owed_ + 1e-9));
  owed_ -= static_cast<double>(frames);
  while (frames > 0) {
    int n = static_cast<int>(frames < Mixer::MaxBlock ? frames : Mixer::MaxBlock);
    GetMixer().Render(scratch_.data(), n);
    if (recorder_) recorder_->Write(scratch_.data(), n);
    if (capture_) capture_->insert(capture_->end(), scratch_.data(), scratch_.data() + 2 * n);
    frames -= n;
  }
}

}  // namespace tw
