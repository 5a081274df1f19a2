// The windowed game loop: window, SDL renderer, render system, event pump, pacing, screenshots.
#include "app/windowed.h"

#include <SDL.h>

#include <cstdio>

#include "engine/audio/audio_output.h"
#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_event.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/ttf_fonts.h"
#include "game/util/demo_orbit.h"

namespace tidewell::app {

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

/// A runtime with the engine's render components only: enough for scenes made of sprites,
/// particles and trails.
class BareGame final : public WindowedGame {
 public:
  explicit BareGame(const WindowedOptions& options) {
    if (options.seed) tw::Random::Seed(*options.seed);
    if (!options.dataDir.empty()) tw::DataFolder::Set(options.dataDir);
    tw::RegisterRenderComponents();
    RegisterDemoComponents();
    runtime_.SetSceneLoader([](tw::Runtime&, const std::string& name) {
      std::string path = "Scenes/" + name;
      if (!tw::Content::Exists(path)) return false;
      tw::Prefab::BuildScene(path);
      return true;
    });
  }
  tw::Runtime& Runtime() override { return runtime_; }
  tw::InputQueue* Input() override { return &input_; }
  void Boot(const std::string& scene) override {
    if (!runtime_.LoadSceneNow(scene)) std::fprintf(stderr, "tidewell: no scene '%s'\n", scene.c_str());
  }

 private:
  tw::Runtime runtime_;
  tw::InputQueue input_;
};

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// Waits out the rest of a 60 Hz frame when presenting did not (no vsync, or a software driver).
void Pace(double frameStart) {
  double left = FrameSeconds - (Now() - frameStart);
  if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
  while (Now() - frameStart < FrameSeconds) {
  }
}

}  // namespace

void RegisterDemoComponents() { tw::ComponentRegistry::Register<orvel::utility::DemoOrbit>("DemoOrbit"); }

int RunWindowed(const WindowedOptions& options) {
  bool shooting = !options.screenshot.empty();
  if (shooting && options.frames < 1) {
    std::fprintf(stderr, "tidewell: --screenshot needs --frames N (N at least 1)\n");
    return 2;
  }

  tw::WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  std::string error;
  std::unique_ptr<tw::Window> window = tw::Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "tidewell: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<tw::SdlRenderer> renderer = tw::CreateSdlRenderer(window->Handle(), !shooting, &error);
  if (!renderer) {
    std::fprintf(stderr, "tidewell: cannot make a renderer: %s\n", error.c_str());
    return 1;
  }
  auto toClip = [](tw::PictureRect p) { return tw::ClipRect{p.x, p.y, p.w, p.h}; };
  renderer->SetViewport(toClip(window->Picture()));
  // The software renderer neither smooths edges nor filters textures: screenshots made with it are
  // drawn at twice the size and filtered down. Screen then counts the larger picture's pixels.
  const int supersample = shooting && renderer->DriverName() == "software" ? 2 : 1;
  renderer->SetSupersample(supersample);
  auto applyScreen = [&] {
    tw::PictureRect p = window->Picture();
    tw::Screen::SetSize(p.w * supersample, p.h * supersample);
  };
  applyScreen();
  tw::Renderer::SetCurrent(renderer.get());
  // Broken content throws out of here; the renderer must not stay installed once it is gone.
  struct Uninstall {
    ~Uninstall() { tw::Renderer::SetCurrent(nullptr); }
  } uninstall;
  // Without the font files texts keep the fixed-metric stand-in: the game still runs.
  tw::InstallTtfFonts();
  // Every sprite is painted now (a third of a second), not in the middle of a run.
  tw::Sprite::PaintAll();

  // No sound device: the null output, and one line on stderr.
  std::unique_ptr<tw::AudioOutput> audio = tw::OpenSdlAudio();
  if (audio) tw::AudioOutput::SetCurrent(audio.get());
  struct UninstallAudio {
    ~UninstallAudio() { tw::AudioOutput::SetCurrent(nullptr); }
  } uninstallAudio;

  int exitCode = 0;
  {
    WindowedOptions withWindow = options;
    withWindow.window = window->Handle();
    std::unique_ptr<WindowedGame> game =
        options.createGame ? options.createGame(withWindow) : std::make_unique<BareGame>(withWindow);
    tw::Runtime& runtime = game->Runtime();
    tw::RenderSystem renderSystem;
    runtime.AddSystem(tw::Phase::Render, &renderSystem);
    runtime.SetTargetFrameRate(60);
    game->Boot(options.scene);

    tw::InputQueue dropped;
    double last = Now();
    for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
      double start = Now();
      tw::InputQueue* input = game->Input();
      bool open = window->PumpEvents(input ? *input : dropped);
      dropped.Clear();
      if (!open) break;
      // Like a phone app: out of sight, the game stops (time, sound) until the window is back.
      game->SetAway(window->Away());
      if (window->Away()) {
        window->WaitEvent(100);
        last = Now();
        --frame;
        continue;
      }
      if (window->TakeResized()) renderer->SetViewport(toClip(window->Picture()));
      applyScreen();

      float dt = shooting ? static_cast<float>(FrameSeconds) : static_cast<float>(start - last);
      last = start;
      runtime.Frame(dt);
      game->AfterFrame();
      if (game->QuitRequested()) break;

      if (shooting && frame == options.frames) {
        tw::Image picture;
        renderer->SetRenderTarget({});
        if (!renderer->ReadPixels(picture) || !picture.WritePng(options.screenshot, true)) {
          std::fprintf(stderr, "tidewell: cannot write the screenshot %s\n", options.screenshot.c_str());
          exitCode = 1;
        }
        break;
      }
      renderer->Present();
      if (!shooting) Pace(start);
    }
    runtime.RemoveSystem(&renderSystem);
    runtime.DestroyAll();
  }
  tw::Renderer::SetCurrent(nullptr);
  tw::AudioOutput::SetCurrent(nullptr);
  renderer.reset();
  window.reset();
  return exitCode;
}

}  // namespace tidewell::app
