// Flattening a canvas's tree, and keeping it until the tree changes shape.
#include "engine/ui/canvas_tree.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace tw {

void CanvasTree::Refresh(GameObject& root) {
  if (builtFor_ != &root || stamp_ != root.ShapeStamp()) Build(root);
  if (visitedKnown_ && activeStamp_ == root.ActiveStamp()) return;
  // The root is visited whenever the canvas is; below it a switched-off object hides its subtree.
  const auto n = static_cast<uint32_t>(elements_.size());
  const Element* elements = elements_.data();
  uint32_t* out = visited_.data();
  if (n > 0) *out++ = 0;
  for (uint32_t i = 1; i < n;) {
    const Element& e = elements[i];
    if (!e.object->ActiveSelf()) {
      i = e.end;
      continue;
    }
    *out++ = i++;
  }
  visitedCount_ = static_cast<size_t>(out - visited_.data());
  activeStamp_ = root.ActiveStamp();
  visitedKnown_ = true;
}

void CanvasTree::Build(GameObject& root) {
  elements_.clear();
  graphics_.clear();
  Add(root, true, -1, -1);
  const size_t n = elements_.size();
  rects.resize(n);
  toScreen.resize(n);
  clips.resize(n);
  inner.resize(n);
  mapped.assign(n, 0);
  visited_.resize(n);
  visitedKnown_ = false;
  builtFor_ = &root;
  stamp_ = root.ShapeStamp();
}

uint32_t CanvasTree::NextWalk() {
  if (++walk_ == 0) {  // wrapped: no element may look mapped by an old walk
    std::fill(mapped.begin(), mapped.end(), 0);
    walk_ = 1;
  }
  return walk_;
}

void CanvasTree::Add(GameObject& g, bool root, int32_t parent, int32_t maskParent) {
  // One pass over the components: the first RectTransform, a mask, its graphics, and whether a
  // canvas sits here (then the object is a canvas of its own, walked by itself).
  using Parts = ComponentKinds<Canvas, RectTransform, RectMask, Graphic>;
  RectTransform* rt = nullptr;
  bool hasMask = false;
  const auto firstGraphic = static_cast<uint32_t>(graphics_.size());
  for (const auto& comp : g.Components()) {
    Component* c = comp.get();
    if (!c || c->IsDestroying()) continue;
    // Nearly every element has a plain RectTransform, which is none of the others.
    static_assert(!std::is_base_of_v<Canvas, RectTransform> && !std::is_base_of_v<RectMask, RectTransform> &&
                  !std::is_base_of_v<Graphic, RectTransform>);
    if (&typeid(*c) == &typeid(RectTransform)) {
      if (!rt) rt = static_cast<RectTransform*>(c);
      continue;
    }
    const uint8_t kinds = Parts::Of(c);
    if (!root && (kinds & Parts::Bit<Canvas>())) {
      graphics_.resize(firstGraphic);
      return;
    }
    if (!rt && (kinds & Parts::Bit<RectTransform>())) rt = static_cast<RectTransform*>(c);
    if (kinds & Parts::Bit<RectMask>()) hasMask = true;
    if (kinds & Parts::Bit<Graphic>()) graphics_.push_back(ComponentCast<Graphic>(c));
  }
  if (!rt) graphics_.resize(firstGraphic);  // graphics are drawn and hit only with a rectangle

  const auto index = static_cast<int32_t>(elements_.size());
  Element e;
  e.object = &g;
  e.rect = rt;
  e.parent = parent;
  e.maskParent = maskParent;
  e.firstGraphic = firstGraphic;
  e.graphicCount = static_cast<uint32_t>(graphics_.size()) - firstGraphic;
  e.masked = rt && hasMask;
  elements_.push_back(e);
  const int32_t childMask = e.masked ? index : maskParent;
  for (size_t i = 0; i < g.ChildCount(); ++i) Add(*g.Child(i), false, index, childMask);
  elements_[static_cast<size_t>(index)].end = static_cast<uint32_t>(elements_.size());
}

}  // namespace tw
