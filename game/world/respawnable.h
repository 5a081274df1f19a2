// What a spawned copy does when its spawner brings it back for another pass through a reused level.
#pragma once

namespace tidewell {

/// Implemented by the components of spawned content (enemies, currents) that keep state. A spawner
/// that reuses its copy calls OnRespawn on every such component of the copy after placing it back at
/// the spawner and switching it on: each returns to the state it had when it was first created.
class Respawnable {
 public:
  virtual void OnRespawn() = 0;

 protected:
  ~Respawnable() = default;
};

}  // namespace tidewell
