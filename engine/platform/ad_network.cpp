// The process-wide ad network and the key check.
#include "engine/platform/ad_network.h"

namespace tw {
namespace {
// Holds a plain, unowned pointer to the network in force and checks keys by length and characters
// alone; a swap returns the old pointer so it can be restored.
AdNetwork* current = nullptr;
}

bool IsValidAdAppKey(std::string_view key) {
  if (key.size() != 8) return false;
  for (char c : key) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

AdNetwork* CurrentAdNetwork() { return current; }

AdNetwork* SetCurrentAdNetwork(AdNetwork* network) {
  AdNetwork* previous = current;
  current = network;
  return previous;
}

}  // namespace tw
