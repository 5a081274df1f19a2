// Sprites as the user interface draws them: a texture region and its size, found by name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace tw {

/// A texture region: the texture and its uv rectangle, (u0, v0) top-left to (u1, v1) bottom-right.
struct UiTextureRegion {
  TextureId texture{};
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// Adds a quad to `list`: corners lower-left, upper-left, upper-right, lower-right of the element (as
/// RectTransform gives them) in screen pixels, one colour each.
void AddUiQuad(DrawList& list, const UiTextureRegion& region, const std::array<Vec2, 4>& corners,
               const std::array<Color, 4>& colors);

class SpriteTexture;

struct UiSprite {
  UiTextureRegion region;
  Vec2 size{0, 0};                         ///< pixels of the source picture
  const SpriteTexture* picture = nullptr;  ///< told how large it is drawn, when it is a library sprite
};

/// Finds sprite `name` in the sprite library; false when there is none.
bool FindUiSprite(std::string_view name, UiSprite& out);

/// Replaces how sprites are found (tests; nullptr restores the sprite library).
using UiSpriteLookup = bool (*)(std::string_view name, UiSprite& out);
void SetUiSpriteLookup(UiSpriteLookup lookup);

/// Changes whenever sprites may have to be found again (another renderer, another lookup).
uint32_t UiSpriteSerial();

}  // namespace tw
