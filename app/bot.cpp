// The bot: a virtual finger that holds, drags and lifts like a person would.
#include "app/bot.h"

#include <algorithm>
#include <array>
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

// Plays the game through touch events alone. Think runs once per frame: it reports a run that has
// just ended, then presses, moves or lifts the finger for the next frame. During a run WantedAngle
// refreshes the sight lists, rates a fan of headings with Cost and returns the cheapest, which
// Think turns into a finger position relative to where the current move began. NewRun sets the
// skill values that the steering reads, and they hold until the next run. The draws come from one
// seeded generator, so an added or skipped draw changes every later one.
std::string RunReport::ToJson() const {
  char buf[400];
  std::snprintf(
      buf, sizeof buf,
      "{\"run\":%d,\"level\":%d,\"newGamePlus\":%d,\"points\":%d,\"essence\":%d,\"essenceCollected\":%d,"
      "\"eggs\":%d,\"perfects\":%d,\"standards\":%d,\"grazes\":%d,\"death\":\"%s\",\"frames\":%d}",
      run, level, newGamePlus, points, essence, essence, eggs, perfects, standards, grazes, death.c_str(),
      frames);
  return buf;
}

Bot::Bot() : Bot(Settings{}) {}

Bot::Bot(Settings settings) : settings_(settings), dice_(settings.seed) { NewRun(); }

// The shift leaves 24 bits, which a float holds exactly. The largest result is therefore 1 -
// 2^-24, and rounding cannot lift it to 1.
float Bot::Uniform01() { return static_cast<float>(dice_() >> 40) * 0x1p-24f; }

// Each call uses two draws and drops the sine half of the pair, so no spare value is carried
// between calls.
float Bot::Gaussian() {
  // Box-Muller in double; 1 - u keeps the logarithm's argument above 0.
  const double u = 1.0 - static_cast<double>(dice_() >> 11) * 0x1p-53;
  const double v = static_cast<double>(dice_() >> 11) * 0x1p-53;
  return static_cast<float>(std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * v));
}

void Bot::NewRun() {
  // Precise mode takes no draws here, and zero slips keep lapseLeft_ at 0, so hazards are looked
  // at on every step.
  if (settings_.precise) {
    runAimError_ = 0;
    runSight_ = 100;
    runReaction_ = 0;
    runBerth_ = 0.32f;
    runHoleMargin_ = 0.24f;
    runReadsMotion_ = true;
    runSlips_ = 0;
    return;
  }
  const float skill = Uniform01();
  // The worst value comes first even where it is the larger one: at skill 0.5 the default aim
  // error is 0.45 + (0.13 - 0.45) * 0.5 = 0.29.
  const auto between = [skill](float worst, float best) { return worst + (best - worst) * skill; };
  runAimError_ = between(settings_.maxAimError, settings_.minAimError);
  runSight_ = between(settings_.minSight, settings_.maxSight);
  runReaction_ = between(settings_.slowestReaction, settings_.fastestReaction);
  runBerth_ = between(0.1f, 0.26f);
  runHoleMargin_ = between(0.04f, 0.16f);
  // A beginner steers at where a hazard is, not where it will be.
  runReadsMotion_ = skill > 0.35f;
  runSlips_ = settings_.slipsPerSecond * between(1.0f, 0.5f);
  lapseLeft_ = 0;
}

// The first press after a lift is a Down and later ones are Moves. The height stays fixed, so only
// x carries steering, kept one pixel inside the screen.
void Bot::Press(tw::InputQueue& queue, float x) {
  x = std::clamp(x, 1.0f, settings_.screen.x - 1.0f);
  queue.Push(down_ ? tw::InputEventType::Move : tw::InputEventType::Down, 0, x, settings_.screen.y * 0.75f);
  down_ = true;
  fingerX_ = x;
}

void Bot::Lift(tw::InputQueue& queue) {
  // Think lifts on every frame of a game over; this check makes that a single Up event.
  if (!down_) return;
  queue.Push(tw::InputEventType::Up, 0, fingerX_, settings_.screen.y * 0.75f);
  down_ = false;
}

namespace {

// The next line's height at `x` (lines may be tilted), through its two hole points.
float LineYAt(const std::array<tw::Vec2, 2>& hole, float x) {
  // The line is extended beyond the hole: points (1, 10) and (3, 11) give 12 at x = 5. Two points
  // at nearly the same x would divide by about zero, so the first one's height stands in.
  const float dx = hole[1].x - hole[0].x;
  if (std::fabs(dx) < 1e-4f) return hole[0].y;
  return hole[0].y + (x - hole[0].x) * (hole[1].y - hole[0].y) / dx;
}

// A unit vector: 0 degrees gives (0, 1), straight up, and 90 gives (-1, 0), to the left.
tw::Vec2 Heading(float degrees) {
  const float r = degrees * tw::Deg2Rad;
  return {-tw::Sin(r), tw::Cos(r)};
}

}  // namespace

// Without a line ahead it steers for x = 0, four units up.
float Bot::HoleAngle(Game& game, const Line* next, tw::Vec2 p) {
  float targetX = 0;
  float targetY = p.y + 4;
  if (next) {
    auto hole = next->GetHolePoints();
    targetX = 0.5f * (hole[0].x + hole[1].x) + aimOffset_;
    targetY = 0.5f * (hole[0].y + hole[1].y) - settings_.aimAhead;
  }
  float dx = targetX - p.x;
  // The floor keeps the heading upwards when the target is level with the creature or below it.
  // One unit to the right then gives about -59 degrees.
  float dy = std::max(targetY - p.y, 0.6f);
  // 0 degrees is straight up, counter-clockwise positive: right of us is a negative angle.
  float angle = tw::Atan2(-dx, dy) * tw::Rad2Deg;
  // Keep off the walls.
  float margin = 0.6f;
  // Near the left wall the heading turns at least 25 degrees to the right, and near the right wall
  // as far to the left.
  if (p.x < game.minWorldX() + margin) angle = std::min(angle, -25.0f);
  if (p.x > game.maxWorldX() - margin) angle = std::max(angle, 25.0f);
  return std::clamp(angle, -70.0f, 70.0f);
}

// Swims a guessed path from p at a fixed heading and adds up what it meets. Danger runs into the
// hundreds while the steering terms stay in the tens, so a collision outweighs any detour.
float Bot::Cost(Game& game, float angle, tw::Vec2 p, float speed, const Line* next, float holeAngle) const {
  constexpr float Horizon = 1.1f, Step = 0.055f, Body = 0.22f;
  const float berth = runBerth_;
  const float holeMargin = runHoleMargin_;
  const tw::Vec2 dir = Heading(angle);
  const tw::Vec2 start = p;
  std::array<tw::Vec2, 2> hole{};
  if (next) hole = next->GetHolePoints();
  // Where it believes the hole to be.
  hole[0].x += aimOffset_;
  hole[1].x += aimOffset_;
  float danger = 0, cost = 0;
  bool crossed = !next;
  int taken = 0;
  // Twenty steps of 0.055 s make up the 1.1 s. The small slack keeps rounding in t from dropping
  // the last one.
  for (float t = Step; t <= Horizon + 1e-4f; t += Step) {
    const tw::Vec2 before = p;
    tw::Vec2 v = dir * speed;
    // Currents shift the path but not the heading, so a heading into the wind is rated by where it
    // really ends up.
    v.x += sight_.WindAt(p);
    v.y += sight_.DraftAt(p) * 0.5f;
    p = p + v * Step;
    // The weight falls from 2.045 at the first step to 1 at the last.
    const float soon = 1 + (Horizon - t);  // what comes sooner weighs more
    // Leaving the field ends the path, so the wall is charged once and nothing beyond it counts.
    if (p.x < game.minWorldX() + Body + 0.05f || p.x > game.maxWorldX() - Body - 0.05f) {
      danger += 800 * soon;
      break;
    }
    // Tested once per path, when the body's upper edge reaches the line. For a hole from 0 to 2
    // and a margin of 0.16 the free span is 0.38 to 1.62; crossing at 0.2 is 0.18 outside and
    // costs 672 times the weight.
    if (!crossed && p.y >= LineYAt(hole, p.x) - Body) {
      crossed = true;
      const float lo = std::min(hole[0].x, hole[1].x) + Body + holeMargin;
      const float hi = std::max(hole[0].x, hole[1].x) - Body - holeMargin;
      const float out = std::max(lo - p.x, p.x - hi);
      if (out > 0) danger += (600 + 400 * out) * soon;
    }
    // Walls and the line are judged above this, so a lapse or short sight hides only hazards,
    // zones and pickups.
    if (lapseLeft_ > 0 || tw::Vec2::Distance(p, start) > runSight_) continue;
    for (const SeenHazard& h : sight_.Hazards()) {
      // The hazard is moved on by the same t as the path, so both are compared at the same moment.
      const tw::Vec2 q = runReadsMotion_ ? h.position + h.velocity * t : h.position;
      const float d = tw::Vec2::Distance(p, q) - h.radius - Body;
      // Touching costs a flat 700; a near miss costs up to 300, fading to 0 at the berth. With a
      // berth of 0.2 a gap of 0.05 costs 225 before weighting. The charge repeats on each step
      // spent that close.
      if (d < berth) danger += (d < 0 ? 700.0f : 300.0f * (berth - d) / berth) * soon;
    }
    for (const SeenZone& z : sight_.Zones()) {
      switch (z.kind) {
        case SeenZone::Kind::Column:
        case SeenZone::Kind::LiveColumn: {
          const bool in = p.x > z.min.x - Body && p.x < z.max.x + Body && p.y > z.min.y && p.y < z.max.y;
          if (in) danger += (z.kind == SeenZone::Kind::LiveColumn ? 500.0f : 25.0f) * soon;
          break;
        }
        case SeenZone::Kind::Wake:
          if (tw::Vec2::Distance(p, z.centre) < z.radius + Body) danger += 12 * soon;
          break;
        case SeenZone::Kind::Pull: {
          const float d = tw::Vec2::Distance(p, z.centre);
          if (d < z.radius) danger += 15 * (1 - d / z.radius) * soon;
          break;
        }
      }
    }
    // Counted on the step that enters the 0.38 circle, so several steps inside it still make one
    // pickup.
    for (const tw::Vec2& e : sight_.Pickups())
      if (tw::Vec2::Distance(p, e) < 0.38f && tw::Vec2::Distance(before, e) >= 0.38f) ++taken;
  }
  cost += danger;
  // With no danger about, these two terms decide: 20 degrees off the hole costs 7, while a 5
  // degree change from the last heading costs 0.2 and damps wavering.
  cost += 0.35f * std::fabs(angle - holeAngle);
  cost += 0.04f * std::fabs(angle - lastAngle_);
  // Essence only where the way is clear.
  if (danger < 1) cost -= (settings_.precise ? 2.0f : 5.0f) * static_cast<float>(taken);
  return cost;
}

float Bot::WantedAngle(Game& game) {
  Squid* squid = game.GetSquid();
  World* world = game.GetWorld();
  tw::Vec2 p = squid->transform().Position().xy();
  // The lowest unbroken line above the creature.
  const Line* next = nullptr;
  float bestY = std::numeric_limits<float>::max();
  if (world) {
    for (const Line* line : world->Lines()) {
      if (!line->InUse() || line->Broken() || !line->gameObject().ActiveInHierarchy()) continue;
      auto hole = line->GetHolePoints();
      float y = 0.5f * (hole[0].y + hole[1].y);
      // The 0.1 of slack keeps a line as the target until the creature is clearly past its height.
      if (y > p.y - 0.1f && y < bestY) {
        bestY = y;
        next = line;
      }
    }
  }
  if (next && (next != aimedLine_ || std::fabs(bestY - aimedY_) > 0.5f)) {
    // A new line (lines are pooled, so the height tells them apart): decide where in its hole to
    // aim, as a person would.
    aimedLine_ = next;
    aimedY_ = bestY;
    // Later loops are faster, and the hand gets less steady with them.
    float loopFactor = 1.0f + 0.3f * static_cast<float>(game.NewGamePlus());
    // Drawn once per line, since a new draw each frame would make the aim jitter. In the second
    // loop a spread of 0.3 becomes 0.39.
    aimOffset_ = Gaussian() * runAimError_ * loopFactor;
  }
  const float holeAngle = HoleAngle(game, next, p);
  if (!world) return holeAngle;
  // Time advances by a fixed sixtieth per call, so reactions and lapses are right only with one
  // call per frame at 60 frames a second.
  sinceLook_ += 1.0f / 60.0f;
  lapseLeft_ = std::max(0.0f, lapseLeft_ - 1.0f / 60.0f);
  // The dice are rolled only outside a lapse and when the run can slip; the chance per second is
  // spread over 60 frames.
  if (lapseLeft_ <= 0 && runSlips_ > 0 && Uniform01() < runSlips_ / 60.0f) lapseLeft_ = settings_.lapse;
  // Between looks the last heading is held. sinceLook_ starts at 1000, so the very first call
  // looks at once.
  if (sinceLook_ < runReaction_) return lastAngle_;
  sinceLook_ = 0;
  const tw::Vec2 v = squid->Velocity().xy();
  // The base speed is the lower bound, so a creature that is slow for a moment still looks far
  // enough ahead.
  const float speed = std::max(squid->CurrentBaseSpeed(), std::sqrt(v.x * v.x + v.y * v.y));
  const float top = p.y + 12, bottom = p.y - 4;
  sight_.Look(*world, bottom, top);
  float best = holeAngle, bestCost = std::numeric_limits<float>::max();
  for (float a = -75; a <= 75.01f; a += 5) {
    const float c = Cost(game, a, p, speed, next, holeAngle);
    if (c < bestCost) {
      bestCost = c;
      best = a;
    }
  }
  // The exact hole heading seldom falls on the 5 degree grid, so it is rated as well, and it wins
  // a tie.
  const float c = Cost(game, holeAngle, p, speed, next, holeAngle);
  if (c <= bestCost) best = holeAngle;
  lastAngle_ = best;
  return best;
}

bool Bot::Think(Game& game, tw::InputQueue& queue, RunReport& report) {
  int state = static_cast<int>(game.state());
  bool ended = false;
  ++runFrames_;
  // Levels count 100 per loop: level 23 in the second loop is 123. At the surface only the
  // finished loops count.
  int levelNow = game.CurrentLevel() == WorldManager::SurfaceLevel
                     ? 100 * game.NewGamePlus()
                     : 100 * game.NewGamePlus() + game.CurrentLevel();
  if (game.state() == Game::State::Ingame) {
    bestLevel_ = std::max(bestLevel_, levelNow);
    bestNgp_ = std::max(bestNgp_, game.NewGamePlus());
  }

  // Fires on the one frame that goes from Ingame to GameOver. It must run before the reset below,
  // which clears runFrames_ and the best values the report is filled from.
  if (lastState_ == static_cast<int>(Game::State::Ingame) && game.state() == Game::State::GameOver) {
    const MissionCounter& mc = game.GetMissionCounter();
    const BreakStateCounter& total = mc.GetTotalBreakStateCounter();
    // Field by field, so that the cause's text keeps its room and a run's end allocates nothing.
    std::string death = std::move(report.death);
    report = {};
    report.death = std::move(death);
    report.run = ++runs_;
    report.level = bestLevel_;
    report.newGamePlus = bestNgp_;
    report.points = game.Points();
    report.essence = mc.TotalEssenceCollected();
    report.perfects = total.TotalPerfect();
    report.grazes = total.TotalGraze();
    report.standards = total.Total() - total.TotalPerfect() - total.TotalGraze();
    report.eggs = game.GetSquid() ? game.GetSquid()->EggsCollected() : 0;
    report.death = runFrames_ > settings_.maxFramesPerRun ? "timeout" : game.LastDeathCause();
    if (report.death == "enemy" && game.GetSquid())
      report.death += std::string(":") + game.GetSquid()->KilledBy();
    report.frames = runFrames_;
    ended = true;
  }
  if (game.state() == Game::State::GameOver && lastState_ != state) {
    NewRun();
    // Lines are pooled, so the next run may meet the same pointer at the same height; forgetting
    // it forces a new aim draw.
    aimedLine_ = nullptr;
    runFrames_ = 0;
    bestLevel_ = 0;
    bestNgp_ = 0;
  }
  // Set only after both comparisons above, which need the previous frame's state.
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
      // Set at the end of the previous call. The finger stays up until the game leaves Ingame,
      // which clears it.
      if (giveUp_) {
        Lift(queue);
        break;
      }
      // The move starts at the middle of the screen, which leaves equal room to steer either way.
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
      // Left is a positive angle, hence the minus: 30 degrees at 60 degrees per inch and 160 dpi
      // puts the finger 80 pixels left of the start.
      float x = moveStartX_ - rel / perInch * dpi;
      // Checked before Press, whose clamp would otherwise hold the finger at the edge and the
      // heading short of the wanted one.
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
