// A named short sound: alternative clips, a pitch range and a pool of sources, so that the sound
// can overlap itself and never sounds exactly the same twice. Registers with the SoundManager
// under its name on its first frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace orvel::audio {

class SoundEffect : public tw::Component {
 public:
  float MinPitch = 1;  ///< lowest pitch of a play (1 as recorded)
  float MaxPitch = 1;  ///< highest pitch of a play
  float Volume = 1;    ///< volume of every play; 1 again whenever the effect is created
  /// Sources made at creation, 1 to MaxVoices: as many as the sound is heard overlapping itself, so
  /// that its plays take no new source then; past them the pool still grows.
  int voices = 1;
  static constexpr int MaxVoices = 32;

  void ReadFields(const tw::Fields& f) override;

  /// One of the clips at random (none when there are none), at a pitch drawn from
  /// [MinPitch, MaxPitch], at Volume, not looping.
  void Play();
  /// Stops every source of the pool.
  void Stop();
  void AddAudioClips(const std::vector<const tw::AudioClip*>& clips);

  const std::string& SfxName() const { return sfxName; }
  void SetSfxName(std::string name) { sfxName = std::move(name); }
  /// The source used by the last play (change its pitch right after PlaySoundEffect); nullptr
  /// before the first play.
  tw::AudioSource* Source() const { return source; }
  int PoolSize() const { return static_cast<int>(sources.size()); }
  const std::vector<const tw::AudioClip*>& AudioClips() const { return audioClips; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void PlayPitchedSfx(const tw::AudioClip* clip, float volume, float min, float max, bool loop);
  tw::AudioSource& AddSource();

  std::string sfxName;
  std::vector<const tw::AudioClip*> audioClips;
  tw::AudioSource* source = nullptr;
  std::vector<std::unique_ptr<tw::AudioSource>> sources;
};

/// Plays effects by name for the scene: controls and animation events ("PlaySoundEffect" with the
/// effect's name as the event's argument).
class SoundPlayer : public tw::Component {
 public:
  void PlaySoundEffect(std::string_view name);

 protected:
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

}  // namespace orvel::audio
