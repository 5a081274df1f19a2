// Sprite look-up for the user interface.
#include "engine/ui/ui_sprite.h"

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_scale.h"

namespace tw {
namespace {
// Finds sprites by name, through a replaceable function or else the sprite library, and adds quads
// to a draw list. Callers that keep a found sprite compare UiSpriteSerial to know when to search
// again.
UiSpriteLookup g_lookup = nullptr;
uint32_t g_lookupSerial = 0;

bool LibraryLookup(std::string_view name, UiSprite& out) {
  const Sprite* s = Sprite::Find(name);
  if (!s) return false;
  out.region = {s->Texture().Texture(), s->U0(), s->V0(), s->U1(), s->V1()};
  out.size = {static_cast<float>(s->Rect().w), static_cast<float>(s->Rect().h)};
  out.picture = &s->Texture();
  return true;
}
}  // namespace

void AddUiQuad(DrawList& list, const UiTextureRegion& r, const std::array<Vec2, 4>& corners,
               const std::array<Color, 4>& colors) {
  // The corners start at the lower left but v0 is the top edge, so both lower corners take v1.
  const Vec2 uv[4] = {{r.u0, r.v1}, {r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}};
  list.AddQuad(r.texture, BlendMode::Alpha, corners.data(), uv, colors.data());
}

bool FindUiSprite(std::string_view name, UiSprite& out) {
  return g_lookup ? g_lookup(name, out) : LibraryLookup(name, out);
}

void SetUiSpriteLookup(UiSpriteLookup lookup) {
  g_lookup = lookup;
  ++g_lookupSerial;
}

// With all counters at zero this gives 1, apart from the 0 that UiImage keeps for "not yet".
uint32_t UiSpriteSerial() {
  // A sprite painted again at another scale has a new texture.
  return 1 + Renderer::CurrentSerial() * 100003u + g_lookupSerial + SpritePaintGeneration() * 40503u;
}

}  // namespace tw
