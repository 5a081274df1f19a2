// The backdrop's tiles and scenery pieces.
#include "game/world/backdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/background.h"
#include "game/world/mid_layer_scenery.h"
#include "game/world/world_manager.h"

namespace tidewell {

namespace {
// Covers an endless climb with a fixed set of objects: Build creates three tiles and three pieces
// for each scenery template, and later calls only move them or switch them on and off. Build has
// to come first, because stacking and scrolling depend on its tile list and tile size.
// ShowCurrentWorld chooses whose pieces are in play by filling pieces_ from scenery_, and Scroll
// then recycles those pieces and the lowest tile as the view rises.
const std::vector<MidLayerScenery*> kNoScenery;
constexpr float TileZ = 100;
}  // namespace

void Backdrop::Build(const tw::Prefab& tileTemplate, tw::GameObject& tileLayer, tw::GameObject& sceneryLayer,
                     float viewWidth, float sceneryScale, const WorldManager* worlds) {
  // The tiles are laid out as squares: the vertical pitch is the scaled width.
  for (int k = 0; k < 3; ++k) {
    tw::GameObject* tile = tileTemplate.Instantiate(tw::Vec3{0, 0, TileZ}, 0, &tileLayer);
    if (Background* b = tile->GetComponent<Background>()) tiles_.push_back(b);
  }
  if (!tiles_.empty()) {
    const tw::WorldRect r = tiles_.front()->GetBounds();
    const float templateScale = tiles_.front()->transform().LossyScale().x;
    // Dividing the world width by the scale gives the width at scale 1. A tile 4 units wide at
    // scale 2 gives 2, so a view 5.625 wide needs scale 2.8125.
    const float w = templateScale != 0 ? r.Width() / templateScale : 0;
    if (w > 0 && viewWidth > 0) {
      tileScale_ = viewWidth / w;
      // Rounding the pitch down to a hundredth makes neighbours overlap slightly instead of
      // leaving a seam: 5.625 becomes 5.62.
      tileSize_ = std::floor(w * tileScale_ * 100.0f) / 100.0f;
    }
  }
  for (Background* b : tiles_) b->transform().SetLocalScale({tileScale_, tileScale_, 1});

  if (!worlds) return;
  for (const tw::Prefab* tmpl : worlds->GetAllSceneryType()) {
    // Worlds that share a template also share its three pieces, so a repeat is skipped.
    if (!tmpl || scenery_.count(tmpl)) continue;
    std::vector<MidLayerScenery*>& pieces = scenery_[tmpl];
    for (int k = 0; k < 3; ++k) {
      tw::GameObject* g = tmpl->Instantiate(tw::Vec3{0, 0, 0}, 0, &sceneryLayer);
      g->transform().SetLocalScale({sceneryScale, sceneryScale, 1});
      g->SetActive(false);
      if (MidLayerScenery* m = g->GetComponent<MidLayerScenery>()) pieces.push_back(m);
    }
  }
}

void Backdrop::StackTilesFrom(float bottomY) {
  for (size_t k = 0; k < tiles_.size(); ++k) {
    tiles_[k]->Reset();
    tiles_[k]->transform().SetPosition(tw::Vec3{0, bottomY + static_cast<float>(k) * tileSize_, TileZ});
  }
}

void Backdrop::StackTilesOnLayer() {
  for (size_t k = 0; k < tiles_.size(); ++k)
    tiles_[k]->transform().SetLocalPosition(tw::Vec3{0, static_cast<float>(k) * tileSize_, TileZ});
}

void Backdrop::ShowCurrentWorld(const WorldManager* worlds) {
  if (worlds) {
    const tw::Sprite* image = tw::Sprite::Find(worlds->GetCurrentBackground());
    for (Background* b : tiles_)
      if (tw::SpriteRenderer* r = b->Sprite()) r->SetSprite(image);
  }
  // The outgoing pieces are switched off before the list is replaced; afterwards Scroll no longer
  // reaches them and they would stay on.
  for (MidLayerScenery* m : pieces_) m->Deactivate();
  pieces_.clear();
  if (worlds) {
    auto it = scenery_.find(worlds->GetCurrentSceneryType());
    if (it != scenery_.end()) pieces_.assign(it->second.begin(), it->second.end());
  }
}

void Backdrop::HideScenery() {
  for (MidLayerScenery* m : pieces_)
    if (m->InUse()) m->Deactivate();
}

void Backdrop::Scroll(float bottom, float top, float sceneryHeight, int level, const WorldManager* worlds) {
  // The tile the camera has left below moves above the others.
  if (!tiles_.empty() && bottom > tiles_.front()->GetBounds().yMax) {
    // Keeps tiles_ ordered bottom first, which the test above relies on: A, B, C becomes B, C, A.
    // At most one tile moves per call.
    std::rotate(tiles_.begin(), tiles_.begin() + 1, tiles_.end());
    Background* moved = tiles_.back();
    const size_t below = tiles_.size() >= 2 ? tiles_.size() - 2 : 0;  // the former last tile
    const float topEdge = tiles_[below]->GetBounds().yMax;
    const tw::Vec3 p = moved->transform().Position();
    // Half a pitch above the top edge, because the position is the tile's centre.
    moved->transform().SetPosition(tw::Vec3{p.x, topEdge + tileSize_ * 0.5f, p.z});
  }

  // Starting from the bottom edge lets a view with no piece in use count as having room.
  float highest = bottom;
  for (MidLayerScenery* piece : pieces_) {
    if (!piece->InUse()) continue;
    const float y = piece->transform().Position().y;
    highest = std::max(highest, y);
    if (y + 0.6f * sceneryHeight < bottom) piece->Deactivate();
  }
  // With a height unit of 10 and the top at 20, a new piece is due once the highest is below 16,
  // and Activate is given 26. A piece standing there holds back the next until the top passes 30,
  // which then gets 36, so pieces end up about one height unit apart.
  if (level >= 0 && highest + 0.4f * sceneryHeight < top && worlds && worlds->LevelsToNextWorld(level) > 3)
    if (MidLayerScenery* piece = UnusedPiece()) piece->Activate(top + 0.6f * sceneryHeight);
}

void Backdrop::StartGameOverFade() {
  for (Background* b : tiles_) b->StartGameOverFade();
}

const std::vector<MidLayerScenery*>& Backdrop::SceneryOf(const tw::Prefab* sceneryTemplate) const {
  auto it = scenery_.find(sceneryTemplate);
  // The shared empty vector has static lifetime, so the returned reference stays valid.
  return it == scenery_.end() ? kNoScenery : it->second;
}

MidLayerScenery* Backdrop::UnusedPiece() const {
  for (MidLayerScenery* m : pieces_)
    if (!m->InUse()) return m;
  return nullptr;
}

}  // namespace tidewell
