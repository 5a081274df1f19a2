// The process-wide analytics sink.
#include "engine/platform/analytics.h"

namespace tw {
namespace {

// Sends reports to the sink last set, or to a static dropping sink while the pointer is null, so
// callers need no null check.
NullAnalytics& DroppingSink() {
  static NullAnalytics sink;
  return sink;
}

Analytics* current = nullptr;

}  // namespace

Analytics& CurrentAnalytics() { return current ? *current : DroppingSink(); }

Analytics* SetCurrentAnalytics(Analytics* sink) {
  Analytics* previous = current;
  current = sink;
  return previous;
}

std::string_view ToString(StoreType type) {
  switch (type) {
    case StoreType::SoftCurrency: return "soft_currency";
    case StoreType::HardCurrency: return "hard_currency";
  }
  // Reached only by a value that is not one of the enumerators.
  return "unknown";
}

std::string_view ToString(ShareType type) {
  switch (type) {
    case ShareType::Image: return "image";
    case ShareType::Text: return "text";
  }
  return "unknown";
}

}  // namespace tw
