// What enters a game's fingerprint.
#include "app/fingerprint.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/transform.h"
#include "game/flow/game.h"
#include "game/player/squid.h"

namespace tidewell::app {

// Feeds a game into a running hash, once per frame and once more at the end. The order and type of
// the mixed values are part of the result, so swapping two of them or widening an int changes the
// fingerprint.
void GameFingerprint::Frame(const Game& game) {
  const Squid* squid = game.GetSquid();
  const tw::Vec3 at = squid->transform().Position();
  Mix(at.x);
  Mix(at.y);
  Mix(squid->Angle());
  Mix(game.Points());
  Mix(game.CurrentLevel());
  Mix(game.NewGamePlus());
  Mix(static_cast<int>(game.state()));
}

void GameFingerprint::Finish(int frames, int savedEssence, int savedBestLevel) {
  Mix(frames);
  Mix(savedEssence);
  Mix(savedBestLevel);
}

std::string Hex(uint64_t value) {
  // Room for "0x", sixteen digits and the closing zero, 19 in all.
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
  return text;
}

}  // namespace tidewell::app
