// A player of one clip at a time on one mixer voice: volume, pitch, looping, play now or at a time
// on the audio clock, stop, and what it is doing. Game thread only.
#pragma once

#include <cstdint>
#include <string>

namespace tw {

class AudioClip;
class AudioOutput;

class AudioSource {
 public:
  /// Takes a voice of the current output's mixer (a source without one stays silent).
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  void SetClip(const AudioClip* clip) { clip_ = clip; }
  const AudioClip* Clip() const { return clip_; }
  /// 0 (silent) and up; applies to a play already running.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  /// Playback speed, 1 as recorded, 0.01 to 4; applies to a play already running.
  void SetPitch(float pitch);
  float Pitch() const { return pitch_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  /// A name for the audio trace ("World1", "essence_pickup"); empty sources are not traced.
  void SetLabel(std::string label) { label_ = std::move(label); }

  /// Plays the clip from its start at the next mixed block.
  void Play();
  /// Plays the clip from its start at `audioTime` seconds on the audio clock (exact to the sample;
  /// a time already past starts at once, as far into the clip as the time has run).
  void PlayScheduled(double audioTime);
  /// Stops the play, or cancels one that is scheduled.
  void Stop();
  /// True from Play until the clip ends (never, when looping) or Stop; a scheduled play counts.
  bool IsPlaying() const;
  /// Seconds into the clip of the play now sounding; 0 before it starts.
  double Time() const;
  /// True when the source got a mixer voice.
  bool HasVoice() const { return voice_ >= 0; }

 private:
  void Start(int64_t startSample);
  void Trace(const char* event, double time) const;

  AudioOutput* output_;
  int voice_ = -1;
  uint32_t serial_ = 0;
  const AudioClip* clip_ = nullptr;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false;
  bool playing_ = false;
  std::string label_;
};

/// The global listener volume (0 silent .. 1 full) of the current output.
class AudioListener {
 public:
  static void SetVolume(float volume);
  static float Volume();
};

/// One JSON line per audio event, for reading hand-over times: {"t": seconds on the audio clock when
/// the play starts, "event": "play" | "schedule" | "stop", "source", "clip", "volume", "pitch"}.
class AudioTrace {
 public:
  /// False when the file cannot be made.
  static bool Open(const std::string& path);
  static void Close();
  static bool IsOpen();
  static void Write(const char* event, const std::string& source, const std::string& clip, double time,
                    float volume, float pitch);
};

}  // namespace tw
