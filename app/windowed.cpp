// The windowed game loop: window, SDL renderer, render system, event pump, pacing, screenshots.
#include "app/windowed.h"

#include "app/slow_frames.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/audio_output.h"
#include "engine/audio/clip_library.h"
#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_event.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/platform/window_settings.h"
#include "engine/render/image.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_prepainter.h"
#include "engine/render/sprite_scale.h"
#include "engine/ui/ttf_fonts.h"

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

long long RealtimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// Sleeps most of `seconds` and spins the rest, which a sleep overshoots.
void Wait(double seconds) {
  if (seconds <= 0) return;
  const double until = Now() + seconds;
  if (seconds > 0.002) SDL_Delay(static_cast<Uint32>((seconds - 0.001) * 1000.0));
  while (Now() < until) {
  }
}

}  // namespace

/// Everything a running window needs between frames; one Step() is one frame. The native loop
/// calls Step() in a `for` loop; in the browser the page's animation frames call it, after
/// RunWindowed has returned, so the loop owns all it uses (a copy of the options too).
struct WindowedLoop {
  WindowedLoop(const WindowedOptions& o, bool shot) : options(o), shooting(shot) {}
  // Whatever way the loop ends (broken content throws out of the set-up), the renderer and the
  // sound output must not stay installed once they are gone.
  ~WindowedLoop() {
    tw::Renderer::SetCurrent(nullptr);
    tw::AudioOutput::SetCurrent(nullptr);
    tw::ReleaseSdlAudio();
  }

  const WindowedOptions options;
  const bool shooting;
  bool remember = false;
  std::string settingsFile;
  std::unique_ptr<tw::Window> window;
  std::unique_ptr<tw::SdlRenderer> renderer;
  int supersample = 1;
  std::unique_ptr<tw::AudioOutput> audio;
  std::unique_ptr<WindowedGame> game;
  tw::RenderSystem renderSystem;
  tw::InputQueue dropped;
  double last = 0;
  int frame = 0;
  int exitCode = 0;
  std::unique_ptr<tw::FrameTimeStats> stats;
  int presented = 0;
  std::unique_ptr<SlowFrames> slowFrames;  // TIDEWELL_SLOW_FRAMES_MS
  // Last, so that its workers stop first whatever way the loop ends.
  std::unique_ptr<tw::SpritePrepainter> prepainter;

  static tw::ClipRect ToClip(tw::PictureRect p) { return tw::ClipRect{p.x, p.y, p.w, p.h}; }
  void ApplyScreen() {
    tw::PictureRect p = window->Picture();
    tw::Screen::SetSize(p.w * supersample, p.h * supersample);
#ifndef __EMSCRIPTEN__
    // Sprites are painted for the pixels they will cover; a resize repaints them as they are drawn.
    // (The browser paints every sprite at start, at full size, so that no frame paints one.)
    tw::SetSpritePaintScale(tw::SpritePaintScaleFor(p.w * supersample, p.h * supersample));
#endif
  }

  /// Runs one frame (the runtime has it presented once drawn); false when the loop is over (exitCode tells
  /// how).
  bool Step() {
    if (!slowFrames) return StepFrame();
    slowFrames->Begin();
    const int before = presented;
    const bool more = StepFrame();
    slowFrames->End(frame, before);
    return more;
  }

  bool StepFrame() {
    ++frame;
    if (options.frames >= 0 && frame > options.frames) return false;
    const double start = Now();
    tw::InputQueue* input = game->Input();
    bool open = window->PumpEvents(input ? *input : dropped);
    dropped.Clear();
    if (!open) return false;
    // Like a phone app: out of sight, the game stops (time, sound) until the window is back.
    game->SetAway(window->Away());
    if (window->Away()) {
      window->WaitEvent(100);
      last = Now();
      --frame;
      return true;
    }
    if (window->TakeResized()) renderer->SetViewport(ToClip(window->Picture()));
    ApplyScreen();

    // Recorded and replayed sessions step exactly 1/60 s, so that a replay meets the same frames.
    float dt =
        shooting || options.fixedFrames ? static_cast<float>(FrameSeconds) : static_cast<float>(start - last);
    // The first second loads scenes and fills caches; the spread is that of the frames after it.
    if (stats && frame > 60) stats->Add(start - last);
    last = start;
    tw::Runtime& runtime = game->Runtime();
    runtime.Frame(dt);
    game->AfterFrame();
    if (game->QuitRequested()) return false;

    if (shooting && frame == options.frames) {
      tw::Image picture;
      renderer->SetRenderTarget({});
      if (!renderer->ReadPixels(picture) || !picture.WritePng(options.screenshot, true)) {
        std::fprintf(stderr, "tidewell: cannot write the screenshot %s\n", options.screenshot.c_str());
        exitCode = 1;
      }
      return false;
    }
    // A millisecond a frame of reading recipes for the painters, until every sprite is handed over.
    if (prepainter && prepainter->Queued() < prepainter->Total()) prepainter->Feed(0.001);
    return true;
  }

  /// Called by the runtime once the frame is drawn, before its end-of-frame work (a scene load
  /// there would otherwise hold the picture back). A screenshot's frame is read, not shown.
  void PresentDrawn() {
    if (shooting && frame == options.frames) return;
    renderer->Present();
    ++presented;
    if (options.startupReport && frame == 1) {
      std::printf("{\"firstPresentNs\":%lld}\n", RealtimeNs());
      std::fflush(stdout);
    }
  }

  /// After the last frame: the frame statistics, the game's teardown, the window's settings.
  void Finish(bool waitsOnVsync) {
    if (stats) {
      const tw::FrameTimeStats::Summary f = stats->Summarise();
      std::printf(
          "{\"frameStats\":true,\"frames\":%d,\"refreshHz\":%d,\"vsync\":%s,\"meanMs\":%.3f,"
          "\"stddevMs\":%.3f,\"minMs\":%.3f,\"p1Ms\":%.3f,\"p99Ms\":%.3f,\"maxMs\":%.3f}\n",
          stats->Count(), window->RefreshRate(), waitsOnVsync ? "true" : "false", f.mean, f.stddev, f.min,
          f.p1, f.p99, f.max);
    }
    if (options.startupReport) {
      // What the run could play: the device, and the samples of music and effects rendered by now.
      std::printf("{\"audio\":\"%s\",\"soundBytes\":%zu}\n", audio ? audio->Name() : "none",
                  tw::ClipLibrary::HeldBytes());
    }
    if (slowFrames) slowFrames->Print(stdout);
    tw::Runtime& runtime = game->Runtime();
    runtime.SetAfterRender(nullptr);
    runtime.RemoveSystem(&renderSystem);
    runtime.DestroyAll();
    game.reset();
    if (remember) {
      if (tw::SaveStatus st = window->Settings().Store(settingsFile); !st.Ok())
        std::fprintf(stderr, "tidewell: cannot keep the window's settings in %s\n", settingsFile.c_str());
    }
    tw::Renderer::SetCurrent(nullptr);
    tw::AudioOutput::SetCurrent(nullptr);
    audio.reset();
    tw::ReleaseSdlAudio();
    renderer.reset();
    window.reset();
    if (options.startupReport) std::printf("{\"peakRssKb\":%ld}\n", PeakRssKb());
  }
};

#ifdef __EMSCRIPTEN__
// One animation frame of the page. main has returned, so nothing above catches: a frame that
// throws ends the game here, with the same message the native build gives.
void BrowserFrame(void* state) {
  auto* loop = static_cast<WindowedLoop*>(state);
  bool more = false;
  try {
    more = loop->Step();
    if (!more) loop->Finish(false);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tidewell: the game stopped: %s\n", e.what());
  }
  if (more) return;
  emscripten_cancel_main_loop();
  delete loop;
}
#endif

int RunWindowed(const WindowedOptions& options) {
  bool shooting = !options.screenshot.empty();
  if (shooting && options.frames < 1) {
    std::fprintf(stderr, "tidewell: --screenshot needs --frames N (N at least 1)\n");
    return 2;
  }
  if (!options.dataDir.empty()) tw::DataFolder::Set(options.dataDir);
#ifndef __EMSCRIPTEN__
  // Pictures painted by an earlier start are read back from the user's cache folder (the worker
  // below reads the recipes, which need to know it). Screenshot runs (tests) leave the user's
  // folders alone.
  if (!shooting) tw::SpriteCache::SetFolder(tw::SpriteCache::UserFolder());
#endif
  // The content files are read, parsed and checked on a worker while the window and renderer open
  // (nothing on this thread touches content until the join; a content mistake found there is
  // thrown from the join, as the game's Boot would have thrown it).
  struct Preloader {
    explicit Preloader(const std::function<void()>& prepare) : prepare_(prepare) {
      try {
        thread_ = std::thread([this] { Work(); });
      } catch (const std::system_error&) {
        Work();  // no threads (the browser build): do it here
      }
    }
    ~Preloader() {
      if (thread_.joinable()) thread_.join();
    }
    void Join() {
      if (thread_.joinable()) thread_.join();
      if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

   private:
    void Work() {
      try {
        tw::Content::Preload();
        if (prepare_) prepare_();
      } catch (...) {
        error_ = std::current_exception();
      }
    }
    const std::function<void()>& prepare_;
    std::exception_ptr error_;
    std::thread thread_;
  } preloader(options.prepareContent);
  auto loop = std::make_unique<WindowedLoop>(options, shooting);
  loop->slowFrames = SlowFrames::FromEnvironment();
  // Screenshots always use the default window, so that pictures do not depend on the last session.
  loop->remember = options.rememberWindow && !shooting;
  if (loop->remember) loop->settingsFile = tw::DataFolder::File(tw::WindowSettings::FileName);

  tw::WindowOptions wo;
  wo.title = "Tidewell";
  wo.width = options.width;
  wo.height = options.height;
  wo.pixelScale = options.pixelScale;
  if (loop->remember) {
    const tw::WindowSettings ws = tw::WindowSettings::Load(loop->settingsFile);
    wo.width = ws.width;
    wo.height = ws.height;
    wo.x = ws.x;
    wo.y = ws.y;
    wo.fullscreen = ws.fullscreen;
  }
  std::string error;
  loop->window = tw::Window::Open(wo, &error);
  if (!loop->window) {
    std::fprintf(stderr, "tidewell: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  loop->renderer = tw::CreateSdlRenderer(loop->window->Handle(), !shooting, &error);
  if (!loop->renderer) {
    std::fprintf(stderr, "tidewell: cannot make a renderer: %s\n", error.c_str());
    return 1;
  }
  tw::SdlRenderer& renderer = *loop->renderer;
  renderer.SetViewport(WindowedLoop::ToClip(loop->window->Picture()));
  // The software renderer neither smooths edges nor filters textures: screenshots made with it are
  // drawn at twice the size and filtered down (unless the picture is already at twice the size).
  // Screen then counts the larger picture's pixels.
  loop->supersample = shooting && renderer.DriverName() == "software" && options.pixelScale < 2 ? 2 : 1;
  renderer.SetSupersample(loop->supersample);
  loop->ApplyScreen();
  tw::Renderer::SetCurrent(&renderer);
  // Without the font files texts keep the fixed-metric stand-in: the game still runs.
  tw::InstallTtfFonts();
  preloader.Join();
  // The first screen paints what it draws; the rest is painted on worker threads ahead of need.
#ifndef __EMSCRIPTEN__
  loop->prepainter = std::make_unique<tw::SpritePrepainter>(
      static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 3u)));
#else
  tw::Sprite::PaintAll();
#endif

  // No sound device: the null output, and one line on stderr.
  loop->audio = tw::OpenSdlAudio();
  if (loop->audio) tw::AudioOutput::SetCurrent(loop->audio.get());

  WindowedOptions withWindow = options;
  withWindow.window = loop->window->Handle();
  loop->game = options.createGame ? options.createGame(withWindow) : std::make_unique<BareGame>(withWindow);
  tw::Runtime& runtime = loop->game->Runtime();
  runtime.AddSystem(tw::Phase::Render, &loop->renderSystem);
  runtime.SetAfterRender([l = loop.get()] { l->PresentDrawn(); });
  runtime.SetTargetFrameRate(60);
  loop->game->Boot(options.scene);
  if (options.frameStats) loop->stats = std::make_unique<tw::FrameTimeStats>();
  loop->last = Now();

#ifdef __EMSCRIPTEN__
  // The browser paces frames (requestAnimationFrame) and owns the loop from here on; main returns
  // and the runtime stays. Screenshot runs keep the loop below, which never yields to the page.
  if (!shooting) {
    emscripten_set_main_loop_arg(&BrowserFrame, loop.release(), 0, 0);
    return 0;
  }
#endif
  tw::FramePacer pacer(loop->window->RefreshRate(), renderer.Vsync() && renderer.DriverName() != "software");
  for (;;) {
    const double start = Now();
    if (!loop->Step()) break;
    if (shooting) continue;
    pacer.SetRefreshRate(loop->window->RefreshRate());
    Wait(pacer.WaitAfterPresent(start, Now()));
  }
  loop->Finish(pacer.WaitsOnVsync());
  return loop->exitCode;
}

}  // namespace tidewell::app
