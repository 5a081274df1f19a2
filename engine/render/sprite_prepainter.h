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

namespace tw {

class SpriteTexture;

/// The main thread hands over the content sprites a few at a time (Feed, within a time budget per
/// frame: reading a recipe is the main thread's work); the workers paint them, into the sprite
/// cache when there is one (then no pixels wait in memory) or else into the textures' pictures. A
/// picture drawn before its turn is painted by the main thread as before (or awaited, if a worker
/// has it).
class SpritePrepainter {
 public:
  /// Every content sprite, to be painted by `workers` threads (at least one) at a low priority.
  explicit SpritePrepainter(int workers);
  /// Stops the workers after the picture each is painting; the rest stay to be painted on demand.
  ~SpritePrepainter();
  SpritePrepainter(const SpritePrepainter&) = delete;
  SpritePrepainter& operator=(const SpritePrepainter&) = delete;

  /// Reads recipes for about `seconds` and queues their pictures; false once all are queued.
  bool Feed(double seconds);
  /// Blocks until every sprite is painted or cached.
  void Finish();
  size_t Queued() const { return next_; }
  size_t Total() const { return names_.size(); }

 private:
  void Work();

  std::vector<std::string> names_;
  size_t next_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<const SpriteTexture>> queue_;
  int busy_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tw
