// The bot: a virtual finger that holds, drags and lifts like a person would.
#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/input/input_event.h"
#include "game/flow/game.h"
#include "game/player/line.h"
#include "game/player/squid.h"
#include "game/world/camera_controller.h"
#include "game/world/world.h"
#include "game/world/world_manager.h"

namespace tidewell::app {

std::string RunReport::ToJson() const {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "{\"run\":%d,\"level\":%d,\"newGamePlus\":%d,\"points\":%d,\"essence\":%d,\"perfects\":%d,"
                "\"standards\":%d,\"grazes\":%d,\"death\":\"%s\",\"frames\":%d}",
                run, level, newGamePlus, points, essence, perfects, standards, grazes, death.c_str(), frames);
  return buf;
}

Bot::Bot() : Bot(Settings{}) {}

Bot::Bot(Settings settings) : settings_(settings), dice_(settings.seed) {
  runAimError_ = std::uniform_real_distribution<float>(settings_.minAimError, settings_.maxAimError)(dice_);
}

void Bot::Press(tw::InputQueue& queue, float x) {
  x = std::clamp(x, 1.0f, settings_.screen.x - 1.0f);
  queue.Push(down_ ? tw::InputEventType::Move : tw::InputEventType::Down, 0, x, settings_.screen.y * 0.75f);
  down_ = true;
  fingerX_ = x;
}

void Bot::Lift(tw::InputQueue& queue) {
  if (!down_) return;
  queue.Push(tw::InputEventType::Up, 0, fingerX_, settings_.screen.y * 0.75f);
  down_ = false;
}

float Bot::WantedAngle(Game& game) {
  Squid* squid = game.GetSquid();
  World* world = game.GetWorld();
  tw::Vec3 p = squid->transform().Position();
  // The lowest unbroken line above the creature.
  const Line* next = nullptr;
  float bestY = std::numeric_limits<float>::max();
  if (world) {
    for (const Line* line : world->Lines()) {
      if (!line->InUse() || line->Broken() || !line->gameObject().ActiveInHierarchy()) continue;
      auto hole = line->GetHolePoints();
      float y = 0.5f * (hole[0].y + hole[1].y);
      if (y > p.y - 0.1f && y < bestY) {
        bestY = y;
        next = line;
      }
    }
  }
  float targetX = 0;
  float targetY = p.y + 4;
  if (next) {
    auto hole = next->GetHolePoints();
    // A new line (lines are pooled, so the height tells them apart): decide where in its hole to
    // aim, as a person would.
    if (next != aimedLine_ || std::fabs(bestY - aimedY_) > 0.5f) {
      aimedLine_ = next;
      aimedY_ = bestY;
      // Later loops are faster, and the hand gets less steady with them.
      float loopFactor = 1.0f + 0.3f * static_cast<float>(game.NewGamePlus());
      aimOffset_ = std::uniform_real_distribution<float>(-1, 1)(dice_) * runAimError_ * loopFactor;
    }
    float half = 0.5f * std::fabs(hole[1].x - hole[0].x);
    targetX = 0.5f * (hole[0].x + hole[1].x) + aimOffset_ * half;
    targetY = 0.5f * (hole[0].y + hole[1].y) - settings_.aimAhead;
  }
  float dx = targetX - p.x;
  float dy = std::max(targetY - p.y, 0.6f);
  // 0 degrees is straight up, counter-clockwise positive: right of us is a negative angle.
  float angle = std::atan2(-dx, dy) * tw::Rad2Deg;
  // Keep off the walls.
  float margin = 0.6f;
  if (p.x < game.minWorldX() + margin) angle = std::min(angle, -25.0f);
  if (p.x > game.maxWorldX() - margin) angle = std::max(angle, 25.0f);
  return std::clamp(angle, -70.0f, 70.0f);
}

bool Bot::Think(Game& game, tw::InputQueue& queue, RunReport& report) {
  int state = static_cast<int>(game.state());
  bool ended = false;
  ++runFrames_;
  int levelNow = game.CurrentLevel() == WorldManager::SurfaceLevel
                     ? 100 * game.NewGamePlus()
                     : 100 * game.NewGamePlus() + game.CurrentLevel();
  if (game.state() == Game::State::Ingame) {
    bestLevel_ = std::max(bestLevel_, levelNow);
    bestNgp_ = std::max(bestNgp_, game.NewGamePlus());
  }

  if (lastState_ == static_cast<int>(Game::State::Ingame) && game.state() == Game::State::GameOver) {
    const MissionCounter& mc = game.GetMissionCounter();
    const BreakStateCounter& total = mc.GetTotalBreakStateCounter();
    report = {};
    report.run = ++runs_;
    report.level = bestLevel_;
    report.newGamePlus = bestNgp_;
    report.points = game.Points();
    report.essence = mc.TotalEssenceCollected();
    report.perfects = total.TotalPerfect();
    report.grazes = total.TotalGraze();
    report.standards = total.Total() - total.TotalPerfect() - total.TotalGraze();
    report.death = runFrames_ > settings_.maxFramesPerRun ? "timeout" : game.LastDeathCause();
    report.frames = runFrames_;
    ended = true;
  }
  if (game.state() == Game::State::GameOver && lastState_ != state) {
    runAimError_ = std::uniform_real_distribution<float>(settings_.minAimError, settings_.maxAimError)(dice_);
    aimedLine_ = nullptr;
    runFrames_ = 0;
    bestLevel_ = 0;
    bestNgp_ = 0;
  }
  lastState_ = state;

  switch (game.state()) {
    case Game::State::GameOver:
      Lift(queue);
      moveStarting_ = true;
      break;
    case Game::State::PreGame:
      // Hold: a new player's hold starts the run after 0.3 s, a returning player's once close.
      Press(queue, settings_.screen.x * 0.5f);
      moveStarting_ = true;
      break;
    case Game::State::Ingame: {
      if (giveUp_) {
        Lift(queue);
        break;
      }
      if (!game.Touching() || moveStarting_) {
        // The next event starts a move: its position is the steering reference.
        float x = settings_.screen.x * 0.5f;
        Press(queue, x);
        moveStartX_ = x;
        moveStarting_ = false;
        break;
      }
      Squid* squid = game.GetSquid();
      float rel = tw::math::WrapAngle(WantedAngle(game) - squid->StartLookAngle());
      float dpi = game.Camera() ? game.Camera()->Dpi() : 160.0f;
      float perInch = std::max(game.DegreesPerInch(), 1.0f);
      float x = moveStartX_ - rel / perInch * dpi;
      if (x < 1 || x > settings_.screen.x - 1) {
        Lift(queue);  // out of room: lift and start a new move next frame
        moveStarting_ = true;
        break;
      }
      Press(queue, x);
      break;
    }
  }
  // A run that goes on too long: the player tires and stops steering, so the run ends normally.
  giveUp_ = runFrames_ > settings_.maxFramesPerRun && game.state() == Game::State::Ingame;
  return ended;
}

}  // namespace tidewell::app
