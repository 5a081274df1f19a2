// The analytics service the game reports to, and the process-wide sink that receives its events.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tw {

/// One value of an event's dictionary. Plain `int` arguments become `int64_t`.
using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;

/// An event's dictionary: string keys to values, kept in key order.
using AnalyticsParams = std::map<std::string, AnalyticsValue, std::less<>>;

/// Which kind of store was opened.
enum class StoreType {
  SoftCurrency,  ///< a store paid with the in-game currency
  HardCurrency,  ///< a store paid with real money
};

/// What was shared.
enum class ShareType {
  Image,
  Text,
};

/// Receives analytics events. Implementations never throw and never block for long: a report
/// that cannot be delivered is dropped, the game goes on.
class Analytics {
 public:
  virtual ~Analytics() = default;

  /// A custom event with a name ("time-fetched") and its dictionary.
  virtual void CustomEvent(std::string_view name, const AnalyticsParams& params) = 0;
  /// The standard event for a store being opened.
  virtual void StoreOpened(StoreType type) = 0;
  /// The standard event for something being shared; `network` is empty when none was chosen.
  virtual void SocialShare(ShareType type, std::string_view network) = 0;
};

/// A sink that drops every event; the current sink until another is set.
class NullAnalytics final : public Analytics {
 public:
  void CustomEvent(std::string_view, const AnalyticsParams&) override {}
  void StoreOpened(StoreType) override {}
  void SocialShare(ShareType, std::string_view) override {}
};

/// The current sink (never null). Main thread only.
Analytics& CurrentAnalytics();
/// Makes `sink` the current sink (nullptr restores the dropping sink) and returns the previous
/// one, or nullptr when that was the dropping sink. The caller keeps `sink` alive while it is set.
Analytics* SetCurrentAnalytics(Analytics* sink);

/// The text used for a store type in event records ("soft_currency", "hard_currency").
std::string_view ToString(StoreType type);
/// The text used for a share type in event records ("image", "text").
std::string_view ToString(ShareType type);

}  // namespace tw
