// A player that reads the field and acts only through a virtual finger on the input queue.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "app/bot_sight.h"
#include "engine/core/math.h"

namespace tw {
class InputQueue;
}

namespace tidewell {

class Game;
class Line;

namespace app {

/// What one finished run looked like.
struct RunReport {
  int run = 0;
  int level = 0;        ///< level reached, counted across loops (100 per loop)
  int newGamePlus = 0;  ///< surfaces reached
  int points = 0;
  int essence = 0;  ///< essence pickups collected (also given as "essenceCollected")
  int eggs = 0;     ///< eggs collected
  int perfects = 0, standards = 0, grazes = 0;
  std::string death;  ///< "line", "edge", "enemy:<kind>" ("enemy:EnemyBomb", "enemy:Jelly"), or "timeout"
  int frames = 0;
  std::string ToJson() const;
};

/// Steers towards the next line's hole around what kills, and takes essence on the way when that is
/// safe. Each frame it tries a fan of headings over a short look ahead against the hazards, zones,
/// currents and the next line in view, and holds the finger where the cheapest one points. Call
/// Think once per frame, after the frame ran: it pushes the finger's events for the next frame.
class Bot {
 public:
  struct Settings {
    tw::Vec2 screen{540, 960};  ///< pixels
    int maxFramesPerRun = 60 * 60 * 15;
    float aimAhead = 0.4f;  ///< aim this far below the hole's middle (world units)
    uint64_t seed = 1;      ///< the bot's own dice (never the game's generator)
    /// Aim error in world units (the spread of a normal draw per line, where it believes the hole
    /// to be); a run's steadiness is drawn between these, so that runs end at different depths like
    /// a person's would, and narrow holes cost more of them than wide ones.
    float minAimError = 0.13f, maxAimError = 0.45f;
    /// Chance per second that a run's attention slips for `lapse` seconds and it swims on without
    /// looking at the hazards; the least skilled run slips this often, the best half as often.
    float slipsPerSecond = 0.08f, lapse = 0.6f;
    /// Precise mode (the level sweep): no aim error, wider berths, sees everything in view at once.
    bool precise = false;
    /// A run's skill is drawn uniformly in 0..1: it sets how far ahead (world units) the eye reaches
    /// for hazards, the seconds between two looks at the field, the berth it gives them, whether it
    /// reads their motion, and how close to a hole's edge it dares to cross. Precise mode is skill 1
    /// with every look taken and the whole view seen.
    float minSight = 2.5f, maxSight = 6.5f;
    float slowestReaction = 0.3f, fastestReaction = 0.12f;
  };
  Bot();
  explicit Bot(Settings settings);

  /// Looks at the game and moves the finger. Returns true when a run ended in this frame and fills
  /// `report`.
  bool Think(Game& game, tw::InputQueue& queue, RunReport& report);
  int RunsFinished() const { return runs_; }

 private:
  void Press(tw::InputQueue& queue, float x);
  void Lift(tw::InputQueue& queue);
  float WantedAngle(Game& game);
  /// The hole's aim point as a heading, as the old bot steered.
  float HoleAngle(Game& game, const Line* next, tw::Vec2 p);
  /// Cost of swimming at `angle` degrees from `p` for the look-ahead.
  float Cost(Game& game, float angle, tw::Vec2 p, float speed, const Line* next, float holeAngle) const;
  void NewRun();

  Settings settings_;
  bool down_ = false;
  float fingerX_ = 0;
  float moveStartX_ = 0;
  bool moveStarting_ = true;
  int lastState_ = -1;
  int runFrames_ = 0;
  int bestLevel_ = 0;
  int bestNgp_ = 0;
  int runs_ = 0;
  std::mt19937_64 dice_;
  // Draws made from the engine's raw output only: the standard library's distributions differ
  // between implementations, and the browser build's bot must play the desktop's game.
  float Uniform01();  ///< [0, 1)
  float Gaussian();   ///< mean 0, deviation 1
  float runAimError_ = 0.5f;
  const void* aimedLine_ = nullptr;
  float aimOffset_ = 0;
  float aimedY_ = 0;
  bool giveUp_ = false;
  BotSight sight_;
  float runSight_ = 5;
  float runReaction_ = 0.1f;
  float runBerth_ = 0.2f;
  float runHoleMargin_ = 0.1f;
  bool runReadsMotion_ = true;
  float runSlips_ = 0;
  float lapseLeft_ = 0;
  float lastAngle_ = 0;
  float sinceLook_ = 1000;
};

}  // namespace app
}  // namespace tidewell
