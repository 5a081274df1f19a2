// Wiring of the runtime's facilities; the one place that knows all of them.
#include "game/flow/game_host.h"

#include <cstdio>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/clock/clock_components.h"
#include "engine/clock/global_clock.h"
#include "engine/content/content.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input_components.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/json_lines_analytics.h"
#include "engine/platform/recording_native_bridge.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/ui_components.h"
#include "game/flow/content_check.h"
#include "game/flow/game.h"
#include "game/flow/game_components.h"
#include "game/progress/save_game_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/network_time_manager.h"
#include "game/services/service_settings.h"
#include "game/util/manual_pause.h"

namespace tidewell {

struct GameHost::Impl {
  // Without an installed device (headless, tests) each game mixes into its own null output, so
  // one game's voices and clock never leak into the next. Declared first: it outlives the sources.
  std::unique_ptr<tw::NullAudioOutput> nullAudio;
  tw::Runtime runtime;
  tw::GestureSystem gestures{runtime};
  tw::Ref<Game> game;  // the last one found: the walk over every object happens once a scene
  tw::PhysicsWorld physics{runtime};
  tw::TweenSystem tweens{runtime};
  tw::AnimatorSystem animators{runtime};
  tw::CanvasSystem canvases{runtime};
  tw::AudioSystem audio;
  std::unique_ptr<tw::Analytics> analytics;
  // The desktop's platform services; a bridge installed by the window is left in place.
  std::unique_ptr<tw::DesktopAdNetwork> ads;
  std::unique_ptr<tw::DesktopGameService> gameService;
  std::unique_ptr<tw::RecordingNativeBridge> bridge;
  bool away = false;
  ~Impl() {
    runtime.DestroyAll();
    if (analytics) tw::SetCurrentAnalytics(nullptr);
    if (tw::CurrentAdNetwork() == ads.get()) tw::SetCurrentAdNetwork(nullptr);
    if (tw::CurrentGameService() == gameService.get()) tw::SetCurrentGameService(nullptr);
    if (bridge && tw::CurrentNativeBridge() == bridge.get()) tw::SetCurrentNativeBridge(nullptr);
    if (nullAudio) tw::AudioOutput::SetCurrent(nullptr);
    tw::AudioTrace::Close();
  }
};

GameHost::GameHost(const HostOptions& options) : impl_(std::make_unique<Impl>()) {
  // Benchmarks and tests reach the game without main.
  tw::DataFolder::SetProductName("tidewell");
  if (options.seed) tw::Random::Seed(*options.seed);
  if (!options.dataDir.empty()) {
    tw::DataFolder::Set(options.dataDir);
    SaveGameManager::SetDataFolder(options.dataDir);
  }
  if (options.offline) NetworkTimeManager::OverrideTimeServer(TimeServer{"time.invalid"});
  if (options.analyticsFile) {
    impl_->analytics = std::make_unique<tw::JsonLinesAnalytics>(tw::DataFolder::Path());
    tw::SetCurrentAnalytics(impl_->analytics.get());
  }
  if (!options.contentDir.empty()) tw::Content::SetRoot(options.contentDir);
  ServiceSettings::Forget();
  InstallServices(options.services);
  if (!tw::AudioOutput::Installed()) {
    impl_->nullAudio = std::make_unique<tw::NullAudioOutput>();
    tw::AudioOutput::SetCurrent(impl_->nullAudio.get());
  }
  if (!options.recordAudio.empty() && impl_->nullAudio) {
    std::string error;
    if (!impl_->nullAudio->Record(options.recordAudio, &error))
      std::fprintf(stderr, "tidewell: cannot record the sound: %s\n", error.c_str());
  }
  if (!options.audioTrace.empty() && !tw::AudioTrace::Open(options.audioTrace))
    std::fprintf(stderr, "tidewell: cannot write the audio trace %s\n", options.audioTrace.c_str());
  impl_->runtime.AddSystem(tw::Phase::Input, &impl_->audio);
  tw::ClockRegistry::Reset();  // a new game starts every clock afresh
  RegisterComponentTypes();
  impl_->runtime.SetSceneLoader([](tw::Runtime&, const std::string& name) {
    std::string path = "Scenes/" + name;
    if (!tw::Content::Exists(path)) return false;
    tw::Prefab::BuildScene(path);
    return true;
  });
}

GameHost::~GameHost() = default;

void GameHost::RegisterComponentTypes() {
  tw::RegisterPhysicsComponents();
  tw::RegisterRenderComponents();
  tw::RegisterClockComponents();
  tw::RegisterInputComponents();
  tw::RegisterUiComponents();
  tw::RegisterAnimComponents();
  RegisterGameComponents();
}

void GameHost::InstallServices(const ServiceOptions& services) {
  tw::SetCurrentDevicePlatform(services.platform);
  impl_->ads = std::make_unique<tw::DesktopAdNetwork>(services.ads);
  tw::SetCurrentAdNetwork(impl_->ads.get());
  if (services.gameService != tw::GameServiceMode::Off) {
    impl_->gameService = std::make_unique<tw::DesktopGameService>(
        tw::DataFolder::Path(), services.gameService == tw::GameServiceMode::Ok);
  }
  tw::SetCurrentGameService(impl_->gameService.get());
  if (!tw::CurrentNativeBridge()) {
    impl_->bridge = std::make_unique<tw::RecordingNativeBridge>(tw::DataFolder::Path());
    tw::SetCurrentNativeBridge(impl_->bridge.get());
  }
}

tw::Runtime& GameHost::Runtime() { return impl_->runtime; }

tw::InputQueue& GameHost::Input() { return impl_->gestures.Queue(); }

tw::GestureSystem& GameHost::Gestures() { return impl_->gestures; }

Game* GameHost::FindGame() const {
  if (Game* g = impl_->game.Get()) return g;
  for (const auto& root : impl_->runtime.SceneRoots())
    if (Game* g = root->GetComponentInChildren<Game>(true)) {
      impl_->game = g;
      return g;
    }
  return nullptr;
}

void GameHost::Boot(const std::string& firstScene) {
  // Every sprite's recipe is read now, so a malformed one fails at start-up naming its file; the
  // window paints the pictures ahead of need on its painters' threads. (The window has done both
  // of these on its content worker already, CheckContentAside: then they only find them done.)
  for (const std::string& path : tw::Content::List("Sprites"))
    tw::Sprite::Get(path.substr(path.find('/') + 1));
  // Every other content file too: a content mistake fails here, naming file and field, not when
  // a level first comes up in play.
  CheckContentOnce();
  impl_->runtime.LoadSceneNow(firstScene);
}

void GameHost::Step() {
  if (!impl_->away) impl_->runtime.Frame(1.0f / 60.0f);
}

void GameHost::SetAway(bool away) {
  if (away == impl_->away) return;
  impl_->away = away;
  auto* pause = orvel::utility::ManualPause::Instance();
  if (AdManager* ads = AdManager::Instance()) ads->OnApplicationPause(away);
  if (away) {
    if (pause) pause->Pause("focus");
    tw::AudioOutput::Current().SetPaused(true);
  } else {
    tw::AudioOutput::Current().SetPaused(false);
    if (pause) pause->Resume("focus");
  }
}

bool GameHost::Away() const { return impl_->away; }

void GameHost::Step(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

}  // namespace tidewell
