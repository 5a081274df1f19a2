// Template names of the clock components.
#include "engine/clock/clock_components.h"

#include "engine/clock/timeline.h"
#include "engine/content/component_registry.h"

namespace tw {

void RegisterClockComponents() { ComponentRegistry::Register<Timeline>("Timeline"); }

}  // namespace tw
