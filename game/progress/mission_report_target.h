// What receives the reports of a finished run: the mission manager, or a recorder in tests.
#pragma once

#include <cstdint>

#include "game/progress/mission.h"

namespace tidewell {

/// Takes one reported quantity of a run at a time.
class MissionReportTarget {
 public:
  virtual ~MissionReportTarget() = default;
  /// One quantity of the run; a later report of the same parameter replaces an earlier one.
  virtual void Report(Mission::Parameter parameter, std::int32_t amount) = 0;
};

}  // namespace tidewell
