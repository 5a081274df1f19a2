// World streaming: lines and levels placed ahead of the camera, pooled and retired behind it.
//
// Shape of the shaft: above every line comes one level whose centre lies unitsFromLineToLevel plus
// its ActualHalfHeightPlayArea above the line, then the next line ActualHalfHeightPlayArea plus
// unitsFromLevelToLine above that centre. A line is marked used with the number of the level above
// it (the run's first line with the first level's), so that the line under the surface, marked 100,
// shows no light of its own.
#include "game/world/world.h"

#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/content/require_child.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/flow/game.h"
#include "game/player/line.h"
#include "game/progress/shortcut_hat.h"
#include "game/world/camera_controller.h"
#include "game/world/level.h"
#include "game/world/level_generator.h"
#include "game/world/level_sweep.h"
#include "game/world/parallax_layer.h"
#include "game/world/top.h"
#include "game/world/world_manager.h"

namespace tidewell {

namespace {

// Reads the run controller on the world's own object.
class GameRun final : public RunProgress {
 public:
  explicit GameRun(const Game* g) : game_(g) {}
  int CurrentLevel() const override { return game_ ? game_->CurrentLevel() : WorldManager::Tutoriallevel; }
  int NewGamePlus() const override { return game_ ? game_->NewGamePlus() : 0; }

 private:
  const Game* game_;
};

// Lines this far below the camera centre go back to the pool.
constexpr float LineReturnDistance = 14;
// A level is built while the last line is less than this far above the camera centre.
constexpr float BuildAhead = 100;
// Passed levels are retired once their top is this far below the view.
constexpr float LevelRetireMargin = 3;
// At the surface apex the remaining levels drop this far, out of every later view.
constexpr float ApexDrop = 500;

}  // namespace

void World::ReadFields(const tw::Fields& f) {
  f.Read("backgroundFab", backgroundFab);
  f.Read("lineType", lineType);
  f.Read("height", height);
  f.Read("camera", camera);
  f.Read("unitsFromTutorialToFirstLine", unitsFromTutorialToFirstLine);
  f.Read("unitsToLineCreation", unitsToLineCreation);
  f.Read("unitsToLevelCreation", unitsToLevelCreation);
  f.Read("unitsFromLineToLevel", unitsFromLineToLevel);
  f.Read("unitsFromLevelToLine", unitsFromLevelToLine);
  // The world cannot stream without these; a scene that leaves one out is broken.
  if (!backgroundFab) f.Fail("backgroundFab", "the world needs its backdrop tile template");
  if (!lineType) f.Fail("lineType", "the world needs its line template");
  if (!f.Has("camera")) f.Fail("camera", "the world needs the camera rig");
}

void World::OnCreate() {
  tw::GameObject& self = gameObject();
  backgroundTop = &tw::RequireChild<Top>(self, "BackTop");
  backgroundTop->gameObject().SetActive(true);
  backgroundLayer = &tw::RequireChild<ParallaxLayer>(self, "BackgroundLayer");
  midLayer = &tw::RequireChild<ParallaxLayer>(self, "MidLayer");
  shortcuts = &tw::RequireChild<ShortcutHat>(self, "Shortcuts");
  levelGenerator = &tw::RequireComponent<LevelGenerator>(*this);
  game = std::make_unique<GameRun>(self.GetComponent<Game>());  // tests run the world without one

  lines.reserve(InitialLines * 2);
  for (int i = 0; i < InitialLines; ++i) GetUnusedLine(true);
  instantiatedlevels.reserve(16);
  warmHolder = tw::GameObject::Create("WarmLevels", &self);
  warmHolder->SetActive(false);
  ingame = false;
}

void World::OnStart() {
  backgroundTop->Deactivate();

  const tw::Vec2 adjusted = camera->AspectAdjustedDesignSize();
  const tw::Vec2 design = camera->DesignSize();
  tw::Camera* cam = camera->camera();
  if (cam) {
    tw::Vec2 corners[4];
    cam->ViewCorners(corners);
    startCamMinY = corners[0].y;
  }

  const float sceneryScale = design.x > 0 ? adjusted.x / design.x : 1.0f;
  backdrop.Build(*backgroundFab, backgroundLayer->gameObject(), midLayer->gameObject(), adjusted.x,
                 sceneryScale, WorldManager::Instance());
  started = true;
  Reset();
}

int World::CurrentLevel() const {
  if (runOverride) return runOverride->CurrentLevel();
  return game ? game->CurrentLevel() : WorldManager::Tutoriallevel;
}

int World::NewGamePlus() const {
  if (runOverride) return runOverride->NewGamePlus();
  return game ? game->NewGamePlus() : 0;
}

float World::CameraCenterY() const {
  if (tw::Camera* cam = camera->camera()) return cam->transform().Position().y;
  return camera->transform().Position().y;
}

void World::CameraEdges(float& bottom, float& top) const {
  tw::Camera* cam = camera->camera();
  if (!cam) {
    bottom = top = CameraCenterY();
    return;
  }
  const tw::WorldRect r = cam->ViewRect();
  bottom = r.yMin;
  top = r.yMax;
}

void World::Reset() {
  NewWorldRefresh();
  ingame = false;
  backgroundTop->Deactivate();
  for (ParallaxLayer* layer : {backgroundLayer, midLayer}) {
    layer->transform().SetLocalPosition({0, 0, 0});
    layer->Reset();
  }
  ResetAllLines();
  backdrop.StackTilesFrom(startCamMinY);
  DestroyLevels();
  nextWorldY = NoNextWorldY;
  shortcuts->Hide();
}

void World::NewWorldRefresh() {
  backdrop.ShowCurrentWorld(WorldManager::Instance());
  for (Line* line : lines) line->UpdateColors();
}

void World::ResetAllLines() {
  for (Line* line : lines) line->Reset();
}

void World::DestroyLevels() {
  for (Level* level : instantiatedlevels) level->Retire();
  instantiatedlevels.clear();
}

Level* World::TakeLevel(const tw::Prefab& tmpl) {
  if (tw::GameObject* parked = levelPool.Take(tmpl, &gameObject())) {
    Level& level = tw::RequireComponent<Level>(*parked);
    parked->transform().SetLocalPosition(tw::Vec3{0, 0, 0});
    parked->transform().SetLocalAngle(0);
    // A copy built ahead is set up now, as a new copy would be when made.
    if (level.Created()) {
      ++work_.copiesReused;
      level.Recycle();
    } else {
      ++work_.copiesSetUp;
      parked->SetActive(true);
    }
    return &level;
  }
  ++work_.copiesBuilt;
  Level& level = tw::RequireComponent<Level>(*tmpl.Instantiate(tw::Vec3{0, 0, 0}, 0, &gameObject()));
  level.SetPool(&levelPool, &tmpl);
  levelPool.NoteMade(tmpl);
  level.PrepareSpawners();
  return &level;
}

void World::WarmLevels(int levelNr) {
  const LevelGenerator::Levels* entry = levelGenerator->Range(levelNr);
  // A level sweep plays one template everywhere: nothing to build ahead.
  if (!entry || (CurrentLevelSweep() && CurrentLevelSweep()->level)) return;
  bool& warmed = warmedLevels[static_cast<size_t>(levelNr)];
  if (warmed) return;
  warmed = true;
  for (const tw::Prefab* tmpl : entry->templates) {
    if (!tmpl) {
      warmed = false;  // asked again once it loads
      continue;
    }
    const auto wanted = static_cast<size_t>(levelGenerator->CopiesAtOnce(*tmpl, LevelsAliveAtOnce));
    while (levelPool.MadeCount(*tmpl) < wanted) {
      // Under the switched-off holder nothing is set up (and no random number drawn) until taken.
      ++work_.copiesBuilt;
      tw::GameObject* copy = tmpl->Instantiate(tw::Vec3{0, 0, 0}, 0, warmHolder);
      copy->SetActive(false);
      copy->SetParent(&gameObject(), false);
      Level& level = tw::RequireComponent<Level>(*copy);
      level.SetPool(&levelPool, tmpl);
      levelPool.NoteMade(*tmpl);
      level.PrepareSpawners();
      levelPool.Park(*tmpl, *copy);
    }
  }
}

void World::OnTutorialEnded(float squidY) {
  nextLevelNr = CurrentLevel() + 1;
  ingame = true;
  lastLineY = squidY + unitsFromTutorialToFirstLine;
  const bool firstLoop = NewGamePlus() == 0;
  if (firstLoop) shortcuts->Show(lastLineY);

  if (Line* line = GetUnusedLine(false)) {
    line->Reset();
    line->SetHoleX(0);
    // A narrower first hole when portals stand beside it, so that swimming past it is a choice.
    const bool withPortals = firstLoop && shortcuts->HasShortcuts();
    line->SetHoleScale(withPortals ? 1.3f : 2.0f);
    line->transform().SetPosition(tw::Vec3{0, lastLineY, 0});
    line->gameObject().SetActive(true);
    line->Use(nextLevelNr);
    line->UpdateColors();
  }
  BuildWorld(false);
}

void World::BuildWorld(bool justAfterShortcut) {
  const bool wanted = instantiatedlevels.empty() || lastLineY - CameraCenterY() < BuildAhead;
  if (wanted && levelGenerator->HasLevels(nextLevelNr)) {
    const tw::Prefab* tmpl = justAfterShortcut && instantiatedlevels.empty()
                                 ? levelGenerator->GetEmptyLevel()
                                 : levelGenerator->GetLevel(nextLevelNr);
    Level* level = tmpl ? TakeLevel(*tmpl) : nullptr;
    WarmLevels(nextLevelNr);
    if (level) {
      const float half = level->ActualHalfHeightPlayArea();
      const float centreY = lastLineY + half + unitsFromLineToLevel;
      level->transform().SetPosition(tw::Vec3{0, centreY, 0});
      instantiatedlevels.push_back(level);
      ++work_.levelsPlaced;
      level->gameObject().SetActive(false);
      level->SetLevelNr(nextLevelNr);

      if (Line* line = GetUnusedLine(false)) {
        line->SetHoleOffsetX(level->GetRandomLinePosition());
        line->SetHoleScale(level->GetRandomLineHoleScale());
        line->SetAngle(level->GetRandomLineAngle());
        lastLineY = centreY + half + unitsFromLevelToLine;
        const tw::Vec3 p = line->transform().Position();
        line->transform().SetPosition(tw::Vec3{p.x, lastLineY, p.z});
        line->Use(nextLevelNr + 1);
      }
      ActivateLinesAndLevels();
      ++nextLevelNr;
      if (WorldManager* wm = WorldManager::Instance(); wm && wm->IsFirstLevelInWorld(nextLevelNr))
        nextWorldY = lastLineY;
    }
  }
  if (nextLevelNr == WorldManager::SurfaceLevel && !backgroundTop->IsActive())
    backgroundTop->Activate(tw::Vec3{0, lastLineY, -1});
}

void World::ActivateLinesAndLevels() {
  const float c = CameraCenterY();
  const int ngp = NewGamePlus();
  for (size_t i = 0; i < instantiatedlevels.size(); ++i) {
    Level* level = instantiatedlevels[i];
    if (level->gameObject().ActiveSelf()) continue;
    float bottom = level->transform().Position().y - level->FullHalfHeightPlayArea();
    if (level->SpawnEarly()) bottom -= unitsFromLineToLevel + 4;
    if (bottom <= c + unitsToLevelCreation) {
      ++work_.levelsActivated;
      level->Activate(ngp);
    }
  }
  for (Line* line : lines) {
    if (!line->InUse()) continue;
    const float y = line->transform().Position().y;
    if (!line->gameObject().ActiveSelf() && y <= c + unitsToLineCreation) line->gameObject().SetActive(true);
    if (y < c - LineReturnDistance) line->Reset();
  }
}

Line* World::GetUnusedLine(bool forceInstantiate) {
  if (!forceInstantiate) {
    for (Line* line : lines)
      if (!line->InUse()) {
        line->Reset();
        return line;
      }
  }
  tw::GameObject* g = lineType->Instantiate(tw::Vec3{0, 0, 0}, 0, &gameObject());
  Line* line = &tw::RequireComponent<Line>(*g);
  line->UpdateColors();
  lines.push_back(line);
  line->Reset();
  return line;
}

void World::OnLateUpdate() {
  if (!started) return;
  const int level = CurrentLevel();
  if (level >= WorldManager::SurfaceLevel) return;
  float b = 0, t = 0;
  CameraEdges(b, t);

  backdrop.Scroll(b, t, height, level, WorldManager::Instance());

  for (size_t i = instantiatedlevels.size(); i-- > 0;) {
    Level* lv = instantiatedlevels[i];
    if (lv->transform().Position().y + lv->ActualHalfHeightPlayArea() + LevelRetireMargin < b) {
      lv->SetCanBeKilled(true);
      instantiatedlevels.erase(instantiatedlevels.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  // The surface left behind after re-entry goes once the next loop is under way; the one placed
  // above level 99 of this loop (the next level to build is the surface) stays.
  if (backgroundTop->IsActive() && level >= 1 && nextLevelNr != WorldManager::SurfaceLevel)
    backgroundTop->Deactivate();

  if (ingame) {
    ActivateLinesAndLevels();
    BuildWorld(false);
  }
}

void World::OnBreakThrough(bool newWorld) {
  if (newWorld) {
    NewWorldRefresh();
    nextWorldY = NoNextWorldY;
  }
  if (CurrentLevel() == WorldManager::SurfaceLevel) {
    backgroundTop->OnBreakThrough();
    nextWorldY = NoNextWorldY;
    ResetAllLines();
  }
}

void World::OnSurfaceLevelApex() {
  // The levels below the surface are never swum through again: drop them out of view and let
  // them remove themselves, so that none lingers where the next loop's shaft will be built.
  for (Level* level : instantiatedlevels) {
    level->transform().Translate(tw::Vec3{0, -ApexDrop, 0});
    level->SetCanBeKilled(true);
  }
  instantiatedlevels.clear();
}

void World::OnSurfaceLevelReenterBefore() {
  backgroundTop->OnSurfaceLevelReenterBefore();
  if (tw::Camera* cam = camera->camera())
    screenPoint = cam->WorldToScreenPoint(backgroundTop->transform().Position());
  backdrop.HideScenery();
}

void World::OnSurfaceLevelReenter(tw::Vec3 squidPosition) {
  tw::Transform& tt = backgroundTop->transform();
  tt.SetAngle(tt.Angle() + 180.0f);
  if (tw::Camera* cam = camera->camera()) tt.SetPosition(cam->ScreenToWorldPoint(screenPoint));
  nextLevelNr = CurrentLevel() + 1;
  for (ParallaxLayer* layer : {midLayer, backgroundLayer}) {
    const tw::Vec3 p = layer->transform().Position();
    layer->transform().SetPosition(tw::Vec3{-p.x, 0, p.z});
    layer->Reset();
  }
  backgroundTop->OnSurfaceLevelReenter(squidPosition);
  backdrop.StackTilesOnLayer();
  NewWorldRefresh();
}

void World::OnShortcutTaken(int destinationLevel) {
  for (size_t i = 1; i < lines.size(); ++i) lines[i]->Reset();
  DestroyLevels();
  nextWorldY = NoNextWorldY;
  if (!lines.empty()) lastLineY = lines.front()->transform().Position().y;
  nextLevelNr = destinationLevel;
  BuildWorld(true);
}

void World::OnGameOver() { backdrop.StartGameOverFade(); }

}  // namespace tidewell
