// The single exit of every stream bit, and the stream output behind it. With data
// partitioning the bits go to the partition sink of the context (the packet assembler).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "encoder/common/encoder_context.h"

namespace qorv {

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

void ResetStreamOutput(EncoderContext& e);             // no sink, empty buffer, position 0
void SetStreamSink(EncoderContext& e, ByteSink* sink);   // buffered bytes go to the old sink first; nullptr: counted and dropped
void PutStreamByte(EncoderContext& e, std::uint8_t byte);
void FlushStream(EncoderContext& e);                   // hands the buffered bytes to the sink
std::int64_t StreamPosition(EncoderContext& e);        // bytes written to the stream so far

// Empties the current byte (8 free bits).
void InitBitWriter(EncoderContext& e);

// Appends the low `count` (0..32) bits of `value`, most significant first. With data
// partitioning on, the call goes to the packet assembler instead.
void WriteBits(EncoderContext& e, int count, std::uint32_t value, int error_flag, int element);

// The plain accumulator of WriteBits, without the data-partitioning dispatch.
void WriteBitsPlain(EncoderContext& e, int count, std::uint32_t value);

// Pending bits of the direct writes: returns their count (0..7) and stores them in the lowest
// positions of *bits. TakePendingBits also empties the accumulator.
int PeekPendingBits(EncoderContext& e, std::uint8_t* bits);
int TakePendingBits(EncoderContext& e, std::uint8_t* bits);

// Completes the current byte with zero bits; returns the stuffing written (0..7).
int FlushBits(EncoderContext& e);

}  // namespace qorv
