// Stretches the title line to the screen's edge.
#include "game/ui/ui_title.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tidewell {

// Finds the line once at creation and sizes it on start from the canvas root's width at that
// moment.
void UiTitle::OnCreate() {
  if (tw::GameObject* line = gameObject().FindChild("LineRight"))
    lineRight = line->GetComponent<tw::RectTransform>();
}

void UiTitle::OnStart() {
  tw::Canvas* canvas = gameObject().GetComponentInParent<tw::Canvas>();
  if (!lineRight || !canvas) return;
  const float scaleX = lineRight->transform().LocalScale().x;
  if (scaleX == 0) return;
  // Dividing by the scale cancels it on screen: root width 1000, x 100 and scale 0.5 give (500 -
  // 100) / 0.5 = 800, drawn 400 wide.
  const float width = (0.5f * canvas->Root().Size().x - lineRight->anchoredPosition.x) / scaleX;
  lineRight->SetSizeWithCurrentAnchors(true, width);
}

}  // namespace tidewell
