// The SDL2 backend of the renderer: batched SDL_RenderGeometry calls into a window.
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace tw {

class SdlRenderer : public Renderer {
 public:
  /// Sets where the game's picture lies in the window's drawable area (pixels); the rest is cleared
  /// to black (letterbox bars).
  virtual void SetViewport(ClipRect viewport) = 0;
  /// Size of the window's drawable area in pixels.
  virtual int DrawableWidth() const = 0;
  virtual int DrawableHeight() const = 0;
  /// Draws the screen's picture `factor` times larger in each direction into an off-screen target
  /// and filters it down when presenting or reading it back: smooth edges and sampling where the
  /// driver has neither (the software renderer). The output size grows by the factor; 1 turns it off.
  virtual void SetSupersample(int factor) = 0;
  /// The SDL driver in use ("software", "opengl", ...).
  virtual std::string DriverName() const = 0;
  /// True when the driver says presenting waits for the display's refresh.
  virtual bool Vsync() const = 0;
  virtual SDL_Renderer* Handle() const = 0;
};

/// A renderer for `window`, with vsync when `vsync`; SDL's choice of driver (the SDL_RENDER_DRIVER
/// hint selects one), falling back to the software renderer. nullptr when none can be made;
/// `error` then tells why.
std::unique_ptr<SdlRenderer> CreateSdlRenderer(SDL_Window* window, bool vsync, std::string* error = nullptr);

}  // namespace tw
