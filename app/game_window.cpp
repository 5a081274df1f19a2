// The windowed game: the same host as headless runs, with TrueType text and the optional bot.
#include "app/game_window.h"

#include <cstdio>

#include "app/bot.h"
#include "app/session.h"
#include "engine/platform/desktop_native_bridge.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"
#include "game/services/service_settings.h"

namespace tidewell::app {

namespace {

class HostWindowedGame final : public WindowedGame {
 public:
  HostWindowedGame(const Options& options, SDL_Window* window)
      : botPlays_(options.bot),
        session_(!options.record.empty() || !options.replay.empty()),
        replaying_(!options.replay.empty()) {
    RegisterDemoComponents();
    // Pages open in the browser, the share text goes to the clipboard, the back key minimises.
    const ServiceSettings& links = ServiceSettings::Current();
    bridge_ = tw::CreateDesktopNativeBridge(
        window, {.storePage = options.services.platform == tw::DevicePlatform::Ios ? links.iosStoreLink
                                                                                   : links.androidStoreLink,
                 .socialPage = links.facebookPageLink});
    tw::SetCurrentNativeBridge(bridge_.get());
    HostOptions host;
    host.seed = options.seed;
    host.dataDir = options.dataDir;
    host.analyticsFile = true;
    host.services = options.services;
    host.offline = options.bot || session_;
    host.audioTrace = options.audioTrace;
    host_ = std::make_unique<GameHost>(host);
    if (session_) {
      std::string error;
      // main has read the file once already; this can fail only if it changed since.
      if (replaying_ && !recording_.LoadReplay(options.replay, error))
        std::fprintf(stderr, "tidewell: %s\n", error.c_str());
      recording_.Begin(*host_, options.record);
    }
    Bot::Settings settings;
    settings.seed = options.seed.value_or(1);
    bot_ = std::make_unique<Bot>(settings);
  }
  tw::Runtime& Runtime() override { return host_->Runtime(); }
  // While a recording plays, the window's own input is dropped.
  tw::InputQueue* Input() override { return replaying_ ? nullptr : &host_->Input(); }
  void Boot(const std::string& scene) override { host_->Boot(scene); }
  void AfterFrame() override {
#ifdef __EMSCRIPTEN__
    ReportState();
#endif
    if (session_) recording_.AfterFrame(*host_);
    if (!botPlays_) return;
    if (Game* game = host_->FindGame()) bot_->Think(*game, host_->Input(), report_);
  }
  ~HostWindowedGame() override {
    if (session_) recording_.End(*host_);
    host_.reset();
    if (tw::CurrentNativeBridge() == bridge_.get()) tw::SetCurrentNativeBridge(nullptr);
  }
  void SetAway(bool away) override { host_->SetAway(away); }

 private:
#ifdef __EMSCRIPTEN__
  // The page's console is the one window a browser gives onto the game: each change of the run's
  // state is a line there ("tidewell: state Ingame level -1 points 0"), which the page's test reads.
  void ReportState() {
    Game* game = host_->FindGame();
    if (!game || static_cast<int>(game->state()) == reportedState_) return;
    reportedState_ = static_cast<int>(game->state());
    static constexpr const char* Names[] = {"Ingame", "GameOver", "PreGame"};
    std::printf("tidewell: state %s level %d points %d\n", Names[reportedState_], game->CurrentLevel(),
                game->Points());
    std::fflush(stdout);
  }
  int reportedState_ = -1;
#endif

  bool botPlays_;
  bool session_;
  bool replaying_;
  Session recording_;
  std::unique_ptr<tw::NativeBridge> bridge_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<Bot> bot_;
  RunReport report_;
};

}  // namespace

std::unique_ptr<WindowedGame> MakeWindowedGame(const Options& options, SDL_Window* window) {
  return std::make_unique<HostWindowedGame>(options, window);
}

}  // namespace tidewell::app
