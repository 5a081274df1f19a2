// Gathering screen-space geometry into batches that share texture, blend and clip.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
// Collects coloured, textured triangles into shared vertex and index arrays, and cuts them into
// commands wherever texture, blend or clip changes. Each Add call first drops geometry under an
// empty clip, then has Begin open or continue a command, appends its data and raises that
// command's counts. Indices are stored relative to their command's first vertex, which is how
// Submit hands them to the renderer. The clip stack affects only geometry added while a clip is
// open, so pushes and pops must surround the Add calls they are meant for.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that do not meet get size 0, not a negative one: spans 0..10 and 20..30 give x0 =
  // 20 and x1 = 10, hence width 0.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

void DrawList::SetColor(Vertex& v, Color c) {
  v.r = ToByte(c.r), v.g = ToByte(c.g), v.b = ToByte(c.b), v.a = ToByte(c.a);
}

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  clipStack_.clear();
}

void DrawList::PushClip(ClipRect rect) {
  // Negative sizes become 0, so the Add methods can detect an empty clip by comparing with 0.
  if (rect.w < 0) rect.w = 0;
  if (rect.h < 0) rect.h = 0;
  // Each entry is already cut by the ones below it, so the top alone describes the effective clip.
  clipStack_.push_back(clipStack_.empty() ? rect : Intersect(clipStack_.back(), rect));
}

void DrawList::PopClip() {
  // A pop without a matching push is ignored.
  if (!clipStack_.empty()) clipStack_.pop_back();
}

int DrawList::Begin(TextureId texture, BlendMode blend) {
  bool clipped = !clipStack_.empty();
  ClipRect clip = clipped ? clipStack_.back() : ClipRect{};
  // Only the last command may be continued. Joining an earlier match would draw this geometry
  // before whatever was added in between and change what covers what. The rectangles are compared
  // only when clipping is on.
  if (commands_.empty() || commands_.back().texture != texture || commands_.back().blend != blend ||
      commands_.back().clipped != clipped || (clipped && !(commands_.back().clip == clip))) {
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.clipped = clipped;
    cmd.clip = clip;
    cmd.firstVertex = static_cast<int>(vertices_.size());
    cmd.firstIndex = static_cast<int>(indices_.size());
    commands_.push_back(cmd);
  }
  // Must be taken before the caller appends vertices. If the command starts at vertex 100 and the
  // list holds 108, the new geometry starts at index 8.
  return static_cast<int>(vertices_.size()) - commands_.back().firstVertex;
}

void DrawList::AddQuad(TextureId texture, BlendMode blend, const Vec2 p[4], const Vec2 uv[4],
                       const Color c[4]) {
  // Returning before Begin avoids opening a command that would stay empty and split a batch.
  if (!clipStack_.empty() && (clipStack_.back().w == 0 || clipStack_.back().h == 0)) return;
  int base = Begin(texture, blend);
  for (int i = 0; i < 4; ++i) {
    Vertex v;
    v.x = p[i].x, v.y = p[i].y, v.u = uv[i].x, v.v = uv[i].y;
    SetColor(v, c[i]);
    vertices_.push_back(v);
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (int i : quad) indices_.push_back(base + i);
  commands_.back().vertexCount += 4;
  commands_.back().indexCount += 6;
}

void DrawList::AddQuad(TextureId texture, BlendMode blend, const Vec2 p[4], const Vec2 uv[4], Color color) {
  const Color c[4] = {color, color, color, color};
  AddQuad(texture, blend, p, uv, c);
}

void DrawList::AddRect(TextureId texture, BlendMode blend, float x, float y, float w, float h, Color color,
                       float u0, float v0, float u1, float v1) {
  const Vec2 p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  AddQuad(texture, blend, p, uv, color);
}

void DrawList::AddConvex(TextureId texture, BlendMode blend, const Vertex* corners, int count) {
  if (count < 3) return;
  if (!clipStack_.empty() && (clipStack_.back().w == 0 || clipStack_.back().h == 0)) return;
  int base = Begin(texture, blend);
  vertices_.insert(vertices_.end(), corners, corners + count);
  // Every triangle starts at corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4), so 9
  // indices.
  for (int i = 1; i + 1 < count; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
  commands_.back().vertexCount += count;
  commands_.back().indexCount += (count - 2) * 3;
}

void DrawList::AddTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
  // Drops an incomplete last triangle: 8 indices become 6.
  indexCount -= indexCount % 3;
  if (vertexCount <= 0 || indexCount <= 0) return;
  if (!clipStack_.empty() && (clipStack_.back().w == 0 || clipStack_.back().h == 0)) return;
  int base = Begin(texture, blend);
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (int i = 0; i < indexCount; ++i) {
    int idx = indices[i];
    // Keeps a stray index inside this call's own vertices: with 4 vertices, 9 becomes 3. The early
    // return on an empty vertex list keeps the clamp's bounds in order.
    indices_.push_back(base + std::clamp(idx, 0, vertexCount - 1));
  }
  commands_.back().vertexCount += vertexCount;
  commands_.back().indexCount += indexCount;
}

void DrawList::Submit(Renderer& renderer) const {
  bool clipOn = false;
  for (const DrawCommand& cmd : commands_) {
    if (cmd.indexCount == 0) continue;
    if (cmd.clipped) {
      renderer.SetClipRect(&cmd.clip);
      clipOn = true;
    } else if (clipOn) {
      // The clip is lifted only after a clipped command, so a run of unclipped ones makes no clip
      // calls. This relies on the renderer having no clip set when Submit starts.
      renderer.SetClipRect(nullptr);
      clipOn = false;
    }
    renderer.DrawTriangles(cmd.texture, cmd.blend, vertices_.data() + cmd.firstVertex, cmd.vertexCount,
                           indices_.data() + cmd.firstIndex, cmd.indexCount);
  }
  // Leaves no clip behind for whatever draws next.
  if (clipOn) renderer.SetClipRect(nullptr);
}

}  // namespace tw
