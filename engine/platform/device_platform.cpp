// The process-wide platform kind.
#include "engine/platform/device_platform.h"

namespace tw {
namespace {
// Holds one process-wide platform value that starts as Desktop and is read and replaced without a
// lock, and matches exact lower-case names to platforms, so "Android" with a capital letter gives
// nullopt.
DevicePlatform current = DevicePlatform::Desktop;
}

DevicePlatform CurrentDevicePlatform() { return current; }
void SetCurrentDevicePlatform(DevicePlatform platform) { current = platform; }
bool IsPhonePlatform(DevicePlatform platform) {
  return platform == DevicePlatform::Android || platform == DevicePlatform::Ios;
}

std::optional<DevicePlatform> ParseDevicePlatform(std::string_view text) {
  if (text == "desktop") return DevicePlatform::Desktop;
  if (text == "android") return DevicePlatform::Android;
  if (text == "ios") return DevicePlatform::Ios;
  return std::nullopt;
}

}  // namespace tw
