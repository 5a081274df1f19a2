// The command-line options of the platform services: --ads, --game-service, --platform.
#pragma once

#include <string>
#include <string_view>

#include "game/services/service_options.h"

namespace tidewell::app {

/// Whether `flag` is one of the services' options (each takes a value).
bool IsServiceFlag(std::string_view flag);
/// Applies `flag` with `value`; false with `error` set when the value is not one of its words.
bool ApplyServiceFlag(std::string_view flag, std::string_view value, ServiceOptions& out, std::string& error);
/// The usage lines of the services' options.
const char* ServiceFlagsUsage();

}  // namespace tidewell::app
