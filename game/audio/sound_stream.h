// A music stream: an ordered list of clips played without gaps on two sources that take turns.
// Each next clip is handed to the mixer at least 0.5 s ahead with its exact start on the audio
// clock (the current clip's start plus its length); only the last clip loops.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/audio/sound_stream_element.h"

namespace orvel::audio {

class SoundStream : public tw::Component {
 public:
  /// Seconds before the current clip's end by which the next one is scheduled.
  static constexpr double ScheduleAhead = 0.5;

  /// Appends one element per clip, in order; null clips are skipped.
  void AddAudioClips(std::initializer_list<const tw::AudioClip*> clips);
  /// Starts from clip 0 on source 0 at once.
  void Play();
  /// Stops both sources (a scheduled next clip is cancelled too).
  void Stop();
  void SetVolume(float volume);
  /// Source 0's volume.
  float GetVolume() const;
  /// Started and not stopped.
  bool IsPlaying() const { return isPlaying; }

  int ClipCount() const { return static_cast<int>(elements.size()); }
  int ClipIdx() const { return clipIdx; }
  int SourceIdx() const { return sourceIdx; }
  /// Seconds on the audio clock at which the current clip started or is scheduled to start.
  double LastClipStarted() const { return lastClipStarted; }
  const tw::AudioSource& Source(int index) const { return *sources[static_cast<size_t>(index & 1)]; }

 protected:
  void OnCreate() override;
  /// Hands the next clip over once the current one has less than ScheduleAhead left.
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  void PlayClip(int clip, int source, double startTime);
  void Sources();

  std::array<std::unique_ptr<tw::AudioSource>, 2> sources;
  std::vector<SoundStreamElement> elements;
  double lastClipStarted = 0;
  bool isPlaying = false;
  int clipIdx = 0;
  int sourceIdx = 0;
};

}  // namespace orvel::audio
