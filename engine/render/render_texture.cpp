// Off-screen targets bound to whichever renderer is installed.
#include "engine/render/render_texture.h"

#include <algorithm>

namespace tw {

// Keeps one off-screen target, made by Target on first use and made again when the installed
// renderer's serial has changed; ReadPixels binds it, copies it out and returns to the screen.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

RenderTexture::~RenderTexture() {
  // An id from an earlier renderer could name another target in the current one, so it is
  // destroyed only while the serial matches.
  if (target_ && serial_ == Renderer::CurrentSerial()) Renderer::Current().DestroyRenderTarget(target_);
}

RenderTargetId RenderTexture::Target() {
  if (!target_ || serial_ != Renderer::CurrentSerial()) {
    target_ = Renderer::Current().CreateRenderTarget(width_, height_);
    serial_ = Renderer::CurrentSerial();
  }
  return target_;
}

bool RenderTexture::ReadPixels(Image& out) {
  RenderTargetId t = Target();
  if (!t) return false;
  Renderer& r = Renderer::Current();
  r.SetRenderTarget(t);
  bool read = r.ReadPixels(out);
  r.SetRenderTarget({});
  if (!read || out.Width() != width_ || out.Height() != height_)
    out.Reset(width_, height_, Rgba8::FromColor(clear_));
  return true;
}

}  // namespace tw
