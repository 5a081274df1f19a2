// Parsing of the services' options; the words are those of the desktop implementations.
#include "app/service_flags.h"

namespace tidewell::app {

// Maps the words of the three service options to values in ServiceOptions. ParseOptions asks
// IsServiceFlag first and then calls ApplyServiceFlag, so a new option has to be added to both,
// and to the usage text.
bool IsServiceFlag(std::string_view flag) {
  return flag == "--ads" || flag == "--game-service" || flag == "--platform";
}

bool ApplyServiceFlag(std::string_view flag, std::string_view value, ServiceOptions& out,
                      std::string& error) {
  if (flag == "--ads") {
    // The output is written only when the word parses; otherwise control falls through to the
    // shared `return false` with the message set, and the earlier setting stays.
    if (auto outcome = tw::ParseAdOutcome(value)) {
      out.ads = *outcome;
      return true;
    }
    error = "--ads needs reward, skip, fail, closed-first or off";
  } else if (flag == "--game-service") {
    if (auto mode = tw::ParseGameServiceMode(value)) {
      out.gameService = *mode;
      return true;
    }
    error = "--game-service needs ok, fail or off";
  } else if (flag == "--platform") {
    if (auto platform = tw::ParseDevicePlatform(value)) {
      out.platform = *platform;
      return true;
    }
    error = "--platform needs android, ios or desktop";
  } else {
    // Reached only when a caller has not asked IsServiceFlag first.
    error = "unknown option " + std::string(flag);
  }
  return false;
}

const char* ServiceFlagsUsage() {
  return "  --ads MODE          rewarded videos: reward, skip, fail, closed-first or off\n"
         "                      (default: a 5 s video the player may skip)\n"
         "  --game-service M    the desktop game service: ok (default), fail or off\n"
         "  --platform P        desktop (default), android or ios: the phone-only parts\n";
}

}  // namespace tidewell::app
