// Mask regions and the list of active masks.
#include "engine/render/sprite_mask.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace tw {

namespace {
// The list holds plain pointers and owns none of them, so a mask has to take itself out before it
// is gone.
std::vector<SpriteMask*>& Registry() {
  static std::vector<SpriteMask*> list;
  return list;
}

// Starts from the bound passed in as `v`. Naming a layer also resets the order to 0, so an order
// meant for another layer is not carried over; an order given alone keeps the layer of `v`.
SortValue ReadSortValue(const Fields& f, const char* layerKey, const char* orderKey, SortValue v) {
  std::string layer;
  f.Read(layerKey, layer);
  if (!layer.empty()) {
    v.layer = SortingLayers::IndexOf(layer);
    if (v.layer < 0) f.Fail(layerKey, "unknown sorting layer '" + layer + "'");
    v.order = 0;
  }
  f.Read(orderKey, v.order);
  return v;
}
}  // namespace

bool SpriteMask::WorldCorners(Vec2 out[4]) const {
  if (!sprite_) return false;
  Vec2 lo = sprite_->LocalMin(), hi = sprite_->LocalMax();
  const Vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  Affine m = transform().LocalToWorld();
  // With a skew of 0.5, a local corner (-1, 2) moves to (0, 2); points level with the pivot (y =
  // 0) stay put.
  for (int i = 0; i < 4; ++i) out[i] = m.Apply({local[i].x + skew_ * local[i].y, local[i].y});
  return true;
}

const std::vector<SpriteMask*>& SpriteMask::Active() { return Registry(); }

void SpriteMask::ReadFields(const Fields& fields) {
  ReadSpriteField(fields, "sprite", sprite_);
  fields.Read("horizontalSkew", skew_);
  // One of the four keys is enough; a side with no keys keeps its bound.
  if (fields.Has("frontSortingLayer") || fields.Has("backSortingLayer") || fields.Has("frontSortingOrder") ||
      fields.Has("backSortingOrder")) {
    customRange = true;
    front = ReadSortValue(fields, "frontSortingLayer", "frontSortingOrder", front);
    back = ReadSortValue(fields, "backSortingLayer", "backSortingOrder", back);
  }
}

void SpriteMask::OnEnable() {
  // Keeps a repeated enable from listing the mask twice.
  if (registered_) return;
  Registry().push_back(this);
  registered_ = true;
}

void SpriteMask::OnDisable() {
  if (!registered_) return;
  std::erase(Registry(), this);
  registered_ = false;
}

SpriteMask::~SpriteMask() {
  // Covers a mask destroyed while still enabled, which would leave a dangling pointer in Active().
  if (registered_) std::erase(Registry(), this);
}

}  // namespace tw
