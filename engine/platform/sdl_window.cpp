// The SDL2 window: opening it, its picture rectangle, dots per inch, and the event pump.
#include <SDL.h>

#include <cmath>

#include "engine/platform/screen.h"
#include "engine/platform/window.h"

namespace tw {

namespace {

// SDL's event in the translator's terms.
WindowEvent FromSdl(const SDL_Event& e) {
  using K = WindowEvent::Kind;
  WindowEvent w;
  switch (e.type) {
    case SDL_QUIT: w.kind = K::Quit; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        w.kind = K::Close;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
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
      w.button = e.button.button == SDL_BUTTON_LEFT ? 1 : 2;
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
      w.x = e.tfinger.x, w.y = e.tfinger.y;
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        w.kind = K::Back;
      break;
    default: break;
  }
  return w;
}

}  // namespace

namespace {

class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* w, float maxAspect) : window_(w), maxAspect_(maxAspect) {
    UpdateGeometry();
    ReadDpi();
  }
  ~SdlWindow() override {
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
        UpdateGeometry();
        ReadDpi();
      }
      if (translator_.Translate(FromSdl(e), queue)) quit = true;
    }
    return !quit;
  }

  PictureRect Picture() const override { return picture_; }
  int DrawableWidth() const override { return drawableW_; }
  int DrawableHeight() const override { return drawableH_; }
  bool TakeResized() override {
    bool r = resized_;
    resized_ = false;
    return r;
  }
  bool Away() const override { return translator_.Away(); }
  void WaitEvent(int milliseconds) override { SDL_WaitEventTimeout(nullptr, milliseconds); }

 private:
  void UpdateGeometry() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) drawableW_ = ww, drawableH_ = wh;
    PictureRect p = Screen::FitPicture(drawableW_, drawableH_, maxAspect_);
    if (!(p == picture_)) resized_ = true;
    picture_ = p;
    translator_.SetGeometry(ww, wh, drawableW_, drawableH_, picture_);
    Screen::SetSize(picture_.w, picture_.h);
  }

  void ReadDpi() {
    int display = SDL_GetWindowDisplayIndex(window_);
    float d = 0, h = 0, v = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &d, &h, &v) == 0 && std::isfinite(d) && d > 0) {
      Screen::SetDpi(d);
      if (std::isfinite(h) && std::isfinite(v) && h > 0 && v > 0) Screen::SetDisplayMetricsDpi(Vec2{h, v});
    } else {
      Screen::SetDpi(Screen::DefaultDpi);
      Screen::SetDisplayMetricsDpi(std::nullopt);
    }
  }

  SDL_Window* window_;
  float maxAspect_;
  int drawableW_ = 0, drawableH_ = 0;
  PictureRect picture_;
  bool resized_ = true;
  EventTranslator translator_;
};

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!w) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w, 180, 320);
  return std::make_unique<SdlWindow>(w, options.maxAspect);
}

}  // namespace tw
