// Gapless sequencing of a stream's clips on the audio clock.
#include "game/audio/sound_stream.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/clip_library.h"
#include "engine/core/game_object.h"

namespace orvel::audio {

// Plays a list of clips back to back on two sources: Play starts clip 0 on source 0, and OnUpdate
// passes each later clip to the other source before the current one ends. clipIdx, sourceIdx and
// lastClipStarted describe the clip handed over last, which may be scheduled and not yet audible.
// Play, Stop and SetVolume create missing sources first, so they also work before OnCreate.
void SoundStream::OnCreate() { Sources(); }

void SoundStream::Sources() {
  for (auto& s : sources) {
    if (s) continue;
    s = std::make_unique<tw::AudioSource>();
    s->SetLoop(true);
    s->SetLabel(gameObject().Name());
  }
}

void SoundStream::AddAudioClips(std::initializer_list<const tw::AudioClip*> clips) {
  for (const tw::AudioClip* clip : clips)
    if (clip) elements.emplace_back(clip);
}

void SoundStream::Play() {
  Sources();
  isPlaying = true;
  PlayClip(0, 0, 0);
}

void SoundStream::Stop() {
  Sources();
  for (auto& s : sources) s->Stop();
  isPlaying = false;
}

void SoundStream::SetVolume(float volume) {
  Sources();
  for (auto& s : sources) s->SetVolume(volume);
}

float SoundStream::GetVolume() const { return sources[0] ? sources[0]->Volume() : 1.0f; }

void SoundStream::PlayClip(int clip, int source, double startTime) {
  clipIdx = clip;
  sourceIdx = source;
  if (clip < 0 || clip >= ClipCount()) return;
  const tw::AudioClip* c = elements[static_cast<size_t>(clip)].Clip();
  tw::ClipLibrary::Prepare(*c);
  // The clip after this one is rendered while this one plays.
  if (clip + 1 < ClipCount()) tw::ClipLibrary::Prepare(*elements[static_cast<size_t>(clip) + 1].Clip());
  tw::AudioSource& s = *sources[static_cast<size_t>(source)];
  s.SetClip(c);
  s.SetLoop(clip == ClipCount() - 1);
  if (startTime <= 0) {
    s.Play();
    lastClipStarted = tw::AudioOutput::Current().Time();
  } else {
    s.PlayScheduled(startTime);
    lastClipStarted = startTime;
  }
}

void SoundStream::OnUpdate() {
  if (!isPlaying || clipIdx + 1 >= ClipCount()) return;
  const tw::AudioClip* current = elements[static_cast<size_t>(clipIdx)].Clip();
  const tw::AudioSource& s = *sources[static_cast<size_t>(sourceIdx)];
  // The start is computed from the previous start, not from the present time, so a late frame adds
  // no gap: a 60 s clip started at 10 s puts the next one at 70 s, whenever in the last half
  // second this runs.
  if (current->Length() - s.Time() < ScheduleAhead)
    PlayClip(clipIdx + 1, (sourceIdx + 1) % 2, lastClipStarted + current->Length());
}

}  // namespace orvel::audio
