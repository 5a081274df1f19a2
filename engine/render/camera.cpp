// Orthographic views: conversions between world, viewport and screen points.
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace tw {

namespace {
// Keeps one process-wide list of enabled cameras and converts points through each camera's view.
// World and viewport points are the base pair of conversions: screen points are viewport points
// scaled by the picture's pixel size, and the corners and bounding rectangle of the view are built
// from viewport points too. WorldToPixels expresses the same view as one matrix, with y turned
// downwards. Enabling a camera enters it in the list, and disabling or destroying it takes it out.
// The list has no lock, so these calls must not overlap across threads.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

Camera* Camera::Main() {
  Camera* fallback = nullptr;
  for (Camera* c : Registry()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // The search goes on after a fallback is found, so a tagged camera wins even when it was
    // enabled later or has a target texture.
    if (!fallback && !c->target_) fallback = c;
  }
  return fallback;
}

void Camera::OnEnable() {
  // A repeated enable keeps the camera's place, which matters because Main() picks by list order.
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

// Also covers a camera destroyed while still listed, which would otherwise leave a dangling
// pointer for Main().
Camera::~Camera() { std::erase(Registry(), this); }

int Camera::PixelWidth() const { return target_ ? target_->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return target_ ? target_->Height() : Screen::Height(); }

float Camera::Aspect() const {
  if (aspect_ > 0) return aspect_;
  return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 cam = transform().Position();
  // Turning the offset by the negative angle brings it into the camera's own axes. With size 5 and
  // aspect 2, a point 5 units right of an unturned camera gives 5 / 20 + 0.5 = 0.75.
  Vec2 v = (world.xy() - cam.xy()).Rotated(-transform().Angle());
  float hh = orthographicSize_, hw = orthographicSize_ * Aspect();
  // A view without extent would divide by zero, so every point lands in its centre.
  if (hh == 0 || hw == 0) return {0.5f, 0.5f, world.z - cam.z};
  return {v.x / (2 * hw) + 0.5f, v.y / (2 * hh) + 0.5f, world.z - cam.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Vec3 cam = transform().Position();
  float hh = orthographicSize_, hw = orthographicSize_ * Aspect();
  Vec2 v{(viewport.x - 0.5f) * 2 * hw, (viewport.y - 0.5f) * 2 * hh};
  Vec2 w = cam.xy() + v.Rotated(transform().Angle());
  return {w.x, w.y, cam.z + viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

void Camera::ViewCorners(Vec2 out[4]) const {
  const Vec2 vp[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) out[i] = ViewportToWorldPoint({vp[i].x, vp[i].y, 0}).xy();
}

WorldRect Camera::ViewRect() const {
  Vec2 c[4];
  ViewCorners(c);
  // Starts from a real corner, not from zeros, which would pull the world origin into the
  // rectangle.
  WorldRect r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2& p : c) {
    r.xMin = std::min(r.xMin, p.x), r.xMax = std::max(r.xMax, p.x);
    r.yMin = std::min(r.yMin, p.y), r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}

Affine Camera::WorldToPixels() const {
  Vec3 cam = transform().Position();
  float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
  float hh = orthographicSize_, hw = orthographicSize_ * Aspect();
  if (hh == 0 || hw == 0) return {};
  // The right-hand factor applies first: move the camera to the origin, then undo its turn.
  Affine view = Affine::Trs({0, 0}, -transform().Angle(), {1, 1}) * Affine{1, 0, 0, 1, -cam.x, -cam.y};
  // The negative y scale flips the axis. With h 1080 and hh 5, world y 5 above the camera gives
  // -108 * 5 + 540 = 0, the top row.
  Affine toPixels{w / (2 * hw), 0, 0, -h / (2 * hh), w * 0.5f, h * 0.5f};
  return toPixels * view;
}

void Camera::Render() { RenderSystem::RenderCamera(*this, Renderer::Current()); }

void Camera::ReadFields(const Fields& fields) {
  fields.Read("orthographicSize", orthographicSize_);
  fields.Read("backgroundColor", backgroundColor_);
  fields.Read("aspect", aspect_);
  // Written as a negated comparison so that NaN is refused as well.
  if (!(orthographicSize_ > 0)) fields.Fail("orthographicSize", "must be above 0");
  if (aspect_ < 0) fields.Fail("aspect", "must not be negative");
}

}  // namespace tw
