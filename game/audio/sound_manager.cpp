// Music choice per break, the hand-over between music and ambience, the effect registry, and
// the sound's switch and pause.
#include "game/audio/sound_manager.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_stream.h"
#include "game/progress/save_game_manager.h"
#include "game/util/manual_pause.h"
#include "game/world/world_manager.h"

namespace tidewell {

using orvel::audio::SoundEffect;
using orvel::audio::SoundStream;

namespace {

// Gives each world, the surface, the re-entry and the ambience its own stream on a child object,
// and moves currentStream among them as the run reports breaks, re-entry and game over. A world
// change stops the old stream, starts the new one and updates which clips stay rendered; after
// that, the distance updates crossfade music and ambience by stream volume alone. ReadFields has
// to come before OnServiceCreate, because the streams receive the clip pointers as they are made.
// All fades share fadeTween, so a new fade ends the one under way. Mute and pause act on the
// listener volume instead and leave the streams' volumes untouched.
constexpr float AmbienceFadeSeconds = 3.0f;
constexpr float GameOverFadeSeconds = 0.5f;
constexpr int AfterGameOver = -45;  // no world: the next run's first break always chooses music

int WorldOf(int level) {
  if (WorldManager* wm = WorldManager::Instance()) return wm->GetWorldNumber(level);
  // Without a WorldManager, twenty levels make a world: level 19 gives 19 / 20 + 1 = 1, level 20
  // gives 2 and level 99 gives 5. Negative levels and those from 100 up count as world 1.
  return level < 0 || level >= 100 ? 1 : level / 20 + 1;
}

}  // namespace

void SoundManager::ReadFields(const tw::Fields& f) {
  auto clip = [&f](const char* key, const tw::AudioClip*& out) {
    std::string name;
    f.Read(key, name);
    // An empty name leaves the pointer at its null default, which the streams and the prepare and
    // release loops skip.
    if (!name.empty()) out = &tw::ClipLibrary::Get(name);
  };
  clip("musicBreakWorld1", musicBreakWorld1);
  clip("musicWorld1", musicWorld1);
  clip("musicBreakWorld2", musicBreakWorld2);
  clip("musicWorld2", musicWorld2);
  clip("musicWorld3", musicWorld3);
  clip("musicWorld4", musicWorld4);
  clip("musicWorld5", musicWorld5);
  clip("musicSurface", musicSurface);
  clip("musicBreakSurface", musicBreakSurface);
  clip("musicBreakSurfaceReenter", musicBreakSurfaceReenter);
  clip("ambience", ambience);
}

SoundStream* SoundManager::MakeStream(const char* name, std::initializer_list<const tw::AudioClip*> clips) {
  // The child's name doubles as the key that Stream() compares, so the names given here must match
  // the ones callers ask for.
  tw::GameObject* child = tw::GameObject::Create(name, &gameObject());
  SoundStream* stream = child->AddComponent<SoundStream>();
  stream->AddAudioClips(clips);
  return stream;
}

void SoundManager::OnServiceCreate() {
  world1Stream = MakeStream("World1", {musicBreakWorld1, musicWorld1});
  world2Stream = MakeStream("World2", {musicBreakWorld2, musicWorld2});
  world3Stream = MakeStream("World3", {musicWorld3});
  world4Stream = MakeStream("World4", {musicWorld4});
  world5Stream = MakeStream("World5", {musicWorld5});
  surfaceStream = MakeStream("Surface", {musicBreakSurface, musicSurface});
  surfaceReenterStream = MakeStream("SurfaceReenter", {musicBreakSurfaceReenter, musicSurface});
  ambienceStream = MakeStream("Ambience", {ambience});
  // What the first minute needs is rendered first: the ambience, then world 1.
  for (const tw::AudioClip* c : {ambience, musicBreakWorld1, musicWorld1})
    if (c) tw::ClipLibrary::Prepare(*c);
}

void SoundManager::OnServiceDestroy() {
  // The completion callback captures this, so the tween must not outlive the service.
  fadeTween.Kill();
  if (auto* pause = orvel::utility::ManualPause::Instance()) pause->RemoveHandler(this);
}

void SoundManager::OnStart() {
  if (auto* pause = orvel::utility::ManualPause::Instance())
    pause->AddHandler(this, [this](bool p, std::string_view reason) { OnManualPause(p, reason); });
  LoadOnce();
}

void SoundManager::LoadOnce() {
  if (loaded) return;
  SaveGameManager* save = SaveGameManager::Instance();
  // loaded stays false while there is no save service, so that a later call can still read the
  // flag.
  if (!save) return;
  loaded = true;
  if (save->LoadOrDefault(std::string(SaveGameManager::MuteTag), false)) Mute();
}

void SoundManager::Mute() {
  muted = true;
  tw::AudioListener::SetVolume(0);
}

void SoundManager::UnMute() {
  muted = false;
  tw::AudioListener::SetVolume(1);
}

void SoundManager::OnManualPause(bool pause, std::string_view) {
  if (pause) {
    // Only the listener changes, not muted, so the end of a pause can tell a paused game from one
    // the player has silenced.
    tw::AudioListener::SetVolume(0);
  } else if (!muted) {
    tw::AudioListener::SetVolume(1);
  }
}

void SoundManager::AddSoundEffect(std::string_view name, SoundEffect* sfx) {
  if (!sfx) return;
  auto it = sfxs.find(name);
  if (it != sfxs.end() && it->second) return;
  if (it != sfxs.end()) {
    it->second = sfx;  // the first one is gone (its scene was unloaded)
  } else {
    sfxs.emplace(std::string(name), sfx);
  }
}

SoundEffect* SoundManager::FindSoundEffect(std::string_view name) const {
  auto it = sfxs.find(name);
  return it == sfxs.end() ? nullptr : it->second.Get();
}

SoundEffect* SoundManager::PlaySoundEffect(std::string_view name) {
  SoundEffect* sfx = FindSoundEffect(name);
  if (sfx) sfx->Play();
  return sfx;
}

void SoundManager::StopSoundEffect(std::string_view name) {
  if (SoundEffect* sfx = FindSoundEffect(name)) sfx->Stop();
}

SoundStream* SoundManager::Stream(std::string_view name) const {
  for (SoundStream* s : {world1Stream, world2Stream, world3Stream, world4Stream, world5Stream, surfaceStream,
                         surfaceReenterStream, ambienceStream})
    if (s && s->gameObject().Name() == name) return s;
  return nullptr;
}

void SoundManager::PlayAmbience() {
  if (ambienceStream) ambienceStream->Play();
}

void SoundManager::FadeOut(SoundStream* stream, float seconds, bool clearCurrent) {
  // A fade that ran on would keep writing its own stream's volume, and the handle to it would be
  // lost once fadeTween is reassigned.
  fadeTween.Kill();
  fadeTween = tw::Tween::To([stream] { return stream->GetVolume(); },
                            [stream](float v) { stream->SetVolume(v); }, 0.0f, seconds)
                  .SetEase(tw::EaseType::Linear)
                  .SetLink(&gameObject())
                  .OnComplete([this, stream, clearCurrent] {
                    stream->Stop();
                    // Another stream may have become the music during the fade; the comparison
                    // keeps that one current.
                    if (clearCurrent && currentStream == stream) currentStream = nullptr;
                  });
}

void SoundManager::OnBreakThrough(int nextLevel, int newgameplus, int breakState) {
  const int w = WorldOf(nextLevel);
  // Music changes only with the world; a break inside the same world goes straight to the break
  // sound. currentWorld is 0 at first and AfterGameOver after a run, so the first break into
  // worlds 1 to 5 gets through here.
  if (w != currentWorld) {
    if (currentStream) currentStream->Stop();
    if (nextLevel == 0 && newgameplus == 0) {
      FadeOut(ambienceStream, AmbienceFadeSeconds, false);
    } else {
      ambienceStream->Stop();
    }
    // A world number outside 1 to 5 keeps the ambience as the current stream, and it is started
    // again below.
    SoundStream* next = ambienceStream;
    switch (w) {
      // Game raises the loop count before it reports level 100, so with the fallback numbering the
      // surface arrives as world 1 with newgameplus 1. Re-entry leaves currentWorld alone, so the
      // next loop's first breaks in world 1 do not replace the re-entry music.
      case 1: next = newgameplus > 0 ? surfaceStream : world1Stream; break;
      case 2: next = world2Stream; break;
      case 3: next = world3Stream; break;
      case 4: next = world4Stream; break;
      case 5: next = world5Stream; break;
      default: break;
    }
    currentStream = next;
    // The stream may still be at volume 0 from a game-over fade or from the approach to a world's
    // end.
    currentStream->SetVolume(1);
    currentStream->Play();
    if (newgameplus > 0 && w == 1) {
      surfaceReenterStream->SetVolume(0);
      surfaceReenterStream->Play();
    }
    currentWorld = w;
    // The next world's music is rendered in the background while this one plays.
    for (const tw::AudioClip* c : MusicAhead(w))
      if (c) tw::ClipLibrary::Prepare(*c);
    ReleaseMusicAwayFrom(w, newgameplus);
  }
  switch (breakState) {
    case 0: PlaySoundEffect("break_perfect"); break;
    case 1: PlaySoundEffect("break_standard"); break;
    default: PlaySoundEffect("break_graze"); break;
  }
}

// Entries without a clip are nullptr, since the array holds four and no world fills them all;
// callers have to skip them.
SoundManager::MusicSet SoundManager::MusicOf(int w, int newgameplus) const {
  switch (w) {
    case 1:
      if (newgameplus > 0) return {musicBreakSurface, musicSurface, musicBreakSurfaceReenter};
      return {musicBreakWorld1, musicWorld1};
    case 2: return {musicBreakWorld2, musicWorld2};
    case 3: return {musicWorld3};
    case 4: return {musicWorld4};
    case 5: return {musicWorld5};
    default: return {};
  }
}

SoundManager::MusicSet SoundManager::MusicAhead(int w) const {
  switch (w) {
    case 1: return {musicBreakWorld2, musicWorld2};
    case 2: return {musicWorld3};
    case 3: return {musicWorld4};
    case 4: return {musicWorld5};
    case 5: return {musicBreakSurface, musicSurface, musicBreakSurfaceReenter};
    default: return {};
  }
}

void SoundManager::ReleaseMusicAwayFrom(int w, int newgameplus) {
  // In world 3 of the first loop this keeps the ambience, world 1's two clips, world 3's and world
  // 4's, and releases world 2's pair, world 5's and the three surface clips. World 1 stays in the
  // set because a game over can lead back to it at any time.
  const MusicSet kept[] = {
      {ambience}, MusicOf(1, 0), MusicOf(1, newgameplus), MusicOf(w, newgameplus), MusicAhead(w)};
  const tw::AudioClip* all[] = {
      musicBreakWorld1, musicWorld1, musicBreakWorld2, musicWorld2,       musicWorld3,
      musicWorld4,      musicWorld5, musicSurface,     musicBreakSurface, musicBreakSurfaceReenter,
      ambience};
  for (const tw::AudioClip* c : all) {
    if (!c) continue;
    bool keep = false;
    for (const MusicSet& set : kept) keep = keep || std::find(set.begin(), set.end(), c) != set.end();
    if (!keep) tw::ClipLibrary::Release(*c);
  }
}

void SoundManager::PrepareWorldOf(int level, int newgameplus) {
  for (const tw::AudioClip* c : MusicOf(WorldOf(level), newgameplus))
    if (c) tw::ClipLibrary::Prepare(*c);
}

void SoundManager::OnReenter() {
  if (currentStream) currentStream->Stop();
  // There is no Play here: OnBreakThrough started this stream silently along with the surface
  // music, so raising its volume lets it go on from the position it has reached.
  currentStream = surfaceReenterStream;
  currentStream->SetVolume(1);
}

void SoundManager::UpdateSquidDistanceToNextWorld(float distance) {
  squidDistanceToNextWorld = distance;
  // From 100 units up the volumes are left as they are. Written as a negation, the test also
  // returns for a NaN distance, which would otherwise reach both volumes.
  if (!(distance < FadeDistance)) return;
  if (!ambienceStream->IsPlaying()) ambienceStream->Play();
  // v is the music's share: at 51.5 units it is (51.5 - 3) / 97 = 0.5, so both play at half
  // volume, and at 3 units or less it is 0.
  float v = std::clamp((distance - SilentDistance) / (FadeDistance - SilentDistance), 0.0f, 1.0f);
  ambienceStream->SetVolume(1 - v);
  if (currentStream) currentStream->SetVolume(v);
}

void SoundManager::OnGameOver() {
  // The ambience may still be fading out from the run's first break; left running, that fade would
  // pull its volume down again and stop it.
  fadeTween.Kill();
  if (currentStream) FadeOut(currentStream, GameOverFadeSeconds, true);
  ambienceStream->SetVolume(1);
  if (!ambienceStream->IsPlaying()) ambienceStream->Play();
  currentWorld = AfterGameOver;
}

}  // namespace tidewell
