// RIFF WAV output for recordings of the mix.
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace tw {

namespace {

// Streams float audio into a 16-bit stereo WAV file whose length is not known until the end. Open
// writes a header with a data size of zero, Write appends samples and counts frames, and Close
// goes back to put the real sizes in. A null file_ means nothing is open, and Write and Close then
// do nothing. Header fields are built byte by byte, lowest first, whatever the machine's own
// order.
void Put32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

void Header(std::FILE* f, int rate, uint32_t dataBytes) {
  std::fwrite("RIFF", 1, 4, f);
  // The header is 44 bytes, and this size leaves out the first 8. Close patches this field at
  // offset 4 and the data size at offset 40, so the layout here must match.
  Put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 2);
  Put32(f, static_cast<uint32_t>(rate));
  Put32(f, static_cast<uint32_t>(rate) * 4);
  Put16(f, 4);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, std::string* error) {
  // Finishes a recording still in progress, sizes included, before its handle is replaced.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  frames_ = 0;
  Header(file_, sampleRate, 0);
  // The rate is kept in the header already; Close rewrites only the sizes.
  return true;
}

void WavWriter::Write(const float* stereo, int frames) {
  if (!file_ || frames <= 0) return;
  int16_t buffer[512];
  for (int done = 0; done < frames * 2;) {
    // Counts single samples, not frames: 600 frames are 1200 samples, written as 512, 512 and 176.
    int n = std::min(frames * 2 - done, 512);
    for (int i = 0; i < n; ++i) {
      float x = std::clamp(stereo[done + i], -1.0f, 1.0f);
      buffer[i] = static_cast<int16_t>(std::lround(x * 32767.0f));
    }
    std::fwrite(buffer, sizeof(int16_t), static_cast<size_t>(n), file_);
    done += n;
  }
  frames_ += frames;
}

void WavWriter::Close() {
  if (!file_) return;
  uint64_t bytes = static_cast<uint64_t>(frames_) * 4;
  uint32_t dataBytes = bytes > 0xFFFFFFF0u ? 0xFFFFFFF0u : static_cast<uint32_t>(bytes);
  std::fseek(file_, 4, SEEK_SET);
  Put32(file_, 36 + dataBytes);
  std::fseek(file_, 40, SEEK_SET);
  Put32(file_, dataBytes);
  std::fclose(file_);
  // Makes a second Close, such as the destructor's, return at once.
  file_ = nullptr;
}

}  // namespace tw
