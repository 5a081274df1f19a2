// A hash of a game as it was played, so that two games can be told equal or not in one number.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace tidewell {
class Game;
}

namespace tidewell::app {

/// FNV-1a over every frame's state (the creature's position and heading, points, level, loop and
/// run state) and, at the end, the frames run and the saved essence and best level. Floats enter
/// by their bits: another compiler or other flags may give another value for the same game.
class GameFingerprint {
 public:
  /// After every frame in which the game scene exists.
  void Frame(const Game& game);
  /// Once, after the last frame.
  void Finish(int frames, int savedEssence, int savedBestLevel);
  uint64_t Value() const { return hash_; }

  template <class T>
  void Mix(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
  }

 private:
  uint64_t hash_ = 1469598103934665603ull;
};

/// "0x" and sixteen hex digits.
std::string Hex(uint64_t value);

}  // namespace tidewell::app
