// One entry of a music stream's clip list.
#pragma once

namespace tw {
class AudioClip;
}

namespace orvel::audio {

class SoundStreamElement {
 public:
  explicit SoundStreamElement(const tw::AudioClip* clip) : clip_(clip) {}
  const tw::AudioClip* Clip() const { return clip_; }

 private:
  const tw::AudioClip* clip_;
};

}  // namespace orvel::audio
