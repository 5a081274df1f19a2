// Pressed looks, clicks and toggling.
#include "engine/ui/selectable.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace tw {

// Pointer events and setters change a small state, and each change is pushed out at once as a tint
// on the target graphic or, for a Toggle, as the visibility of its graphic object. A press belongs
// to the finger that began it until that finger lifts or the element is disabled. ReadFields only
// stores values; OnCreate makes them visible. The target graphic is looked up on first use, and a
// failed lookup is repeated at the next call.
Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  GameObject* owner = targetObject_.Get() ? targetObject_.Get() : &gameObject();
  target_ = owner->GetComponent<Graphic>();
  return target_.Get();
}

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  // Forgetting the finger makes its later up event a no-op, and the element is unpressed when it
  // becomes interactable again.
  if (!on) pressed_ = false, pressFinger_ = -1;
  ApplyLook();
}

void Selectable::ApplyLook() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  g->SetTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  // A second finger is ignored while the first holds the press, so it cannot take over
  // pressFinger_.
  if (!interactable_ || pressed_) return;
  pressed_ = true;
  pressFinger_ = e.finger;
  ApplyLook();
}

void Selectable::OnPointerUp(const PointerEvent& e) {
  if (!pressed_ || e.finger != pressFinger_) return;
  pressed_ = false;
  pressFinger_ = -1;
  ApplyLook();
}

void Selectable::ReadFields(const Fields& f) {
  f.Read("interactable", interactable_);
  f.Read("normalColor", normalColor);
  f.Read("pressedColor", pressedColor);
  f.Read("disabledColor", disabledColor);
  f.Read("targetGraphic", targetObject_);
}

void Selectable::OnCreate() { ApplyLook(); }
void Selectable::OnEnable() { ApplyLook(); }

void Selectable::OnDisable() {
  // A press cannot outlive the element: the up may never reach a switched-off object.
  pressed_ = false;
  pressFinger_ = -1;
  ApplyLook();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (Interactable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // The state and the graphic are updated before the event, so a listener that asks IsOn() gets
  // the new value.
  ShowGraphic();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetGraphic(GameObject* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (GameObject* g = graphic_.Get()) g->SetActive(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (Interactable()) SetIsOn(!isOn_);
}

void Toggle::ReadFields(const Fields& f) {
  Selectable::ReadFields(f);
  // Stored directly rather than through SetIsOn, so loading does not call onValueChanged.
  f.Read("isOn", isOn_);
  f.Read("graphic", graphic_);
}

void Toggle::OnCreate() {
  Selectable::OnCreate();
  ShowGraphic();
}

}  // namespace tw
