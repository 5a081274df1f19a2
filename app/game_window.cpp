// The windowed game: the same host as headless runs, with TrueType text and the optional bot.
#include "app/game_window.h"

#include "app/bot.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"
#include "game/services/native_helper.h"

namespace tidewell::app {

namespace {

class HostWindowedGame final : public WindowedGame {
 public:
  explicit HostWindowedGame(const Options& options) : botPlays_(options.bot) {
    RegisterDemoComponents();
    HostOptions host;
    host.seed = options.seed;
    host.dataDir = options.dataDir;
    host.analyticsFile = true;
    host.offline = options.bot;
    host_ = std::make_unique<GameHost>(host);
    Bot::Settings settings;
    settings.seed = options.seed.value_or(1);
    bot_ = std::make_unique<Bot>(settings);
  }
  tw::Runtime& Runtime() override { return host_->Runtime(); }
  tw::InputQueue* Input() override { return &host_->Input(); }
  void Boot(const std::string& scene) override { host_->Boot(scene); }
  void AfterFrame() override {
    if (!botPlays_) return;
    if (Game* game = host_->FindGame()) bot_->Think(*game, host_->Input(), report_);
  }
  bool QuitRequested() override { return orvel::native::NativeHelper::QuitRequested(); }

 private:
  bool botPlays_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<Bot> bot_;
  RunReport report_;
};

}  // namespace

std::unique_ptr<WindowedGame> MakeWindowedGame(const Options& options) {
  return std::make_unique<HostWindowedGame>(options);
}

}  // namespace tidewell::app
