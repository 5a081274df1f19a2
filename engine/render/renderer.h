// The drawing backend: textures from pictures, batches of textured, coloured triangles in pixels,
// clip rectangles, off-screen targets and reading a frame back. One backend is chosen at start-up:
// the SDL renderer in the window, the null renderer headless and in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace tw {

/// A texture of the current renderer; 0 is "no texture" (the triangles take their vertex colours).
struct TextureId {
  uint32_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator==(const TextureId&) const = default;
};

/// An off-screen picture that a frame can be drawn into; 0 is the screen.
struct RenderTargetId {
  uint32_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator==(const RenderTargetId&) const = default;
};

enum class BlendMode : uint8_t {
  Alpha,     ///< dst = src * srcA + dst * (1 - srcA)
  Additive,  ///< dst = src * srcA + dst: glows and light
};

enum class TextureFilter : uint8_t { Linear, Nearest };

/// One corner of a triangle. Position in pixels of the target (origin top-left, y down), colour
/// multiplies the texture (straight alpha), uv in 0..1 of the texture (v from the top).
struct Vertex {
  float x = 0, y = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

/// A pixel rectangle of the target (origin top-left).
struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const ClipRect&) const = default;
};

/// What was submitted since the last BeginFrame; the null renderer's way of showing the screen.
struct RenderStats {
  int drawCalls = 0;      ///< DrawTriangles calls that drew at least one triangle
  int triangles = 0;      ///< triangles in those calls
  int texturedCalls = 0;  ///< of those, the calls with a texture
  int clippedCalls = 0;   ///< of those, the calls under a clip rectangle
  int framesBegun = 0;    ///< BeginFrame calls since the renderer was made (not reset)
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  /// The renderer drawing is sent to: the one installed by the window, else a shared null renderer.
  static Renderer& Current();
  /// Installs `renderer` (nullptr: back to the shared null renderer). The caller keeps ownership.
  static void SetCurrent(Renderer* renderer);
  /// Changes whenever another renderer is installed; caches of textures compare it.
  static uint32_t CurrentSerial();

  /// Size of the screen's picture in pixels.
  virtual int OutputWidth() const = 0;
  virtual int OutputHeight() const = 0;

  /// A texture holding `image`; {0} when the image is empty or the backend cannot make one.
  virtual TextureId CreateTexture(const Image& image, TextureFilter filter = TextureFilter::Linear) = 0;
  /// Replaces the pixels of a texture by an image of the same size; false otherwise.
  virtual bool UpdateTexture(TextureId texture, const Image& image) = 0;
  /// A width x height texture, every pixel transparent black; {0} for a size below 1 or when the
  /// backend cannot make one. Filled a region at a time, it needs no picture of its whole size.
  virtual TextureId CreateBlankTexture(int width, int height,
                                       TextureFilter filter = TextureFilter::Linear) = 0;
  /// Replaces the w x h pixels at (x, y) with `rgba` (rows of w pixels, 4 bytes each, one after
  /// another); false when the region does not lie inside the texture.
  virtual bool UpdateTextureRegion(TextureId texture, int x, int y, int w, int h, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  /// Width and height in pixels; (0, 0) for an unknown texture.
  virtual Vec2 TextureSize(TextureId texture) const = 0;

  /// An off-screen target of width x height pixels; {0} when it cannot be made.
  virtual RenderTargetId CreateRenderTarget(int width, int height) = 0;
  virtual void DestroyRenderTarget(RenderTargetId target) = 0;
  /// Where the following calls draw: a target, or {0} for the screen.
  virtual void SetRenderTarget(RenderTargetId target) = 0;
  /// Size in pixels of what is drawn into now (the screen or the current target).
  virtual int TargetWidth() const = 0;
  virtual int TargetHeight() const = 0;

  /// Starts a picture on the current target: clears it to `clear` and resets the stats.
  virtual void BeginFrame(Color clear) = 0;
  /// Limits drawing to a rectangle of the current target; nullptr: no limit.
  virtual void SetClipRect(const ClipRect* rect) = 0;
  /// Draws indexed triangles (indexCount a multiple of 3) in one submission.
  virtual void DrawTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) = 0;
  /// Copies the current target's pixels into `out` (resized to the target); false when the backend
  /// keeps no pixels it can read.
  virtual bool ReadPixels(Image& out) = 0;
  /// Shows the screen's picture (nothing for off-screen targets and the null renderer).
  virtual void Present() = 0;

  virtual const RenderStats& Stats() const = 0;
};

/// A renderer that keeps no pixels: it counts what it is given, so that headless tests can tell
/// what would be on screen. Textures and targets are remembered by size only.
std::unique_ptr<Renderer> CreateNullRenderer(int width = 540, int height = 960);

}  // namespace tw
