// Frame step of the audio facility.
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_output.h"
#include "engine/audio/clip_library.h"

namespace tw {

void AudioSystem::Step(const FrameTime& time) {
  AudioOutput::Current().Advance(time.unscaledDeltaTime);
  ClipLibrary::Collect();
}

}  // namespace tw
