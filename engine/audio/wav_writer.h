// Writes 16-bit stereo PCM to a RIFF WAV file as it comes; the header's sizes are filled in on Close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tw {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /// False when the file cannot be made; `error` says why.
  bool Open(const std::string& path, int sampleRate, std::string* error = nullptr);
  /// Interleaved stereo floats in [-1, 1] (clamped).
  void Write(const float* stereo, int frames);
  void Close();
  int64_t FramesWritten() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  int64_t frames_ = 0;
};

}  // namespace tw
