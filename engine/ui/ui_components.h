// Template names of the user-interface components.
#pragma once

namespace tw {

/// Registers "Canvas", "RectTransform", "Image", "Text", "RichText", "Button", "Toggle" and
/// "RectMask" with the component registry, so that templates can name them. Safe to call more
/// than once.
void RegisterUiComponents();

}  // namespace tw
