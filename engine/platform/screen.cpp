// The picture's size and dots per inch, set by the window and read by cameras and input.
#include "engine/platform/screen.h"

#include <cmath>

namespace tw {

namespace {
// Keeps the picture's size and dots per inch as process-wide values, which describe the headless
// screen until something sets them. The size and dpi setters replace bad input instead of refusing
// it, so both sides stay at least 1 and the division in Aspect stays defined. No lock guards the
// values.
int width = Screen::DefaultWidth;
int height = Screen::DefaultHeight;
float dpi = Screen::DefaultDpi;
std::optional<Vec2> metricsDpi;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }

void Screen::SetSize(int w, int h) {
  width = w < 1 ? 1 : w;
  height = h < 1 ? 1 : h;
}

float Screen::Dpi() { return dpi; }

void Screen::SetDpi(float value) { dpi = (std::isfinite(value) && value > 0) ? value : DefaultDpi; }

std::optional<Vec2> Screen::DisplayMetricsDpi() { return metricsDpi; }

void Screen::SetDisplayMetricsDpi(std::optional<Vec2> value) { metricsDpi = value; }

PictureRect Screen::FitPicture(int w, int h, float maxAspect, float minAspect) {
  w = w < 1 ? 1 : w;
  h = h < 1 ? 1 : h;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (maxAspect > 0 && fw > fh * maxAspect) {
    // 1000 x 960 with maxAspect 0.5625 gives a picture 540 wide at x 230.
    int pw = static_cast<int>(std::lround(fh * maxAspect));
    pw = pw < 1 ? 1 : pw;
    return {(w - pw) / 2, 0, pw, h};
  }
  if (minAspect > 0 && fw < fh * minAspect) {
    // 540 x 1200 with minAspect 0.5 gives a picture 1080 high at y 60.
    int ph = static_cast<int>(std::lround(fw / minAspect));
    ph = ph < 1 ? 1 : ph;
    return {0, (h - ph) / 2, w, ph};
  }
  return {0, 0, w, h};
}

void Screen::Reset() {
  width = DefaultWidth;
  height = DefaultHeight;
  dpi = DefaultDpi;
  metricsDpi.reset();
}

}  // namespace tw
