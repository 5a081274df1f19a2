// The SDL2 window: opening it, its picture rectangle, dots per inch, and the event pump.
#include <SDL.h>

#include <cmath>

#include "engine/platform/screen.h"
#include "engine/platform/window.h"

namespace tw {

void EventTranslator::SetGeometry(int windowW, int windowH, int drawableW, int drawableH, PictureRect picture) {
  scaleX_ = windowW > 0 ? static_cast<float>(drawableW) / windowW : 1.0f;
  scaleY_ = windowH > 0 ? static_cast<float>(drawableH) / windowH : 1.0f;
  drawableW_ = drawableW;
  drawableH_ = drawableH;
  picture_ = picture;
}

bool EventTranslator::Translate(const SDL_Event& e, InputQueue& queue) {
  auto fromPoints = [&](int x, int y, float& px, float& py) {
    px = x * scaleX_ - static_cast<float>(picture_.x);
    py = y * scaleY_ - static_cast<float>(picture_.y);
  };
  auto fromFraction = [&](float x, float y, float& px, float& py) {
    px = x * drawableW_ - static_cast<float>(picture_.x);
    py = y * drawableH_ - static_cast<float>(picture_.y);
  };
  float x = 0, y = 0;
  switch (e.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      // A button held while the window loses focus may never report its release: lift it here.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
        mouseDown_ = false;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        fromPoints(mx, my, x, y);
        queue.Push(InputEventType::Up, 0, x, y);
      }
      return e.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; the touch events below carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      fromPoints(e.button.x, e.button.y, x, y);
      mouseDown_ = true;
      queue.Push(InputEventType::Down, 0, x, y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      fromPoints(e.motion.x, e.motion.y, x, y);
      queue.Push(InputEventType::Move, 0, x, y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      fromPoints(e.button.x, e.button.y, x, y);
      mouseDown_ = false;
      queue.Push(InputEventType::Up, 0, x, y);
      break;
    case SDL_FINGERDOWN: {
      int f = fingers_.Begin(static_cast<int64_t>(e.tfinger.fingerId));
      if (f < 0) break;
      fromFraction(e.tfinger.x, e.tfinger.y, x, y);
      queue.Push(InputEventType::Down, f, x, y);
      break;
    }
    case SDL_FINGERMOTION: {
      int f = fingers_.Find(static_cast<int64_t>(e.tfinger.fingerId));
      if (f < 0) break;
      fromFraction(e.tfinger.x, e.tfinger.y, x, y);
      queue.Push(InputEventType::Move, f, x, y);
      break;
    }
    case SDL_FINGERUP: {
      int f = fingers_.End(static_cast<int64_t>(e.tfinger.fingerId));
      if (f < 0) break;
      fromFraction(e.tfinger.x, e.tfinger.y, x, y);
      queue.Push(InputEventType::Up, f, x, y);
      break;
    }
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) queue.Push(InputEventType::Back, 0, 0, 0);
      break;
    default:
      break;
  }
  return false;
}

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
      if (e.type == SDL_WINDOWEVENT &&
          (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
        UpdateGeometry();
        ReadDpi();
      }
      if (translator_.Translate(e, queue)) quit = true;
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
