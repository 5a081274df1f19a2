// Long-lived holder of the essence pickup template that jellies turn into.
#pragma once

#include "engine/core/service.h"

namespace tw {
class Prefab;
}

namespace tidewell {

class LevelData : public tw::Service<LevelData> {
 public:
  /// The essence pickup template; nullptr when the scene gives none.
  const tw::Prefab* GetEssenceFab() const { return lpf_essenceFab; }

  /// Fields: "lpf_essenceFab" (template path).
  void ReadFields(const tw::Fields& fields) override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  const tw::Prefab* lpf_essenceFab = nullptr;
};

}  // namespace tidewell
