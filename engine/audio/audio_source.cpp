// Sources as the game sees them: commands to the mixer, and the mixer's reports read back.
#include "engine/audio/audio_source.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"

namespace tw {

namespace {
// Turns calls on a source into commands for its mixer voice and answers questions from what the
// mixer reports back. Start stamps each play with a fresh serial; IsPlaying and Time compare that
// serial with the voice's reports, so nothing has to call back when a clip ends. The setters store
// their value and send it only during a play, since Start sends the stored values anyway. Traced
// events go to one shared file.
uint32_t nextSerial = 0;
std::FILE* traceFile = nullptr;
}  // namespace

AudioSource::AudioSource() : output_(&AudioOutput::Current()) {
  voice_ = output_->GetMixer().AllocateVoice();
}

AudioSource::~AudioSource() {
  if (voice_ >= 0) output_->GetMixer().FreeVoice(voice_);
}

void AudioSource::SetVolume(float volume) {
  // NaN, infinite and negative volumes all become silence.
  volume_ = std::isfinite(volume) && volume > 0 ? volume : 0.0f;
  if (!playing_ || voice_ < 0) return;
  VoiceCommand c;
  c.type = VoiceCommand::Type::Volume;
  c.voice = static_cast<uint16_t>(voice_);
  c.value = volume_;
  output_->GetMixer().Send(c);
}

void AudioSource::SetPitch(float pitch) {
  // A pitch that is not finite falls back to 1 rather than to a limit.
  pitch_ = std::isfinite(pitch) ? std::fmin(std::fmax(pitch, 0.01f), 4.0f) : 1.0f;
  if (!playing_ || voice_ < 0) return;
  VoiceCommand c;
  c.type = VoiceCommand::Type::Pitch;
  c.voice = static_cast<uint16_t>(voice_);
  c.value = pitch_;
  output_->GetMixer().Send(c);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (!playing_ || voice_ < 0) return;
  VoiceCommand c;
  c.type = VoiceCommand::Type::Loop;
  c.voice = static_cast<uint16_t>(voice_);
  c.loop = loop;
  output_->GetMixer().Send(c);
}

void AudioSource::Play() {
  Start(-1);
  Trace("play", output_->Time());
}

void AudioSource::PlayScheduled(double audioTime) {
  // At 48000 Hz, 1.5 s becomes sample 72000. Negative times are raised to 0 below because Play
  // passes -1 to mean no set time.
  int64_t sample = std::llround(audioTime * output_->SampleRate());
  Start(sample < 0 ? 0 : sample);
  Trace("schedule", audioTime);
}

void AudioSource::Start(int64_t startSample) {
  if (voice_ < 0) return;
  // Offline, the samples must exist before the mixer reaches this play, so the render blocks here.
  if (clip_ && output_->WantsSamples() && output_->Offline()) clip_->RenderNow();
  // One counter serves all sources, so a play's serial also exceeds those of earlier plays by
  // other sources on the same voice.
  serial_ = ++nextSerial;
  VoiceCommand c;
  c.type = VoiceCommand::Type::Play;
  c.voice = static_cast<uint16_t>(voice_);
  c.serial = serial_;
  c.clip = clip_;
  c.startSample = startSample;
  c.value = volume_;
  c.pitch = pitch_;
  c.loop = loop_;
  playing_ = output_->GetMixer().Send(c);
}

void AudioSource::Stop() {
  // Traced before playing_ is cleared, since IsPlaying reads it; a play that already ended leaves
  // no stop line.
  if (IsPlaying()) Trace("stop", output_->Time());
  playing_ = false;
  if (voice_ < 0) return;
  VoiceCommand c;
  c.type = VoiceCommand::Type::Stop;
  c.voice = static_cast<uint16_t>(voice_);
  output_->GetMixer().Send(c);
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || voice_ < 0) return false;
  // Serials only grow, so a report of this play or a later one both mean this play is over.
  return output_->GetMixer().FinishedSerial(voice_) < serial_;
}

double AudioSource::Time() const {
  // Until the mixer reports this serial as started, the position may belong to an earlier play.
  if (!IsPlaying() || !clip_ || output_->GetMixer().StartedSerial(voice_) != serial_) return 0;
  // Position counts clip frames, hence the clip's own rate: frame 12000 of a 24000 Hz clip is 0.5
  // s.
  return output_->GetMixer().Position(voice_) / clip_->SampleRate();
}

void AudioSource::Trace(const char* event, double time) const {
  if (!traceFile || label_.empty()) return;
  AudioTrace::Write(event, label_, clip_ ? clip_->Name() : std::string(), time, volume_, pitch_);
}

void AudioListener::SetVolume(float volume) { AudioOutput::Current().SetListenerVolume(volume); }

float AudioListener::Volume() { return AudioOutput::Current().ListenerVolume(); }

bool AudioTrace::Open(const std::string& path) {
  // Closes a trace already open, so its handle is not lost.
  Close();
  traceFile = std::fopen(path.c_str(), "w");
  return traceFile != nullptr;
}

void AudioTrace::Close() {
  if (traceFile) std::fclose(traceFile);
  traceFile = nullptr;
}

bool AudioTrace::IsOpen() { return traceFile != nullptr; }

void AudioTrace::Write(const char* event, const std::string& source, const std::string& clip, double time,
                       float volume, float pitch) {
  if (!traceFile) return;
  // Names come from content (letters, digits, '_', '/'); anything else is dropped so the line stays JSON.
  auto clean = [](const std::string& s) {
    std::string out;
    for (char ch : s)
      if (ch != '"' && ch != '\\' && static_cast<unsigned char>(ch) >= 0x20) out += ch;
    return out;
  };
  // The cleaned strings are temporaries that live until this call ends, which keeps their c_str
  // pointers valid.
  std::fprintf(
      traceFile,
      "{\"t\":%.6f,\"event\":\"%s\",\"source\":\"%s\",\"clip\":\"%s\",\"volume\":%.3f,\"pitch\":%.3f}\n",
      time, event, clean(source).c_str(), clean(clip).c_str(), static_cast<double>(volume),
      static_cast<double>(pitch));
}

}  // namespace tw
