// Which kind of device the game believes it runs on: the phone-only parts (sign-in toggle,
// achievements screen, store links) follow it, so they can be tried on a desktop.
#pragma once

#include <optional>
#include <string_view>

namespace tw {

enum class DevicePlatform {
  Desktop,
  Android,
  Ios,
};

/// The platform in force; Desktop until set. Main thread only.
DevicePlatform CurrentDevicePlatform();
void SetCurrentDevicePlatform(DevicePlatform platform);
/// True on Android and iOS.
bool IsPhonePlatform(DevicePlatform platform);

/// "desktop", "android", "ios"; none for anything else.
std::optional<DevicePlatform> ParseDevicePlatform(std::string_view text);

}  // namespace tw
