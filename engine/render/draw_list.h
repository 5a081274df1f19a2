// A frame's geometry in screen pixels, gathered first and submitted in as few calls as possible:
// consecutive triangles with the same texture, blend and clip go to the renderer as one batch.
// The world renderers and the user-interface canvas both write into one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace tw {

/// A run of triangles sharing texture, blend and clip.
struct DrawCommand {
  TextureId texture;
  BlendMode blend = BlendMode::Alpha;
  bool clipped = false;
  ClipRect clip;
  int firstVertex = 0;  ///< into Vertices()
  int vertexCount = 0;
  int firstIndex = 0;  ///< into Indices(); indices count from firstVertex
  int indexCount = 0;
};

/// Pixels of the target: origin at the top-left corner, y down. Colours are straight alpha and
/// multiply the texture. Adding allocates only while the list grows past its largest size so far.
class DrawList {
 public:
  /// Forgets the geometry; keeps the memory.
  void Clear();

  /// Limits the following geometry to `rect` (pixels), intersected with an enclosing clip.
  void PushClip(ClipRect rect);
  void PopClip();

  /// A quad with corners p[0..3] in order around it (e.g. top-left, top-right, bottom-right,
  /// bottom-left), uv[0..3] and one colour per corner.
  void AddQuad(TextureId texture, BlendMode blend, const Vec2 p[4], const Vec2 uv[4], const Color c[4]);
  /// A quad of one colour.
  void AddQuad(TextureId texture, BlendMode blend, const Vec2 p[4], const Vec2 uv[4], Color color);
  /// An axis-aligned rectangle (x, y of its top-left corner) showing the texture's uv rectangle
  /// from (u0, v0) at the top-left to (u1, v1) at the bottom-right.
  void AddRect(TextureId texture, BlendMode blend, float x, float y, float w, float h, Color color,
               float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
  /// A convex polygon (fan from the first corner), 3 or more corners.
  void AddConvex(TextureId texture, BlendMode blend, const Vertex* corners, int count);
  /// Any indexed triangles; `indices` point into `vertices` (count a multiple of 3).
  void AddTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount);

  /// Sends every command to `renderer`, in order, one DrawTriangles call each.
  void Submit(Renderer& renderer) const;

  const std::vector<DrawCommand>& Commands() const { return commands_; }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

  /// Turns a colour into a vertex colour (clamped, rounded).
  static void SetColor(Vertex& v, Color c);

 private:
  /// Makes sure the last command matches; returns the index of the first new vertex within it.
  int Begin(TextureId texture, BlendMode blend);

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<DrawCommand> commands_;
  std::vector<ClipRect> clipStack_;
};

}  // namespace tw
