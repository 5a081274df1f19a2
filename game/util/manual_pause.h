// The pause broadcaster: the ad service (a video starts and ends) and the window (focus lost and
// back) tell the listeners, the sound first of all, to fall silent and to come back.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace orvel::utility {

class ManualPause : public tw::Service<ManualPause> {
 public:
  /// (pause: true to pause, false to resume; reason: the sender's word, empty for none)
  using Handler = std::function<void(bool pause, std::string_view reason)>;

  /// Subscribes `handler` under `key` (the listener, usually `this`). A key already subscribed
  /// keeps its first handler: subscribing twice does nothing.
  void AddHandler(const void* key, Handler handler);
  /// Unsubscribes `key`; a key that is not subscribed is ignored. Safe inside a handler.
  void RemoveHandler(const void* key);
  bool HasHandler(const void* key) const;

  /// Sends (true, reason) to every handler, in the order they subscribed.
  void Pause(std::string_view reason = {}) { Send(true, reason); }
  /// Sends (false, reason).
  void Resume(std::string_view reason = {}) { Send(false, reason); }

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  struct Entry {
    const void* key;
    Handler handler;
  };
  void Send(bool pause, std::string_view reason);

  std::vector<Entry> handlers_;
  int sending_ = 0;
};

}  // namespace orvel::utility
