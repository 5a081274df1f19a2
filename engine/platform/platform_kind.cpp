// The build's platform kind, fixed at compile time.
#include "engine/platform/platform_kind.h"

namespace tw {
namespace {

constexpr PlatformKind BuiltFor =
#if defined(__ANDROID__)
    PlatformKind::Android;
#elif defined(__EMSCRIPTEN__)
    PlatformKind::Web;
#else
    PlatformKind::Desktop;
#endif

PlatformKind current = BuiltFor;

}  // namespace

PlatformKind CurrentPlatform() { return current; }
void SetPlatformForTests(PlatformKind kind) { current = kind; }
void ResetPlatform() { current = BuiltFor; }

}  // namespace tw
