// Paying essence into an egg by holding a finger on it: the pace of the flights, shared by the shop's
// egg slots and the warp egg. 33 essences a second, ten times that past 25, two a frame past 100.
#pragma once

#include <cstdint>

#include <string>

#include "engine/core/math.h"
#include "engine/tween/small_function.h"

namespace tidewell {

class GameManager;

/// Which counter a paid essence flies from.
enum class PayFrom { MainCounter, ShopCounter };

/// Sends one essence from the balance to near `target` (world units), as a flight from the counter,
/// and books it with egg `id` through `book` in the same frame the balance loses it, so any save
/// finds the essence in one place or the other; `landed` runs when it arrives (at once without a
/// flight). False when nothing left the balance.
bool PayOneEssence(tw::Vec3 target, PayFrom from, void (GameManager::*book)(const std::string&, int),
                   const std::string& id, tw::SmallFunction<void()> landed);

/// The unsaved part of a hold: how many essences were sent since the last save (each is booked
/// with its egg as it leaves), and when the last one left. One per egg being paid into.
struct PayIn {
  static constexpr float TimeBetweenEssence = 0.03f;       ///< seconds of real time, the first 25 sends
  static constexpr float FastTimeBetweenEssence = 0.003f;  ///< seconds, past 25 sends
  static constexpr std::int32_t FastAfter = 25;            ///< sends since the last report
  static constexpr std::int32_t DoubleAfter = 100;         ///< from here two sends a frame

  std::int32_t paidSinceLastSave = 0;  ///< sent since the last save
  double lastEssenceTime = 0;          ///< unscaled real time of the last send

  /// One frame of a held finger at real time `now`: sends while `canSend()` allows (the price is
  /// not reached and the balance holds an essence), each send through `send()`. At most one send a
  /// frame, two once more than 100 were sent since the last report. Returns how many were sent.
  template <class CanSend, class Send>
  int Step(double now, CanSend&& canSend, Send&& send) {
    const float interval = paidSinceLastSave > FastAfter ? FastTimeBetweenEssence : TimeBetweenEssence;
    if (now < lastEssenceTime + interval || !canSend()) return 0;
    int sent = 0;
    const auto one = [&] {
      send();
      lastEssenceTime = now;
      paidSinceLastSave += 1;
      ++sent;
    };
    one();
    if (paidSinceLastSave > DoubleAfter && canSend()) one();
    return sent;
  }
  /// Starts a new hold.
  void Begin() { paidSinceLastSave = 0; }
  /// Takes the sends not saved yet, leaving none.
  std::int32_t TakeUnsaved() {
    const std::int32_t n = paidSinceLastSave;
    paidSinceLastSave = 0;
    return n;
  }
};

}  // namespace tidewell
