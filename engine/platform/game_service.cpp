// The process-wide game service.
#include "engine/platform/game_service.h"

namespace tw {
namespace {
// Keeps one unowned pointer to the service; setting it hands back the previous one, so a caller
// can restore it.
GameService* current = nullptr;
}

GameService* CurrentGameService() { return current; }

GameService* SetCurrentGameService(GameService* service) {
  GameService* previous = current;
  current = service;
  return previous;
}

}  // namespace tw
