// The SDL2 window: opening it where it was left, its picture rectangle, dots per inch, borderless
// fullscreen, and the event pump.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/platform/window.h"

namespace tw {

namespace {

// SDL's event in the translator's terms.
WindowEvent FromSdl(const SDL_Event& e) {
  using K = WindowEvent::Kind;
  // An event without a case below, or a repeated key press, returns this value as it was built by
  // default.
  WindowEvent w;
  switch (e.type) {
    case SDL_QUIT: w.kind = K::Quit; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        w.kind = K::Close;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // SDL's focus event carries no position, so the pointer's current one is asked for.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        w.kind = K::FocusLost;
        w.x = static_cast<float>(mx), w.y = static_cast<float>(my);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        w.kind = K::FocusGained;
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        w.kind = K::Hidden;
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        w.kind = K::Shown;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      w.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
      // Every button other than the left becomes 2, so right and middle are not told apart.
      w.button = e.button.button == SDL_BUTTON_LEFT ? 1 : 2;
      // SDL can make mouse events out of touches; this mark tells them from those of a real mouse.
      w.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
      w.x = static_cast<float>(e.button.x), w.y = static_cast<float>(e.button.y);
      break;
    case SDL_MOUSEMOTION:
      w.kind = K::MouseMove;
      w.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
      w.x = static_cast<float>(e.motion.x), w.y = static_cast<float>(e.motion.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      w.kind =
          e.type == SDL_FINGERDOWN ? K::FingerDown : (e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove);
      w.touchId = static_cast<int64_t>(e.tfinger.fingerId);
      // SDL gives finger positions as fractions of the window, 0 to 1, while the mouse positions
      // above are in window units.
      w.x = e.tfinger.x, w.y = e.tfinger.y;
      break;
    case SDL_KEYDOWN: {
      // A held key sends repeats, which would otherwise switch fullscreen back and forth.
      if (e.key.repeat) break;
      const SDL_Keycode k = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
        w.kind = K::Back;
      else if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
        w.kind = K::ToggleFullscreen;
      break;
    }
    default: break;
  }
  return w;
}

}  // namespace

namespace {

// A display whose bounds cannot be read is left out, and a failed count (below 0) gives an empty
// list.
std::vector<DisplayArea> Displays() {
  std::vector<DisplayArea> areas;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

// Owns the SDL window and one reference to SDL's video and event subsystems, and gives up both in
// the destructor. The constructor, size or display changes and fullscreen switches all run
// UpdateGeometry and ReadDpi, which keep the picture, the event translator and the process-wide
// Screen in step.
class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* w, float maxAspect, float minAspect, int pixelScale)
      : window_(w), maxAspect_(maxAspect), minAspect_(minAspect), pixelScale_(pixelScale) {
    // Run here so that Screen and the translator have the window's sizes before the first event is
    // pumped.
    UpdateGeometry();
    ReadDpi();
  }
  ~SdlWindow() override {
    // The window goes first, while the video subsystem it belongs to is still running.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  SDL_Window* Handle() const override { return window_; }

  bool PumpEvents(InputQueue& queue) override {
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                        e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
        // Done before the event is translated, so that pointer events later in the same batch are
        // mapped with the new sizes.
        UpdateGeometry();
        ReadDpi();
        // SDL's renderer resets its viewport to the whole window on a size change: the picture's
        // must be set again even when it did not move (a fullscreen switch placed it already).
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
      }
      const WindowEvent w = FromSdl(e);
      if (w.kind == WindowEvent::Kind::ToggleFullscreen) SetFullscreen(!fullscreen_);
      // A quit does not end the loop: the rest of the queue is still drained, and the result turns
      // false afterwards.
      if (translator_.Translate(w, queue)) quit = true;
    }
    return !quit;
  }

  PictureRect Picture() const override { return picture_; }
  int DrawableWidth() const override { return drawableW_; }
  int DrawableHeight() const override { return drawableH_; }
  bool TakeResized() override {
    // Reading clears the flag, so a change is reported once. It starts out true, so the first call
    // reports the opening size.
    bool r = resized_;
    resized_ = false;
    return r;
  }
  bool Away() const override { return translator_.Away(); }
  void WaitEvent(int milliseconds) override {
#ifdef __EMSCRIPTEN__
    // The page's animation frames do the waiting; a wait here would spin and hold up its events.
    (void)milliseconds;
#else
    // With a null event SDL leaves what arrived in its queue, where the next PumpEvents finds it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
#endif
  }

  void SetFullscreen(bool on) override {
    // Without this return, a second request for fullscreen would save the fullscreen size as the
    // windowed one.
    if (on == fullscreen_) return;
    if (on) {
      SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    }
    // A refusal leaves the window as it was.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    if (!on) {
      // Not every window manager gives the old size back by itself.
      SDL_SetWindowSize(window_, windowedW_, windowedH_);
      // The position is restored after the size, both from the values saved before the switch.
      SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    // The picture is fitted again before the call returns, without waiting for SDL's size event.
    UpdateGeometry();
    ReadDpi();
  }
  bool Fullscreen() const override { return fullscreen_; }

  WindowSettings Settings() const override {
    // In fullscreen the saved windowed size and place are reported, so the settings still describe
    // the window to go back to.
    int w = windowedW_, h = windowedH_, x = windowedX_, y = windowedY_;
    if (!fullscreen_) {
      SDL_GetWindowSize(window_, &w, &h);
      SDL_GetWindowPosition(window_, &x, &y);
    }
    WindowSettings s;
    // Open multiplies the size by the pixel scale, so it is divided out again: 1080 wide at scale
    // 2 becomes 540 before the clamp.
    s.width = std::clamp(w / pixelScale_, WindowSettings::MinWidth, WindowSettings::MaxSide);
    s.height = std::clamp(h / pixelScale_, WindowSettings::MinHeight, WindowSettings::MaxSide);
    s.x = x;
    s.y = y;
    s.fullscreen = fullscreen_;
    return s;
  }

  int RefreshRate() const override {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a rate of 0 when it does not know it; that, like a failed query, falls through
    // to 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      return mode.refresh_rate;
    return 60;
  }

 private:
  void UpdateGeometry() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // On a high-dpi display there can be more pixels than window units, for example 1080 pixels
    // for 540 units, so both sizes are kept apart.
    SDL_GetWindowSizeInPixels(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) drawableW_ = ww, drawableH_ = wh;
    PictureRect p = Screen::FitPicture(drawableW_, drawableH_, maxAspect_, minAspect_);
    // The flag is raised but never lowered here, so a change not yet taken survives a later call
    // that finds the picture unmoved.
    if (!(p == picture_)) resized_ = true;
    picture_ = p;
    translator_.SetGeometry(ww, wh, drawableW_, drawableH_, picture_);
    Screen::SetSize(picture_.w, picture_.h);
  }

  void ReadDpi() {
    int display = SDL_GetWindowDisplayIndex(window_);
    float d = 0, h = 0, v = 0;
    // The diagonal value decides the branch: if it is unusable, the horizontal and vertical values
    // are dropped as well.
    if (display >= 0 && SDL_GetDisplayDPI(display, &d, &h, &v) == 0 && std::isfinite(d) && d > 0) {
      Screen::SetDpi(d);
      if (std::isfinite(h) && std::isfinite(v) && h > 0 && v > 0) Screen::SetDisplayMetricsDpi(Vec2{h, v});
    } else {
      Screen::SetDpi(Screen::DefaultDpi);
      Screen::SetDisplayMetricsDpi(std::nullopt);
    }
  }

  SDL_Window* window_;
  float maxAspect_, minAspect_;
  int pixelScale_;
  int drawableW_ = 0, drawableH_ = 0;
  PictureRect picture_;
  bool resized_ = true;
  bool fullscreen_ = false;
  // The window as it was before going fullscreen (SDL's window units).
  int windowedW_ = 0, windowedH_ = 0, windowedX_ = 0, windowedY_ = 0;
  EventTranslator translator_;
};

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  const int scale = std::clamp(options.pixelScale, 1, 4);
  // At scale 2, options of 540 x 960 ask for a window of 1080 x 1920 units.
  const int w = options.width * scale, h = options.height * scale;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  // A remembered place on a display that is no longer connected would open the window out of reach.
  if (options.x && options.y && PlaceIsOnADisplay(*options.x, *options.y, w, Displays())) {
    x = *options.x;
    y = *options.y;
  }
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (!window) {
    if (error) *error = SDL_GetError();
    // Balances the SDL_InitSubSystem above, after the error text has been read; once a window
    // exists, its destructor does this.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // Scaled like the opening size, so the limit stays the same in unscaled units.
  SDL_SetWindowMinimumSize(window, WindowSettings::MinWidth * scale, WindowSettings::MinHeight * scale);
  // From here on the SdlWindow owns the SDL window.
  auto result = std::make_unique<SdlWindow>(window, options.maxAspect, options.minAspect, scale);
  // Switched after opening and not through a creation flag, so that SetFullscreen first saves the
  // windowed size and place to return to.
  if (options.fullscreen) result->SetFullscreen(true);
  return result;
}

}  // namespace tw
