// Template names of the world streaming, backdrop and camera components.
#include "game/world/register_world.h"

#include "engine/content/component_registry.h"
#include "game/progress/shortcut_hat.h"
#include "game/world/background.h"
#include "game/world/camera_controller.h"
#include "game/world/camera_culler.h"
#include "game/world/mid_layer_scenery.h"
#include "game/world/parallax_layer.h"
#include "game/world/top.h"
#include "game/world/world.h"

namespace tidewell {

// Ties the template names of the world object, its backdrop and the camera components to their
// classes.
void RegisterWorldComponents() {
  using tw::ComponentRegistry;
  ComponentRegistry::Register<World>("World");
  // World::OnCreate requires a Top on its child "BackTop".
  ComponentRegistry::Register<Top>("Top");
  ComponentRegistry::Register<Background>("Background");
  // Used in two ways: World requires one on "BackgroundLayer" and on "MidLayer", and Top gathers
  // those among its own children.
  ComponentRegistry::Register<ParallaxLayer>("ParallaxLayer");
  ComponentRegistry::Register<MidLayerScenery>("MidLayerScenery");
  ComponentRegistry::Register<CameraController>("CameraController");
  ComponentRegistry::Register<CameraCuller>("CameraCuller");
  // Its header lies under game/progress, but World requires it on the child "Shortcuts".
  ComponentRegistry::Register<ShortcutHat>("ShortcutHat");
}

}  // namespace tidewell
