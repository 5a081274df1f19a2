// The game's window: a resizable portrait window whose picture keeps the design width, and the
// pump that turns the window's mouse, touch and key events into input events.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/input_event.h"
#include "engine/platform/screen.h"
#include "engine/platform/window_settings.h"

struct SDL_Window;

namespace tw {

struct WindowOptions {
  std::string title;  ///< the app gives its product's
  int width = 540;    ///< window points
  int height = 960;   ///< window points
  std::optional<int> x,
      y;  ///< top-left corner on the desktop (points); centred when unset or off every display
  bool fullscreen = false;  ///< opens as a borderless window over the whole display
  bool resizable = true;
  bool highDpi = true;
  /// Pixels per window point where the platform does not scale windows itself (X11): 2 opens a
  /// 540 x 960 point window as 1080 x 1920 pixels. Platforms that scale (a larger drawable than the
  /// window) multiply on top of it.
  int pixelScale = 1;
  /// The widest picture shape (width / height); a wider window shows bars left and right.
  float maxAspect = 9.0f / 16.0f;
  /// The narrowest picture shape, that of the tallest phones; a taller window shows bars above and
  /// below rather than a picture whose texts no longer fit across it.
  float minAspect = 9.0f / 21.0f;
};

/// A window event as the pump sees it, without SDL's types (so that tests can feed the translator).
struct WindowEvent {
  enum class Kind : uint8_t {
    Other,
    Quit,       ///< the application is asked to end
    Close,      ///< the window's close button
    FocusLost,  ///< x, y: where the mouse is now
    FocusGained,
    Hidden,  ///< minimised or hidden
    Shown,   ///< restored or shown again
    MouseDown,
    MouseMove,
    MouseUp,
    FingerDown,
    FingerMove,
    FingerUp,
    Back,              ///< Escape or the system back key went down (not a repeat)
    ToggleFullscreen,  ///< F11 or Alt+Enter went down (not a repeat); the window handles it
  };
  Kind kind = Kind::Other;
  int button = 1;          ///< mouse buttons: 1 is the left one
  bool fromTouch = false;  ///< a mouse event the platform made from a touch
  int64_t touchId = 0;     ///< fingers: the platform's id of the touch
  float x = 0, y = 0;      ///< mouse: window points; fingers: fractions of the window (0..1)
};

/// Turns window events into input events in picture pixels (origin top-left of the game's picture,
/// y down). The left mouse button is finger 0; touches get fingers from a FingerMap; mouse events
/// made from touches are dropped (their touch events carry them). A held button is lifted when
/// the window loses focus, so no finger stays down for ever.
class EventTranslator {
 public:
  /// The window's size in points, its drawable area's size in pixels, and the picture in it.
  void SetGeometry(int windowW, int windowH, int drawableW, int drawableH, PictureRect picture) {
    scaleX_ = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    scaleY_ = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
    drawableW_ = drawableW;
    drawableH_ = drawableH;
    picture_ = picture;
  }

  /// Pushes what `e` means into `queue`; true when it asks the game to quit.
  bool Translate(const WindowEvent& e, InputQueue& queue) {
    using K = WindowEvent::Kind;
    switch (e.kind) {
      case K::Quit:
      case K::Close: return true;
      case K::FocusGained:
      case K::Shown: away_ = false; break;
      case K::Hidden: away_ = true; break;
      case K::FocusLost:
        away_ = true;
        if (mouseDown_) {
          mouseDown_ = false;
          queue.Push(InputEventType::Up, 0, PointX(e.x), PointY(e.y));
        }
        break;
      case K::MouseDown:
        if (e.fromTouch || e.button != 1) break;
        mouseDown_ = true;
        queue.Push(InputEventType::Down, 0, PointX(e.x), PointY(e.y));
        break;
      case K::MouseMove:
        if (e.fromTouch || !mouseDown_) break;
        queue.Push(InputEventType::Move, 0, PointX(e.x), PointY(e.y));
        break;
      case K::MouseUp:
        if (e.fromTouch || e.button != 1 || !mouseDown_) break;
        mouseDown_ = false;
        queue.Push(InputEventType::Up, 0, PointX(e.x), PointY(e.y));
        break;
      case K::FingerDown:
      case K::FingerMove:
      case K::FingerUp: {
        int f = e.kind == K::FingerDown ? fingers_.Begin(e.touchId)
                : e.kind == K::FingerUp ? fingers_.End(e.touchId)
                                        : fingers_.Find(e.touchId);
        if (f < 0) break;
        InputEventType type = e.kind == K::FingerDown ? InputEventType::Down
                              : e.kind == K::FingerUp ? InputEventType::Up
                                                      : InputEventType::Move;
        queue.Push(type, f, e.x * static_cast<float>(drawableW_) - static_cast<float>(picture_.x),
                   e.y * static_cast<float>(drawableH_) - static_cast<float>(picture_.y));
        break;
      }
      case K::Back: queue.Push(InputEventType::Back, 0, 0, 0); break;
      case K::ToggleFullscreen:
      case K::Other: break;
    }
    return false;
  }

  /// True from a focus loss or a hide until the window is focused or shown again; a phone game
  /// stops meanwhile. A window never focused in the first place (no window manager) is not away.
  bool Away() const { return away_; }

 private:
  float PointX(float x) const { return x * scaleX_ - static_cast<float>(picture_.x); }
  float PointY(float y) const { return y * scaleY_ - static_cast<float>(picture_.y); }

  float scaleX_ = 1, scaleY_ = 1;
  int drawableW_ = 540, drawableH_ = 960;
  PictureRect picture_{0, 0, 540, 960};
  bool mouseDown_ = false;
  bool away_ = false;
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
  /// The window lost focus or was hidden, and has not come back yet.
  virtual bool Away() const = 0;
  /// Sleeps until an event arrives or `milliseconds` pass (while away: no busy frames).
  virtual void WaitEvent(int milliseconds) = 0;

  /// Borderless fullscreen on the window's display, or back to the window it was before (same
  /// size and place). The picture stays portrait, centred between bars.
  virtual void SetFullscreen(bool on) = 0;
  virtual bool Fullscreen() const = 0;
  /// What to remember of the window: its size and place when not fullscreen (points) and whether
  /// it is fullscreen now.
  virtual WindowSettings Settings() const = 0;
  /// The refresh rate of the window's display in Hz (60 when the platform does not say).
  virtual int RefreshRate() const = 0;
};

}  // namespace tw
