// The registered overlays, drawn by order after the world.
#include "engine/render/render_overlay.h"

#include <algorithm>
#include <vector>

namespace tw {

namespace {
// Holds the registered overlays in one list kept sorted by order, then by registration number, so
// drawing is a plain walk from front to back. The pointers are not owned.
struct Slot {
  RenderOverlay* overlay;
  int order;
  uint64_t sequence;
};
std::vector<Slot>& Registry() {
  static std::vector<Slot> list;
  return list;
}
uint64_t nextSequence = 1;
}  // namespace

void RenderOverlays::Add(RenderOverlay* overlay, int order) {
  if (!overlay) return;
  // Adding an overlay again moves it instead of listing it twice.
  Remove(overlay);
  auto& list = Registry();
  Slot slot{overlay, order, nextSequence++};
  // The new slot has the highest sequence, so order 5 added to 0, 5, 9 lands between 5 and 9.
  auto at = std::upper_bound(list.begin(), list.end(), slot, [](const Slot& a, const Slot& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  list.insert(at, slot);
}

void RenderOverlays::Remove(RenderOverlay* overlay) {
  std::erase_if(Registry(), [overlay](const Slot& s) { return s.overlay == overlay; });
}

void RenderOverlays::DrawAll(DrawList& list, const RenderView& view) {
  // Index loop: an overlay may remove itself while drawing.
  auto& slots = Registry();
  for (size_t i = 0; i < slots.size(); ++i) slots[i].overlay->DrawOverlay(list, view);
}

int RenderOverlays::Count() { return static_cast<int>(Registry().size()); }

}  // namespace tw
