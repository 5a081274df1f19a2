// The audio service: the music streams per world, the ambience, the registry of named effects, and
// the sound's switch (mute, kept in the save file) and pause (the listener volume).
//
// Music table: the game scene starts with the ambience; the first break of a fresh run starts
// world 1's music and fades the ambience out over 3 s (a warped start stops it at once); a break
// into another world starts that world's stream; nearing the next world (< 100 units) fades the
// music down and the ambience up; the surface starts the surface stream with the re-entry stream
// silent beside it, which re-entry makes the music; a game over fades the music out over 0.5 s and
// brings the ambience back at full volume. Fades run on frame time, not on the "Game" clock.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/tween/tween.h"

namespace tw {
class AudioClip;
}

namespace orvel::audio {
class SoundEffect;
class SoundStream;
}  // namespace orvel::audio

namespace tidewell {

class SoundManager : public tw::Service<SoundManager> {
 public:
  /// Distance (world units) below which the music hands over to the ambience.
  static constexpr float FadeDistance = 100;
  /// Distance at which the music is silent and the ambience full.
  static constexpr float SilentDistance = 3;

  void ReadFields(const tw::Fields& f) override;

  /// Sound switched off by the player.
  bool Muted() const { return muted; }
  /// Muted: listener volume 0. Stored by the next full save.
  void Mute();
  /// Listener volume 1 again.
  void UnMute();
  /// Mute() or UnMute() (the options toggle).
  void SetMuted(bool value) {
    LoadOnce();
    value ? Mute() : UnMute();
  }
  /// Loads the mute flag from the save file the first time it is called (first frame, or an
  /// earlier save, so that a save never writes a flag that was not loaded yet).
  void LoadOnce();

  /// Registers `sfx` under `name` unless the name is taken (the first registration wins).
  void AddSoundEffect(std::string_view name, orvel::audio::SoundEffect* sfx);
  /// Plays the effect registered as `name` and returns it (set its Source()'s pitch right after,
  /// if wanted); nullptr, and silence, for an unknown name.
  orvel::audio::SoundEffect* PlaySoundEffect(std::string_view name);
  void StopSoundEffect(std::string_view name);
  orvel::audio::SoundEffect* FindSoundEffect(std::string_view name) const;

  /// Starts the ambience (called once when the game scene starts).
  void PlayAmbience();
  /// A line was broken: the level entered, the loop count, the break (0 perfect, 1 standard,
  /// 2 and 3 grazes). Chooses the music, then plays the break's sound.
  void OnBreakThrough(int nextLevel, int newgameplus, int breakState);
  /// A shortcut leads to `level`: the music of its world is rendered now, while the squid travels.
  void PrepareWorldOf(int level, int newgameplus);
  /// The player dives back from the surface: the silent re-entry stream becomes the music.
  void OnReenter();
  /// The run ended: the music fades out, the ambience comes back.
  void OnGameOver();
  /// Every frame of a run: vertical distance in world units to the start of the next world.
  void UpdateSquidDistanceToNextWorld(float distance);
  float SquidDistanceToNextWorld() const { return squidDistanceToNextWorld; }
  /// The pause broadcaster's message: silent while paused, back unless muted.
  void OnManualPause(bool pause, std::string_view reason);

  /// The stream named "World1".."World5", "Surface", "SurfaceReenter" or "Ambience"; nullptr else.
  orvel::audio::SoundStream* Stream(std::string_view name) const;
  orvel::audio::SoundStream* CurrentStream() const { return currentStream; }
  int CurrentWorld() const { return currentWorld; }
  bool Fading() const { return fadeTween.IsActive(); }

 protected:
  void OnServiceCreate() override;
  void OnServiceDestroy() override;
  void OnStart() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  orvel::audio::SoundStream* MakeStream(const char* name, std::initializer_list<const tw::AudioClip*> clips);
  void FadeOut(orvel::audio::SoundStream* stream, float seconds, bool clearCurrent);
  using MusicSet = std::array<const tw::AudioClip*, 4>;
  // The music world `w` plays, and what the world after it needs first (nullptr: none).
  MusicSet MusicOf(int w, int newgameplus) const;
  MusicSet MusicAhead(int w) const;
  // Gives back the music that cannot play soon: all but the ambience, the start of a run, this
  // world's and the next one's.
  void ReleaseMusicAwayFrom(int w, int newgameplus);

  const tw::AudioClip *musicBreakWorld1 = nullptr, *musicWorld1 = nullptr, *musicBreakWorld2 = nullptr,
                      *musicWorld2 = nullptr, *musicWorld3 = nullptr, *musicWorld4 = nullptr,
                      *musicWorld5 = nullptr, *musicSurface = nullptr, *musicBreakSurface = nullptr,
                      *musicBreakSurfaceReenter = nullptr, *ambience = nullptr;
  bool muted = false;
  bool loaded = false;
  orvel::audio::SoundStream *world1Stream = nullptr, *world2Stream = nullptr, *world3Stream = nullptr,
                            *world4Stream = nullptr, *world5Stream = nullptr, *surfaceStream = nullptr,
                            *surfaceReenterStream = nullptr, *ambienceStream = nullptr;
  int currentWorld = 0;
  orvel::audio::SoundStream* currentStream = nullptr;
  tw::Tween fadeTween;
  std::map<std::string, tw::Ref<orvel::audio::SoundEffect>, std::less<>> sfxs;
  float squidDistanceToNextWorld = 0;
};

}  // namespace tidewell
