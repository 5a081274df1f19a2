// Buttons and toggles: pressable elements with a normal, pressed and disabled look.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_handler.h"

namespace tw {

class Graphic;

/// The common part: whether it can be pressed, and the tint it gives its target graphic (the
/// Graphic on its own object unless "targetGraphic" names another object).
class Selectable : public Component, public PointerHandler {
 public:
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  /// A finger is down on it (and it is interactable).
  bool IsPressed() const { return pressed_; }
  Graphic* TargetGraphic() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  /// Fields: "interactable", "normalColor", "pressedColor", "disabledColor", "targetGraphic" (object).
  void ReadFields(const Fields& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  void ApplyLook();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  int pressFinger_ = -1;
  Ref<GameObject> targetObject_;
  mutable Ref<Graphic> target_;
};

/// Calls onClick when pressed and released over it while interactable.
class Button : public Selectable {
 public:
  Event<> onClick;
  void OnPointerClick(const PointerEvent& e) override;
};

/// A switch: a click flips isOn and calls onValueChanged(isOn). The "graphic" object (a check mark)
/// is shown while on.
class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  /// Sets the state; onValueChanged runs when it changes.
  void SetIsOn(bool on);
  /// Sets the state without calling onValueChanged.
  void SetIsOnWithoutNotify(bool on);
  /// The object shown while on (nullptr: none).
  void SetGraphic(GameObject* graphic);

  void OnPointerClick(const PointerEvent& e) override;
  /// Fields: those of Selectable, "isOn", "graphic" (object shown while on).
  void ReadFields(const Fields& fields) override;
  void OnCreate() override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
  Ref<GameObject> graphic_;
};

}  // namespace tw
