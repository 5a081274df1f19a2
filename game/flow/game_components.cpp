// The one list of component types that content files may name.
#include "game/flow/game_components.h"

#include "game/flow/game.h"
#include "game/player/register_player.h"
#include "game/rewards/register_rewards.h"
#include "game/services/register_services.h"
#include "game/ui/register_hud.h"
#include "game/util/register_util_components.h"
#include "game/world/register_hazards.h"
#include "game/world/register_line_level.h"
#include "game/world/register_world.h"

#include "engine/content/component_registry.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_score1.h"
#include "game/flow/pre_game_scene.h"
#include "game/flow/test_manager.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/game_service_manager.h"
#include "game/services/network_time_manager.h"
#include "game/ui/ui_controller.h"
#include "game/util/manual_pause.h"
#include "game/world/object_pool.h"
#include "game/world/object_pool_manager.h"
#include "game/world/world_manager.h"

namespace tidewell {

// Ties the class names written in content files to the C++ types built for them. GameHost's
// constructor gets here through RegisterComponentTypes, after the engine's own types and before
// Boot loads a scene, so the names are known by the time a scene is built. Types listed directly
// pair a type with its content name; the remaining groups are handed to their own register
// functions.
void RegisterGameComponents() {
  using tw::ComponentRegistry;
  // The string is the key content uses, so renaming the class must leave it alone or change the
  // content too. FindGame searches by type instead.
  ComponentRegistry::Register<Game>("Game");
  ComponentRegistry::Register<PreGameScene>("PreGameScene");
  ComponentRegistry::Register<GameScene>("GameScene");
  ComponentRegistry::Register<TestManager>("TestManager");
  ComponentRegistry::Register<GameScore1>("GameScore1");
  ComponentRegistry::Register<WorldManager>("WorldManager");
  ComponentRegistry::Register<ObjectPoolManager>("ObjectPoolManager");
  ComponentRegistry::Register<ObjectPool>("ObjectPool");
  // GameScene::OnCreate takes a null SoundManager instance to mean the services are absent and
  // loads "PreGame", which loads "Game" again a frame later.
  ComponentRegistry::Register<SoundManager>("SoundManager");
  // The key omits the namespace: content writes plain SoundEffect.
  ComponentRegistry::Register<orvel::audio::SoundEffect>("SoundEffect");
  ComponentRegistry::Register<orvel::audio::SoundPlayer>("SoundPlayer");
  // GameHost::SetAway pauses and resumes this component under the "focus" reason, and skips that
  // step when no instance exists.
  ComponentRegistry::Register<orvel::utility::ManualPause>("ManualPause");
  ComponentRegistry::Register<SaveGameManager>("SaveGameManager");
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Register<MissionManager>("MissionManager");
  ComponentRegistry::Register<NetworkTimeManager>("NetworkTimeManager");
  ComponentRegistry::Register<AdManager>("AdManager");
  ComponentRegistry::Register<GameServiceManager>("GameServiceManager");
  ComponentRegistry::Register<UiController>("UiController");
  RegisterPlayerComponents();
  RegisterLineAndLevelComponents();
  RegisterHazardComponents();
  RegisterWorldComponents();
  RegisterHudComponents();
  RegisterRewardComponents();
  RegisterServiceComponents();
  orvel::utility::RegisterUtilComponents();
}

}  // namespace tidewell
