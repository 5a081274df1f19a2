// A clip's samples in one block of memory. A render works in floats and turns them to 16 bits in
// the same block, handing back the half it no longer needs, so that music being made never holds
// its samples twice (a minute of 32 kHz music is 3.8 MB of floats).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tw {

class PcmBuffer {
 public:
  PcmBuffer() = default;
  /// A copy of `samples` (renders written as vectors, tests).
  PcmBuffer(const std::vector<int16_t>& samples);  // NOLINT(google-explicit-constructor)
  PcmBuffer(PcmBuffer&& other) noexcept;
  PcmBuffer& operator=(PcmBuffer&& other) noexcept;
  PcmBuffer(const PcmBuffer&) = delete;
  PcmBuffer& operator=(const PcmBuffer&) = delete;
  ~PcmBuffer();

  /// Working space of `count` floats, all 0 (throws std::bad_alloc).
  static PcmBuffer Floats(size_t count);
  /// The floats of a buffer made by Floats, until Quantize.
  std::span<float> FloatView() { return {static_cast<float*>(data_), floats_}; }
  /// Turns the first `count` floats, times `scale` and clamped to [-1, 1], into 16-bit samples in
  /// place and gives the rest of the block back.
  void Quantize(size_t count, float scale);

  /// Cuts to `count` samples or pads with silence.
  void Resize(size_t count);
  const int16_t* Data() const { return floats_ ? nullptr : static_cast<const int16_t*>(data_); }
  size_t Size() const { return samples_; }

 private:
  void* data_ = nullptr;
  size_t floats_ = 0;   // while a working buffer
  size_t samples_ = 0;  // once quantized
};

}  // namespace tw
