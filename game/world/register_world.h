// Makes the world streaming, backdrop and camera components known to templates by class name.
#pragma once

namespace tidewell {

/// Registers World, Top, Background, ParallaxLayer, MidLayerScenery, CameraController,
/// CameraCuller and ShortcutHat; safe to call more than once.
void RegisterWorldComponents();

}  // namespace tidewell
