// A user-interface picture: a sprite or a plain colour filling the element's rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_sprite.h"

namespace tw {

/// Named "Image" in templates (tw::Image is the CPU picture of the renderer). Without a sprite (or
/// with one the library lacks) it fills its rectangle with its colour.
class UiImage : public Graphic {
 public:
  /// Keep the sprite's width-to-height ratio, centred in the rectangle.
  bool preserveAspect = false;

  const std::string& Sprite() const { return sprite_; }
  /// Shows sprite `name` ("" for a plain colour); found again only when the name changes.
  void SetSprite(std::string_view name);
  /// Whether the sprite was found (false for a plain colour).
  bool HasSprite();

  void Populate(UiDrawContext& context) override;

  /// Fields: those of every graphic, "sprite" (name), "preserveAspect".
  void ReadFields(const Fields& fields) override;

 private:
  void Resolve();
  std::string sprite_;
  UiSprite resolved_;
  bool found_ = false;
  uint32_t resolvedSerial_ = 0;  // UiSpriteSerial when resolved; 0: not yet
};

}  // namespace tw
