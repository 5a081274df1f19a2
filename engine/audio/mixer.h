// The mixer: a fixed set of voices summed into interleaved stereo floats. The game thread talks to
// it only through commands and reads back each voice's progress; Render runs on the audio thread
// (or, headless, on the game thread) and never allocates, locks or waits.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/command_queue.h"

namespace tw {

class AudioClip;

/// What the game thread asks of one voice.
struct VoiceCommand {
  enum class Type : uint8_t { Play, Stop, Volume, Pitch, Loop, Listener };
  Type type = Type::Play;
  uint16_t voice = 0;
  uint32_t serial = 0;              ///< Play: names this play; every later report carries it
  const AudioClip* clip = nullptr;  ///< Play
  int64_t startSample = -1;         ///< Play: on the audio clock; -1 at the next block
  float value = 1;                  ///< Volume, Pitch, Listener: the new value; Play: volume
  float pitch = 1;                  ///< Play
  bool loop = false;                ///< Play, Loop
};

class Mixer {
 public:
  static constexpr int MaxVoices = 192;
  /// Largest block Render takes at once; bigger requests are split.
  static constexpr int MaxBlock = 1024;
  static constexpr double MaxPitch = 4.0;
  /// Samples over which a play scheduled on the clock, or a looping one, fades in: a hand-over
  /// between two pieces of music, or music started cold on a loop whose first sample carries its
  /// own tail, then never clicks. A one-shot played at once keeps its attack.
  static constexpr int StartFadeIn = 240;

  explicit Mixer(int sampleRate = 48000);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int SampleRate() const { return rate_; }

  // --- game thread -------------------------------------------------------------------------
  /// A free voice, or -1 when all are taken.
  int AllocateVoice();
  /// Stops the voice and returns it to the free list.
  void FreeVoice(int voice);
  /// False when the queue was full and the command was dropped.
  bool Send(const VoiceCommand& command);
  /// The audio clock in samples: how many the mixer has produced so far.
  int64_t SamplesMixed() const { return samplesMixed_.load(std::memory_order_acquire); }
  /// The serial of the last play that began sounding on this voice (0: none yet).
  uint32_t StartedSerial(int voice) const;
  /// The serial of the last play that ended on this voice (ran out, or stopped).
  uint32_t FinishedSerial(int voice) const;
  /// Position in clip frames of the play now sounding on the voice.
  double Position(int voice) const;
  int VoicesInUse() const { return inUse_; }
  /// Commands dropped because the queue was full.
  int DroppedCommands() const { return dropped_; }

  // --- audio thread ------------------------------------------------------------------------
  /// Mixes `frames` stereo frames into `out` (overwriting it) and advances the audio clock.
  void Render(float* out, int frames);

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    uint32_t serial = 0;
    int64_t startSample = 0;
    double position = 0;
    float pitch = 1;
    float volume = 1;
    float gain = 0;  // the volume actually applied, eased towards `volume` over a block
    bool loop = false;
    bool active = false;    // playing or waiting for its start
    bool started = false;   // its start sample has passed
    bool stopping = false;  // fades out over this block, then ends
    int fadeIn = 0;         // samples of fade-in still to go
  };
  struct Report {
    std::atomic<uint32_t> started{0};
    std::atomic<uint32_t> finished{0};
    std::atomic<double> position{0};
  };

  void Apply(const VoiceCommand& c);
  void Finish(int index);
  void RenderBlock(float* out, int frames);
  // Adds the voice's part of the block at [from, frames); false when the voice ended in it.
  // `sounded` is set when it wrote samples.
  bool MixVoice(Voice& v, float* out, int from, int frames, float gainFrom, float gainTo, bool& sounded);

  int rate_;
  std::array<Voice, MaxVoices> voices_{};
  std::array<Report, MaxVoices> reports_{};
  CommandQueue<VoiceCommand, 2048> commands_;
  std::atomic<int64_t> samplesMixed_{0};
  float listener_ = 1, listenerGain_ = 1;

  // game thread only
  std::array<bool, MaxVoices> taken_{};
  int inUse_ = 0;
  int dropped_ = 0;
};

}  // namespace tw
