// The sound service's mute flag, loaded with the profile on its first frame.
#include "game/audio/sound_manager.h"


namespace tidewell {

void SoundManager::OnStart() {}

void SoundManager::PlaySoundEffect(std::string_view, bool) {}
void SoundManager::OnLevelEntered(int) {}
void SoundManager::OnGameOver() {}
void SoundManager::OnSurface() {}

}  // namespace tidewell
