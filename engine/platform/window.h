// The game's window: a resizable portrait window whose picture keeps the design width, and the
// pump that turns the window's mouse, touch and key events into input events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/input_event.h"
#include "engine/platform/screen.h"

struct SDL_Window;
union SDL_Event;

namespace tw {

struct WindowOptions {
  std::string title = "Tidewell";
  int width = 540;   ///< window points
  int height = 960;  ///< window points
  bool resizable = true;
  bool highDpi = true;
  /// The widest picture shape (width / height); a wider window shows bars left and right.
  float maxAspect = 9.0f / 16.0f;
};

/// Translates window events into input events, in picture pixels (origin top-left of the game's
/// picture, y down). The mouse is finger 0 (left button); touches get fingers from a FingerMap;
/// Escape and the system back key are Back. Kept apart from SDL's window so tests can feed events.
class EventTranslator {
 public:
  /// The window's size in points and its drawable area's size in pixels, and the picture in it.
  void SetGeometry(int windowW, int windowH, int drawableW, int drawableH, PictureRect picture);
  /// Pushes what `event` means into `queue`; true when it asks the game to quit.
  bool Translate(const SDL_Event& event, InputQueue& queue);

 private:
  float scaleX_ = 1, scaleY_ = 1;
  int drawableW_ = 540, drawableH_ = 960;
  PictureRect picture_{0, 0, 540, 960};
  bool mouseDown_ = false;
  FingerMap fingers_;
};

class Window {
 public:
  virtual ~Window() = default;

  /// Starts SDL's video, opens the window and sets Screen's size and dots per inch. nullptr when
  /// SDL cannot start or the window cannot be made; `error` then tells why.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);

  virtual SDL_Window* Handle() const = 0;
  /// Takes every waiting event: input into `queue`, size changes into Screen. False once the
  /// window was closed.
  virtual bool PumpEvents(InputQueue& queue) = 0;
  /// The game's picture in the drawable area (changes with the window's size).
  virtual PictureRect Picture() const = 0;
  /// Drawable area in pixels.
  virtual int DrawableWidth() const = 0;
  virtual int DrawableHeight() const = 0;
  /// True once after the picture's size or place changed.
  virtual bool TakeResized() = 0;
};

}  // namespace tw
