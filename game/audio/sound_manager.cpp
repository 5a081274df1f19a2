// The sound service's mute flag, loaded with the profile on its first frame.
#include "game/audio/sound_manager.h"

#include "game/progress/save_game_manager.h"

namespace tidewell {

void SoundManager::OnStart() { LoadOnce(); }

void SoundManager::LoadOnce() {
  if (loaded) return;
  SaveGameManager* save = SaveGameManager::Instance();
  if (!save) return;
  loaded = true;
  muted = save->LoadOrDefault(std::string(SaveGameManager::MuteTag), false);
}

void SoundManager::PlaySoundEffect(std::string_view, bool) {}
void SoundManager::PlayAmbience() {}
void SoundManager::OnBreakThrough(int, int, int) {}
void SoundManager::OnReenter() {}
void SoundManager::OnGameOver() {}

}  // namespace tidewell
