// xoshiro256** behind the shared generator: fast, small state, good enough for play.
#include "engine/core/random.h"

#include <random>

namespace tw {
namespace {

struct State {
  uint64_t s[4];
  State() { Reseed(std::random_device{}() ^ (uint64_t{std::random_device{}()} << 32)); }
  void Reseed(uint64_t seed) {
    for (auto& w : s) {  // splitmix64 spreads one seed over the state
      // The four inputs differ and the mix below is one-to-one, so at most one word of the state
      // comes out zero whatever the seed; a state of all zeros would yield zeros for ever.
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      w = z ^ (z >> 31);
    }
  }
};

State& Gen() {
  static State state;
  return state;
}

// k must stay within 1 to 63: with 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

uint64_t Random::NextBits() {
  uint64_t* s = Gen().s;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first, since the full int range spans 4294967295 and would overflow an int. With min
  // -2 and maxExclusive 3 the span is 5 and results run from -2 to 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

void Random::Seed(uint64_t seed) { Gen().Reseed(seed); }

void Random::Randomize() { Gen().Reseed(std::random_device{}() ^ (uint64_t{std::random_device{}()} << 32)); }

}  // namespace tw
