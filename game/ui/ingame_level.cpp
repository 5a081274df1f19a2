// Level texts of a run, built in a stack buffer so that a break costs no heap work.
#include "game/ui/ingame_level.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/color_gradient.h"
#include "engine/ui/text.h"
#include "game/ui/ui_text_buffer.h"
#include "game/world/world_manager.h"

namespace tidewell {

void IngameLevel::ReadFields(const tw::Fields& fields) {
  ReadGradientPreset(fields, "world1Gradient", world1Gradient);
  ReadGradientPreset(fields, "world2Gradient", world2Gradient);
  ReadGradientPreset(fields, "world3Gradient", world3Gradient);
  ReadGradientPreset(fields, "world4Gradient", world4Gradient);
}

void IngameLevel::OnCreate() {
  text = gameObject().GetComponent<tw::RichText>();
  worldEmojis = {0, 7, 2, 3, 4, 5};
  worldGradients = {world1Gradient, world1Gradient, world2Gradient,
                    world3Gradient, world4Gradient, world1Gradient};
}

const tw::GradientPreset* IngameLevel::WorldGradient(int w) const {
  return w >= 0 && w < 6 ? worldGradients[static_cast<size_t>(w)] : nullptr;
}

int IngameLevel::WorldEmoji(int w) const { return w >= 1 && w < 6 ? worldEmojis[static_cast<size_t>(w)] : 0; }

void IngameLevel::Show(std::string_view s) {
  if (text) text->SetText(s);
}

void IngameLevel::SetLevel(int level, int newgameplus) {
  if (newgameplus <= 0 && level < 0) {
    Show("");
    return;
  }
  const WorldManager* worlds = WorldManager::Instance();
  if (!worlds) {
    // Without the numbering service there is no honest number to show.
    Show("");
    return;
  }
  TextBuffer s;
  int w = worlds->GetWorldNumber(level);
  if (newgameplus <= 0) {
    int first = worlds->GetFirstLevelNrInWorld(w);
    // World 1 starts at the tutorial level -2, the others at their first playable level.
    int n = level - first + (w == 1 ? -1 : 1);
    s.Add("<sprite=");
    s.Add(WorldEmoji(w));
    s.Add(">-");
    s.Add(n);
  } else {
    int b = worlds->GetLevelNumberWithNewGamePlus(level, newgameplus);
    s.Add("= ");
    bool firstSurface = level == WorldManager::SurfaceLevel && newgameplus == 1;
    if (!firstSurface) s.Add(b - 99);
  }
  Show(s.View());
  if (text && w >= 0 && w < 6) text->SetGradientPreset(worldGradients[static_cast<size_t>(w)]);
}

}  // namespace tidewell
