// Music and sound effects service. For now it keeps the mute flag; the music per world and the
// named effects come with the audio work.
#pragma once

#include <string_view>

#include "engine/core/service.h"

namespace tidewell {

class SoundManager : public tw::Service<SoundManager> {
 public:
  bool Muted() const { return muted; }
  void SetMuted(bool value) {
    LoadOnce();
    muted = value;
  }
  /// Loads the mute flag from the save file the first time it is called (first frame, or an
  /// earlier save, so that a save never writes a flag that was not loaded yet).
  void LoadOnce();

  /// Plays a named effect ("essence_pickup"); an unknown name plays nothing.
  void PlaySoundEffect(std::string_view name, bool randomPitch = false);
  void PlayAmbience();
  /// A line was broken: the level entered, the loop, and the break (0 perfect .. 3 graze right).
  void OnBreakThrough(int nextLevel, int newgameplus, int breakState);
  void OnReenter();
  void OnGameOver();
  /// Distance in world units from the player to the start of the next world.
  void UpdateSquidDistanceToNextWorld(float distance) { squidDistanceToNextWorld = distance; }
  float SquidDistanceToNextWorld() const { return squidDistanceToNextWorld; }

 protected:
  void OnStart() override;

 private:
  bool muted = false;
  bool loaded = false;
  float squidDistanceToNextWorld = 0;
};

}  // namespace tidewell
