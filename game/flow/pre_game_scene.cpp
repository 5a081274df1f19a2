// "PreGame" holds the services; once they exist the playing field loads.
#include "game/flow/pre_game_scene.h"

#include "engine/core/runtime.h"

namespace tidewell {

void PreGameScene::OnCreate() { tw::Runtime::Current().SetTargetFrameRate(60); }

void PreGameScene::OnStart() { StartRoutine(LoadGame()); }

tw::Routine PreGameScene::LoadGame() {
  co_await tw::EndOfFrame{};
  tw::Runtime::Current().LoadScene("Game");
}

}  // namespace tidewell
