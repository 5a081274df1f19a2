// Fuzz target: a time server's reply, as the network clock reads it.
#include <cstddef>
#include <span>

#include "fuzz/fuzz_target.h"
#include "game/services/network_time_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const std::byte> reply(reinterpret_cast<const std::byte*>(data), size);
  if (std::optional<tw::DateTime> time = tidewell::ReadSntpAnswer(reply)) (void)time->Microseconds();
  return 0;
}
