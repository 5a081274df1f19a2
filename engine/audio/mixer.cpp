// Voice mixing: commands first, then every voice with cubic interpolation, then the listener's gain
// and a soft limit that keeps the sum inside [-1, 1].
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace tw {

namespace {

// Sums the playing voices into stereo blocks under the control of another thread. Send queues
// commands, and RenderBlock applies them all before mixing, so voice state is touched by the
// rendering side alone; the game thread sees progress through the atomic reports and the sample
// clock. A play waits for its start sample, is read by MixVoice at a fractional clip position, and
// has its serial published when it ends. Listener gain and the limit act on the finished sum, and
// the clock advances last.
inline float Tap(int16_t sample) { return static_cast<float>(sample) * (1.0f / 32768.0f); }

// Sample `i` of channel `c`; outside the clip: wrapped when looping, else silence.
inline float At(const int16_t* s, int64_t frames, int channels, int64_t i, int c, bool loop) {
  if (i < 0 || i >= frames) {
    if (!loop) return 0;
    i %= frames;
    // The remainder keeps the sign of i: with 100 frames, -1 stays -1 and becomes 99 here.
    if (i < 0) i += frames;
  }
  return Tap(s[i * channels + c]);
}

// Four-point cubic Hermite: flat enough up to a quarter of the output rate for pitches up to 3
// (clips are rendered with little above that), and cheap.
inline float Hermite(float xm1, float x0, float x1, float x2, float t) {
  // The slope at x0 is half the difference of its neighbours, and the curve passes through x0 at t
  // = 0 and x1 at t = 1, so successive segments join without a corner.
  float c1 = 0.5f * (x1 - xm1);
  float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
  float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
  return ((c3 * t + c2) * t + c1) * t + x0;
}

constexpr float LimitKnee = 0.8f;

inline float SoftLimit(float x) {
  constexpr float Knee = LimitKnee;
  float a = std::fabs(x);
  if (a <= Knee) return x;
  // The curve leaves the knee with slope 1, so there is no kink, and levels off towards 1: an
  // input of 1.0 gives about 0.952.
  float y = Knee + (1.0f - Knee) * std::tanh((a - Knee) / (1.0f - Knee));
  return x < 0 ? -y : y;
}

}  // namespace

// The rate is a divisor in each playback step, so zero or less falls back to 48000.
Mixer::Mixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {}

int Mixer::AllocateVoice() {
  for (int i = 0; i < MaxVoices; ++i)
    if (!taken_[i]) {
      taken_[i] = true;
      ++inUse_;
      return i;
    }
  return -1;
}

void Mixer::FreeVoice(int voice) {
  // Testing taken_ makes a second free of the same voice harmless to the inUse_ count.
  if (voice < 0 || voice >= MaxVoices || !taken_[voice]) return;
  VoiceCommand stop;
  stop.type = VoiceCommand::Type::Stop;
  stop.voice = static_cast<uint16_t>(voice);
  // Commands are applied in the order sent, so this Stop comes before a Play from the voice's next
  // owner.
  Send(stop);
  taken_[voice] = false;
  --inUse_;
}

bool Mixer::Send(const VoiceCommand& command) {
  if (commands_.Push(command)) return true;
  ++dropped_;
  return false;
}

uint32_t Mixer::StartedSerial(int voice) const {
  return voice >= 0 && voice < MaxVoices ? reports_[voice].started.load(std::memory_order_acquire) : 0;
}

uint32_t Mixer::FinishedSerial(int voice) const {
  return voice >= 0 && voice < MaxVoices ? reports_[voice].finished.load(std::memory_order_acquire) : 0;
}

double Mixer::Position(int voice) const {
  return voice >= 0 && voice < MaxVoices ? reports_[voice].position.load(std::memory_order_relaxed) : 0;
}

void Mixer::Apply(const VoiceCommand& c) {
  if (c.type == VoiceCommand::Type::Listener) {
    listener_ = std::clamp(c.value, 0.0f, 1.0f);
    return;
  }
  if (c.voice >= MaxVoices) return;
  Voice& v = voices_[c.voice];
  switch (c.type) {
    case VoiceCommand::Type::Play: {
      // The replaced play must be reported as ended before the reset below wipes its serial.
      if (v.active) Finish(c.voice);
      v = Voice{};
      v.clip = c.clip;
      v.serial = c.serial;
      int64_t now = samplesMixed_.load(std::memory_order_relaxed);
      v.startSample = c.startSample < 0 ? now : c.startSample;
      // At 48000 samples per second the fade of 240 samples lasts 5 ms.
      v.fadeIn = c.startSample < 0 && !c.loop ? 0 : StartFadeIn;
      v.volume = std::max(0.0f, c.value);
      v.gain = v.volume;
      // The lower bound keeps the step positive, so a play always moves forward.
      v.pitch = static_cast<float>(std::clamp<double>(c.pitch, 0.01, MaxPitch));
      v.loop = c.loop;
      // An empty clip never becomes active, which keeps the wrapping by its frame count from
      // dividing by zero.
      v.active = c.clip != nullptr && c.clip->Frames() > 0;
      reports_[c.voice].position.store(0, std::memory_order_relaxed);
      // A play that cannot sound is reported as finished at once, so that nobody waits for its
      // end.
      if (!v.active) reports_[c.voice].finished.store(c.serial, std::memory_order_release);
      break;
    }
    case VoiceCommand::Type::Stop:
      if (!v.active) break;
      // A sounding voice fades to zero over the next block to avoid a click; one still waiting has
      // nothing to fade and ends now.
      if (v.started) {
        v.stopping = true;
      } else {
        Finish(c.voice);
      }
      break;
    case VoiceCommand::Type::Volume: v.volume = std::max(0.0f, c.value); break;
    case VoiceCommand::Type::Pitch:
      v.pitch = static_cast<float>(std::clamp<double>(c.value, 0.01, MaxPitch));
      break;
    case VoiceCommand::Type::Loop: v.loop = c.loop; break;
    case VoiceCommand::Type::Listener: break;
  }
}

void Mixer::Finish(int index) {
  Voice& v = voices_[index];
  v.active = false;
  v.stopping = false;
  reports_[index].finished.store(v.serial, std::memory_order_release);
}

void Mixer::Render(float* out, int frames) {
  while (frames > 0) {
    int n = std::min(frames, MaxBlock);
    RenderBlock(out, n);
    out += 2 * n;
    frames -= n;
  }
}

void Mixer::RenderBlock(float* out, int frames) {
  VoiceCommand c;
  while (commands_.Pop(c)) Apply(c);

  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  const int64_t blockStart = samplesMixed_.load(std::memory_order_relaxed);
  bool sounded = false;
  for (int i = 0; i < MaxVoices; ++i) {
    Voice& v = voices_[i];
    if (!v.active) continue;
    int from = 0;
    if (!v.started) {
      if (v.startSample >= blockStart + frames) continue;
      if (v.startSample > blockStart) {
        from = static_cast<int>(v.startSample - blockStart);
      } else if (v.startSample < blockStart) {
        // Started late (the command arrived after its time): skip ahead so that what follows it
        // on the clock still lines up.
        double step = v.pitch * v.clip->SampleRate() / static_cast<double>(rate_);
        // For a 32000 Hz clip at pitch 1 on a 48000 Hz output, arriving 480 samples late starts it
        // at frame 320.
        v.position = static_cast<double>(blockStart - v.startSample) * step;
      }
      v.started = true;
      // Volume may have changed while the play waited; taking it here avoids a ramp from the old
      // value.
      v.gain = v.volume;
      reports_[i].started.store(v.serial, std::memory_order_release);
    }
    float gainTo = v.stopping ? 0.0f : v.volume;
    bool more = MixVoice(v, out, from, frames, v.gain, gainTo, sounded);
    v.gain = gainTo;
    reports_[i].position.store(v.position, std::memory_order_relaxed);
    if (!more || v.stopping) Finish(i);
  }

  const float from = listenerGain_, to = listener_;
  // A block no voice wrote to stays silent through any gain and the limit.
  if (sounded) {
    const float slope = (to - from) / static_cast<float>(frames);
    for (int k = 0; k < frames; ++k) {
      float g = from + slope * static_cast<float>(k + 1);
      out[2 * k] *= g;
      out[2 * k + 1] *= g;
    }
    // Apart from the gain so that it vectorises; the limit leaves [-Knee, Knee] alone.
    for (int i = 0; i < 2 * frames; ++i)
      if (!(std::fabs(out[i]) <= LimitKnee)) out[i] = SoftLimit(out[i]);
  }
  // Moves on even after a silent block, so a later voice does not start with a ramp from an
  // outdated gain.
  listenerGain_ = to;
  // Stored last with release, so a thread that reads the new time also sees this block's reports.
  samplesMixed_.store(blockStart + frames, std::memory_order_release);
}

bool Mixer::MixVoice(Voice& v, float* out, int from, int frames, float gainFrom, float gainTo,
                     bool& sounded) {
  const AudioClip& clip = *v.clip;
  const int64_t n = clip.Frames();
  const double step = v.pitch * clip.SampleRate() / static_cast<double>(rate_);
  double pos = v.position;
  const int count = frames - from;

  if (!clip.Ready()) {
    // Not rendered yet: silence that keeps the play's time, and fades in when the samples land.
    v.fadeIn = StartFadeIn;
    pos += step * count;
    if (pos >= static_cast<double>(n)) {
      if (!v.loop) {
        v.position = static_cast<double>(n);
        return false;
      }
      // One block can span several rounds of a short loop: 1024 frames from 0 in a clip of 100
      // land on 24.
      pos = std::fmod(pos, static_cast<double>(n));
    }
    v.position = pos;
    return true;
  }

  const int16_t* s = clip.Samples();
  const int ch = clip.Channels();
  sounded = sounded || count > 0;
  const float slope = (gainTo - gainFrom) / static_cast<float>(count);
  for (int k = 0; k < count; ++k) {
    if (pos >= static_cast<double>(n)) {
      if (!v.loop) {
        v.position = static_cast<double>(n);
        return false;
      }
      pos -= static_cast<double>(n);
    }
    const int64_t i = static_cast<int64_t>(pos);
    const float t = static_cast<float>(pos - static_cast<double>(i));
    float g = gainFrom + slope * static_cast<float>(k);
    // The fade climbs from 1/241 to 240/241, then full gain follows without a step.
    if (v.fadeIn > 0) g *= 1.0f - static_cast<float>(v.fadeIn--) / static_cast<float>(StartFadeIn + 1);
    float left, right;
    if (i >= 1 && i + 2 < n) {
      // All four taps inside the clip (nearly every sample): no edge to wrap or silence.
      const int16_t* p = s + (i - 1) * ch;
      left = Hermite(Tap(p[0]), Tap(p[ch]), Tap(p[2 * ch]), Tap(p[3 * ch]), t);
      right = ch == 2 ? Hermite(Tap(p[1]), Tap(p[ch + 1]), Tap(p[2 * ch + 1]), Tap(p[3 * ch + 1]), t) : left;
    } else {
      left = Hermite(At(s, n, ch, i - 1, 0, v.loop), At(s, n, ch, i, 0, v.loop),
                     At(s, n, ch, i + 1, 0, v.loop), At(s, n, ch, i + 2, 0, v.loop), t);
      right = left;
      if (ch == 2)
        right = Hermite(At(s, n, ch, i - 1, 1, v.loop), At(s, n, ch, i, 1, v.loop),
                        At(s, n, ch, i + 1, 1, v.loop), At(s, n, ch, i + 2, 1, v.loop), t);
    }
    float* o = out + 2 * (from + k);
    o[0] += left * g;
    o[1] += right * g;
    pos += step;
  }
  v.position = pos;
  // Catches a clip that runs out exactly at the block's end, so its finish is reported now and not
  // a block later.
  if (!v.loop && pos >= static_cast<double>(n)) {
    v.position = static_cast<double>(n);
    return false;
  }
  return true;
}

}  // namespace tw
