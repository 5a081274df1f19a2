// The game in a window: SDL window and renderer, 60 Hz frames, and screenshots of a chosen frame.
#pragma once

#include "app/start_checks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace tw {
class Runtime;
class InputQueue;
}  // namespace tw

namespace tidewell::app {

/// The game as the window drives it: made by the composition root once the window and the renderer
/// exist (so textures can be made while it builds).
class WindowedGame {
 public:
  virtual ~WindowedGame() = default;
  virtual tw::Runtime& Runtime() = 0;
  /// The queue the window's events go into; nullptr drops them.
  virtual tw::InputQueue* Input() = 0;
  /// Loads the first scene.
  virtual void Boot(const std::string& scene) = 0;
  /// Called after every frame (the bot looks at the field and moves its finger here).
  virtual void AfterFrame() {}
  /// True when the game asked to leave (the back key in the pre-game screen).
  virtual bool QuitRequested() { return false; }
  /// The window went out of sight or lost focus (true), or came back (false); frames stop meanwhile.
  virtual void SetAway(bool away) { (void)away; }
};

struct WindowedOptions {
  int frames = -1;           ///< frames to run; -1 until the window is closed
  std::string screenshot;    ///< with frames N >= 1: frame N is written here as a PNG, then the game exits
  bool fixedFrames = false;  ///< every frame exactly 1/60 s (recorded and replayed sessions), still paced
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string scene = "PreGame";
  /// Prints {"firstPresentNs": wall-clock ns} once the first frame is shown and {"peakRssKb": ...}
  /// at exit, for the start-up benchmark (bench/startup.sh).
  bool startupReport = false;
  /// The open window, set for createGame (platform services that act on it).
  SDL_Window* window = nullptr;
  int width = 540;     ///< window points, when none is remembered
  int height = 960;    ///< window points
  int pixelScale = 1;  ///< pixels per window point where the platform does not scale (see WindowOptions)
  /// Opens the window as the last session left it (size, place, fullscreen) and keeps it at the
  /// end, in the data folder's window settings file. Screenshot runs never do.
  bool rememberWindow = true;
  bool frameStats =
      false;  ///< prints the spread of frame times after the first second as one JSON line at the end
  /// Run on the content worker once every file is parsed, while the window opens (the game's
  /// start-up checks: CheckContentAside). What it throws comes out of RunWindowed.
  std::function<void()> prepareContent;
  /// Builds the game. Empty: a bare runtime with only the engine's render components, booting
  /// content/Scenes/<scene> (enough for RenderDemo).
  std::function<std::unique_ptr<WindowedGame>(const WindowedOptions&)> createGame;
};

/// Opens the window (portrait, resizable, vsync; F11 or Alt+Enter toggles borderless fullscreen),
/// runs frames paced to the display's refresh rate with the measured frame time (the
/// runtime clamps it; screenshot runs use exactly 1/60 s a frame so that the picture does not depend
/// on the machine's speed) until the window closes or `frames` have run. Exit codes: 0 done,
/// 1 no window or renderer could be made, or the screenshot could not be written, 2 bad options.
/// Reasons go to stderr.
int RunWindowed(const WindowedOptions& options);

}  // namespace tidewell::app
