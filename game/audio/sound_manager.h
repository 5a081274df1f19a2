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
  /// Feeds the music with the distance to the next world and the level just entered.
  void OnLevelEntered(int level);
  void OnGameOver();
  void OnSurface();

 protected:
  void OnStart() override;

 private:
  bool muted = false;
  bool loaded = false;
};

}  // namespace tidewell
