// A content folder of its own with an icon sheet and gradient presets, and a sprite look-up that
// knows a few sizes, for the text tests.
#pragma once

#include <string>
#include <string_view>

#include "engine/content/content.h"
#include "engine/ui/ui_sprite.h"
#include "tests/support/temp_dir.h"

namespace ui_test {

inline bool FakeSprites(std::string_view name, tw::UiSprite& out) {
  if (name == "wide")
    out.size = {64, 32};
  else if (name == "square" || name == "badge")
    out.size = {32, 32};
  else
    return false;
  out.region = {tw::TextureId{name == "wide" ? 7u : 8u}, 0, 0, 1, 1};
  return true;
}

class UiContent {
 public:
  UiContent() {
    saved_ = tw::Content::Root();
    dir_.Write("UI/icons.json",
               R"({ "sprites": ["square", "wide", "missing"], "glyphs": { "$": "badge" } })");
    dir_.Write("UI/gradients.json", R"({ "gradients": {
        "Sun": { "top": "#FFFF00", "bottom": "#FF0000" },
        "Sea": { "left": [0, 0, 1], "right": [0, 1, 1] },
        "Four": { "topLeft": "#FF0000", "topRight": "#00FF00", "bottomLeft": "#0000FF", "bottomRight": "#FFFFFF" } } })");
    Use();
    tw::SetUiSpriteLookup(&FakeSprites);
  }
  ~UiContent() {
    tw::SetUiSpriteLookup(nullptr);
    tw::Content::SetRoot(saved_);
    tw::Content::ClearCache();
  }
  UiContent(const UiContent&) = delete;
  UiContent& operator=(const UiContent&) = delete;

  /// Rewrites one file (and forgets what was loaded).
  void Write(const std::string& relative, const std::string& text) {
    dir_.Write(relative, text);
    Use();
  }

 private:
  void Use() {
    tw::Content::SetRoot(dir_.Path().string());
    tw::Content::ClearCache();
  }
  tidewell::testing::TempDir dir_;
  std::string saved_;
};

}  // namespace ui_test
