// Level texts of a run, built in a stack buffer so that a break costs no heap work.
#include "game/ui/ingame_level.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/color_gradient.h"
#include "engine/ui/text.h"
#include "game/world/world_manager.h"

namespace tidewell {
namespace {

// Appends to a fixed buffer; the level texts are a few dozen characters at most.
struct TextBuffer {
  char data[48];
  size_t size = 0;
  void Add(std::string_view s) {
    size_t n = std::min(s.size(), sizeof(data) - size);
    s.copy(data + size, n);
    size += n;
  }
  void Add(int v) {
    auto [end, ec] = std::to_chars(data + size, data + sizeof(data), v);
    if (ec == std::errc()) size = static_cast<size_t>(end - data);
  }
  std::string_view View() const { return {data, size}; }
};

void ReadPreset(const tw::Fields& fields, std::string_view key, const tw::GradientPreset*& out) {
  if (!fields.Has(key)) return;
  std::string name;
  fields.Read(key, name);
  if (name.empty()) {
    out = nullptr;
    return;
  }
  out = tw::GradientPresets::Find(name);
  if (!out) fields.Fail(key, "no gradient preset '" + name + "' in content/UI/gradients.json");
}

}  // namespace

void IngameLevel::ReadFields(const tw::Fields& fields) {
  ReadPreset(fields, "world1Gradient", world1Gradient);
  ReadPreset(fields, "world2Gradient", world2Gradient);
  ReadPreset(fields, "world3Gradient", world3Gradient);
  ReadPreset(fields, "world4Gradient", world4Gradient);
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
