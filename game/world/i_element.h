// The common base of the elements placed in levels: currents and kelp.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

/// Off when made; switched only through Enable and Disable.
class IElement : public tw::Component {
 public:
  bool IsActive() const { return isActive; }
  void Enable() { isActive = true; }
  void Disable() { isActive = false; }

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  bool isActive = false;
};

/// A marker element with no behaviour of its own.
class ElementKelp final : public IElement {};

}  // namespace tidewell
