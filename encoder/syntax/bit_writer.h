// The single exit of every stream bit, and the stream file behind it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qorv {

// Where finished stream bytes go: the stream file, or memory in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Stream output: buffers bytes for the sink and counts every byte handed to it.
void SetStreamSink(ByteSink* sink);   // nullptr: bytes are counted and dropped
void PutStreamByte(std::uint8_t byte);
void FlushStream();                   // hands the buffered bytes to the sink
std::int64_t StreamPosition();        // bytes written to the stream so far

// Empties the current byte (8 free bits).
void InitBitWriter();

// Appends the low `count` (0..32) bits of `value`, most significant first. With data
// partitioning on, the call goes to the packet assembler instead.
void WriteBits(int count, std::uint32_t value, int error_flag, int element);

// The plain accumulator of WriteBits, without the data-partitioning dispatch.
void WriteBitsPlain(int count, std::uint32_t value);

// Completes the current byte with zero bits; returns the stuffing written (0..7).
int FlushBits();

}  // namespace qorv
