// Template names of the input components.
#include "engine/input/input_components.h"

#include "engine/content/component_registry.h"
#include "engine/input/touch_handler.h"

namespace tw {

void RegisterInputComponents() { ComponentRegistry::Register<TouchReceiver>("TouchReceiver"); }

}  // namespace tw
