// The sound service stands for all services: it lives in "PreGame" with the rest.
#include "game/flow/game_scene.h"

#include "engine/core/runtime.h"
#include "game/audio/sound_manager.h"

namespace tidewell {

void GameScene::OnCreate() {
  if (!SoundManager::Instance()) tw::Runtime::Current().LoadScene("PreGame");
}

}  // namespace tidewell
