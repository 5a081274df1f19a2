// How large content sprites are painted. Their recipes are drawn for a 1080x1920 screen (the
// interface's reference size, and the world camera's view on it); a smaller window shows most of
// them smaller, so it paints them smaller. A sprite drawn larger than that asks for more
// (SpriteTexture::Show), up to its recipe's own size.
#pragma once

#include <cstdint>

namespace tw {

/// The fraction of their recipes' size at which content sprites are painted now (1 until set).
/// Safe from any thread.
float SpritePaintScale();
/// Sets it (clamped to 1/8..1); a content sprite painted at another scale is painted again the
/// next time it is drawn.
void SetSpritePaintScale(float scale);
/// The smallest step of painting scales at or above `scale` (at most 1).
float SpritePaintStep(float scale);
/// Changes whenever a content sprite's texture may be made anew at another scale, so that whoever
/// keeps texture ids (the interface) looks them up again. Main thread only.
uint32_t SpritePaintGeneration();
void NextSpritePaintGeneration();
/// A background painter painted a picture larger: the generation changes too. Safe from any thread.
void NoteSpriteRaised();
/// The scale for a screen of width x height pixels: the larger of its sides' fractions of
/// 1080x1920, rounded up to an eighth (so that resizing a window seldom repaints), at most 1.
float SpritePaintScaleFor(int width, int height);

}  // namespace tw
