// Build-time painter of the desktop icon: one sprite recipe file rasterised into a PNG.
// Usage: tidewell_paint_icon RECIPE.json OUT.png
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/content_error.h"
#include "engine/render/sprite_recipe.h"

// Turns one recipe into a PNG by reading, parsing, rasterising and writing in turn; a step that
// fails prints one line and returns 1, while a wrong argument count returns 2 before a file is
// opened.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tidewell_paint_icon RECIPE.json OUT.png\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tidewell_paint_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // Comments in the recipe are a parse error here, as parse is called without the flag that
    // skips them.
    nlohmann::json json = nlohmann::json::parse(text.str());
    tw::Image picture = tw::SpriteRecipe::FromJson(json, argv[1]).Rasterize();
    if (!picture.WritePng(argv[2])) {
      std::fprintf(stderr, "tidewell_paint_icon: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const nlohmann::json::exception& e) {
    // The JSON exception does not know which file it came from, so the path is added.
    std::fprintf(stderr, "tidewell_paint_icon: %s: %s\n", argv[1], e.what());
    return 1;
  } catch (const tw::ContentError& e) {
    std::fprintf(stderr, "tidewell_paint_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
