// One scale for every content sprite, read by the painters' threads while the main thread sets it.
#include "engine/render/sprite_scale.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tw {

namespace {

constexpr float ReferenceWidth = 1080, ReferenceHeight = 1920;
constexpr float Steps = 8;

std::atomic<float>& Scale() {
  static std::atomic<float> scale{1.0f};
  return scale;
}

uint32_t& Generation() {
  static uint32_t generation = 0;
  return generation;
}

// Pictures painted larger on a background painter, which the main thread uploads when next asked.
std::atomic<uint32_t>& Raised() {
  static std::atomic<uint32_t> raised{0};
  return raised;
}

}  // namespace

float SpritePaintScale() { return Scale().load(std::memory_order_relaxed); }

void SetSpritePaintScale(float scale) {
  if (!(scale > 0)) scale = 1;  // NaN too
  scale = std::clamp(scale, 1 / Steps, 1.0f);
  if (Scale().exchange(scale, std::memory_order_relaxed) != scale) NextSpritePaintGeneration();
}

float SpritePaintStep(float scale) {
  if (!(scale > 0)) return 1 / Steps;
  // A hair above a step stays on it: 540 / 1080 is exactly one half, but other sizes round.
  return std::clamp(std::ceil(scale * Steps - 1e-3f) / Steps, 1 / Steps, 1.0f);
}

uint32_t SpritePaintGeneration() { return Generation() + Raised().load(std::memory_order_acquire); }
void NextSpritePaintGeneration() { ++Generation(); }
void NoteSpriteRaised() { Raised().fetch_add(1, std::memory_order_release); }

float SpritePaintScaleFor(int width, int height) {
  return SpritePaintStep(std::max(width / ReferenceWidth, height / ReferenceHeight));
}

}  // namespace tw
