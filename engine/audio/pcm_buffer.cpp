// In-place conversion goes forward in chunks copied through locals: the 16-bit samples written for
// chunk c land on floats of chunk c / 2, already read, and memcpy keeps the two types apart.
#include "engine/audio/pcm_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace tw {

PcmBuffer::PcmBuffer(const std::vector<int16_t>& samples) {
  Resize(samples.size());
  if (!samples.empty()) std::memcpy(data_, samples.data(), samples.size() * sizeof(int16_t));
}

PcmBuffer::PcmBuffer(PcmBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      floats_(std::exchange(other.floats_, 0)),
      samples_(std::exchange(other.samples_, 0)) {}

PcmBuffer& PcmBuffer::operator=(PcmBuffer&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    floats_ = std::exchange(other.floats_, 0);
    samples_ = std::exchange(other.samples_, 0);
  }
  return *this;
}

PcmBuffer::~PcmBuffer() { std::free(data_); }

PcmBuffer PcmBuffer::Floats(size_t count) {
  PcmBuffer b;
  if (count == 0) return b;
  b.data_ = std::calloc(count, sizeof(float));
  if (!b.data_) throw std::bad_alloc();
  b.floats_ = count;
  return b;
}

void PcmBuffer::Quantize(size_t count, float scale) {
  count = std::min(count, floats_);
  auto* bytes = static_cast<unsigned char*>(data_);
  constexpr size_t Chunk = 256;
  float in[Chunk];
  int16_t out[Chunk];
  for (size_t at = 0; at < count; at += Chunk) {
    const size_t n = std::min(Chunk, count - at);
    std::memcpy(in, bytes + at * sizeof(float), n * sizeof(float));
    for (size_t i = 0; i < n; ++i)
      out[i] = static_cast<int16_t>(std::lround(std::clamp(in[i] * scale, -1.0f, 1.0f) * 32767.0f));
    std::memmove(bytes + at * sizeof(int16_t), out, n * sizeof(int16_t));
  }
  floats_ = 0;
  samples_ = count;
  if (count == 0) {
    std::free(data_);
    data_ = nullptr;
    return;
  }
  // Shrinking in place cannot fail in practice; if it does, the larger block stays valid.
  if (void* smaller = std::realloc(data_, count * sizeof(int16_t))) data_ = smaller;
}

void PcmBuffer::Resize(size_t count) {
  if (floats_) Quantize(floats_, 1.0f);
  if (count == samples_) return;
  if (count == 0) {
    std::free(data_);
    data_ = nullptr;
    samples_ = 0;
    return;
  }
  void* grown = std::realloc(data_, count * sizeof(int16_t));
  if (!grown) throw std::bad_alloc();
  data_ = grown;
  if (count > samples_)
    std::memset(static_cast<int16_t*>(data_) + samples_, 0, (count - samples_) * sizeof(int16_t));
  samples_ = count;
}

}  // namespace tw
