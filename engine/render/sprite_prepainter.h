// Painting content sprites ahead of need, on worker threads, so that start-up waits only for the
// pictures of the first screen and no later frame waits for one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/sprite.h"

namespace tw {

/// The main thread hands over the content sprites a few at a time (Feed, within a time budget per
/// frame: reading a recipe is the main thread's work); the workers paint them, into the sprite
/// cache when there is one (then no pixels wait in memory) or else into the textures' pictures. A
/// picture drawn before its turn is painted by the main thread as before (or awaited, if a worker
/// has it). While it lives it is also the sprites' raiser: a picture drawn larger than it was
/// painted is painted again by the workers, ahead of the sprites still waiting for their turn.
class SpritePrepainter final : public SpriteRaiser {
 public:
  /// Every content sprite, to be painted by `workers` threads (at least one) at a low priority.
  explicit SpritePrepainter(int workers);
  /// Stops the workers after the picture each is painting; the rest stay to be painted on demand.
  ~SpritePrepainter() override;
  SpritePrepainter(const SpritePrepainter&) = delete;
  SpritePrepainter& operator=(const SpritePrepainter&) = delete;

  /// Reads recipes for about `seconds` and queues their pictures; false once all are queued.
  bool Feed(double seconds);
  /// Blocks until every sprite is painted or cached.
  void Finish();
  size_t Queued() const { return next_; }
  size_t Total() const { return names_.size(); }
  bool Raise(std::shared_ptr<const SpriteTexture> texture) override;

 private:
  void Work();

  std::vector<std::string> names_;
  size_t next_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  struct Job {
    std::shared_ptr<const SpriteTexture> texture;
    bool raise = false;
  };
  std::deque<Job> queue_;
  int busy_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tw
