// Subscriptions of the pause broadcaster.
#include "game/util/manual_pause.h"

#include <algorithm>

namespace orvel::utility {

// Broadcasts pause and resume to handlers kept in subscription order, one per key. A removal first
// blanks the key, and the entry is erased only when no send is running, so the loop in Send does
// not skip a neighbour.
void ManualPause::AddHandler(const void* key, Handler handler) {
  if (!key || !handler || HasHandler(key)) return;
  handlers_.push_back({key, std::move(handler)});
}

void ManualPause::RemoveHandler(const void* key) {
  for (Entry& e : handlers_)
    if (e.key == key) e.key = nullptr;
  if (sending_ == 0) std::erase_if(handlers_, [](const Entry& e) { return e.key == nullptr; });
}

bool ManualPause::HasHandler(const void* key) const {
  return key &&
         std::any_of(handlers_.begin(), handlers_.end(), [key](const Entry& e) { return e.key == key; });
}

void ManualPause::Send(bool pause, std::string_view reason) {
  // A counter rather than a flag, because a handler may itself send; only the outermost send
  // erases.
  ++sending_;
  // Handlers added while sending wait for the next message.
  for (size_t i = 0, n = handlers_.size(); i < n; ++i)
    if (handlers_[i].key) handlers_[i].handler(pause, reason);
  if (--sending_ == 0) std::erase_if(handlers_, [](const Entry& e) { return e.key == nullptr; });
}

}  // namespace orvel::utility
