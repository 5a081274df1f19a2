// Which kind of platform the game runs on, for the few screens that differ on phones.
#pragma once

namespace tw {

enum class PlatformKind { Desktop, Android, IOS, Web };

/// The platform the build is for; tests may pretend to be another.
PlatformKind CurrentPlatform();
/// Makes CurrentPlatform answer `kind` (tests); ResetPlatform undoes it.
void SetPlatformForTests(PlatformKind kind);
void ResetPlatform();
/// Android or iOS.
inline bool IsPhonePlatform() {
  PlatformKind k = CurrentPlatform();
  return k == PlatformKind::Android || k == PlatformKind::IOS;
}

}  // namespace tw
