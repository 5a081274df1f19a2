// An effect that plays once and then removes its object.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace tw {
class ParticleSystem;
}

namespace orvel::utility {

/// Timing: the systems are gathered when created. From its first frame on, once any of them has
/// been seen playing (or Play was called), the object is destroyed in the first update in which
/// none of them plays any more, or at once when the object or this component is switched off. An
/// effect that never started is left alone. With "keep" the object is switched off instead of
/// removed, and plays again when its owner switches it on.
class OneShotParticleSystem : public tw::Component {
 public:
  /// Fields: "keep" (switched off when done instead of removed).
  void ReadFields(const tw::Fields& fields) override;
  /// Plays every gathered system and arms the removal.
  void Play();
  bool Active() const { return active; }
  const std::vector<tw::Ref<tw::ParticleSystem>>& Systems() const { return ps; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  bool AnyPlaying() const;
  void Finish();

  std::vector<tw::Ref<tw::ParticleSystem>> ps;
  bool active = false;
  bool keep = false;
};

}  // namespace orvel::utility
