// The queue is fed on the main thread and drained by the workers; a picture is claimed by exactly
// one painter (SpriteTexture::PaintAhead), so the main thread never paints one twice.
#include "engine/render/sprite_prepainter.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

#include "engine/content/content.h"
#include "engine/render/sprite.h"

namespace tw {

SpritePrepainter::SpritePrepainter(int workers) {
  for (const std::string& path : Content::List("Sprites")) names_.push_back(path.substr(path.find('/') + 1));
  const int n = std::max(1, workers);
  for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
  SpriteTexture::SetRaiser(this);
}

SpritePrepainter::~SpritePrepainter() {
  SpriteTexture::SetRaiser(nullptr);
  std::deque<Job> left;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    left.swap(queue_);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  // Raises never started: the textures keep what they have, and may ask again.
  for (const Job& job : left)
    if (job.raise) job.texture->ForgetRaise();
}

bool SpritePrepainter::Raise(std::shared_ptr<const SpriteTexture> texture) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return false;
    // Drawn now, so before the sprites that are not drawn yet.
    queue_.push_front(Job{std::move(texture), true});
  }
  wake_.notify_one();
  return true;
}

bool SpritePrepainter::Feed(double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (next_ < names_.size()) {
    // A malformed recipe fails where the sprite is drawn, with its file named, not here.
    const Sprite* sprite = nullptr;
    try {
      sprite = Sprite::Find(names_[next_]);
    } catch (const std::exception&) {
    }
    ++next_;
    if (sprite && !sprite->Texture().Painted()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job{sprite->SharedTexture(), false});
      }
      wake_.notify_one();
    }
    if (Clock::now() >= until) break;
  }
  return next_ < names_.size();
}

void SpritePrepainter::Finish() {
  while (Feed(1.0)) {
  }
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void SpritePrepainter::Work() {
  // Frames and sound come first.
  setpriority(PRIO_PROCESS, 0, 10);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    if (job.raise)
      job.texture->RaiseAhead();
    else
      job.texture->WarmAhead();
    job.texture.reset();
    lock.lock();
    --busy_;
    if (queue_.empty() && busy_ == 0) idle_.notify_all();
  }
}

}  // namespace tw
