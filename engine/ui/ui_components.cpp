// Template names of the user-interface components.
#include "engine/ui/ui_components.h"

#include "engine/content/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace tw {

// Binds template names to C++ component types. The string is what content must match, so a class
// can be renamed here freely, while changing a string breaks the templates that use it.
void RegisterUiComponents() {
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  // Here the template name differs from the class name.
  ComponentRegistry::Register<UiImage>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<RichText>("RichText");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<RectMask>("RectMask");
}

}  // namespace tw
