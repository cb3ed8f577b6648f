// The byte sinks of the stream output, and the byte stuffing of a picture. The writer itself
// is the context's BitWriter (encoder/common/bit_writer.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "encoder/common/bit_writer.h"
#include "encoder/common/encoder_context.h"

namespace qorv::encoder {

// Sink over an open file; a short write is fatal, since the stream would silently lack bytes.
class FileSink : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  void Write(const std::uint8_t* data, std::size_t size) override;

 private:
  std::FILE* file_;
};

// Sink that keeps every byte, for tests and in-memory use.
class MemorySink : public ByteSink {
 public:
  void Write(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
  std::vector<std::uint8_t> bytes;
};

// Completes the current byte with zero bits, written as an element with `error_flag`;
// returns the stuffing written (0..7).
int FlushBits(BitWriter& out, int error_flag);

// The stuffing at the end of a picture, under the picture header's error flag.
int FlushBits(EncoderContext& e);

}  // namespace qorv::encoder
