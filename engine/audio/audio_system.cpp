// Frame step of the audio facility.
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_output.h"

namespace tw {

void AudioSystem::Step(const FrameTime& time) { AudioOutput::Current().Advance(time.unscaledDeltaTime); }

}  // namespace tw
