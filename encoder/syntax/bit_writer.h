// The single exit of every stream bit, and the stream output behind it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace qorv {

// Where finished stream bytes go: the stream file, or memory in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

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

// Stream output: buffers bytes for the sink and counts every byte handed to it.
constexpr std::size_t STREAM_BUFFER_SIZE = 16384;
struct StreamOutput {
  ByteSink* sink = nullptr;
  std::array<std::uint8_t, STREAM_BUFFER_SIZE> buffer{};
  std::size_t used = 0;
  std::int64_t position = 0;  // bytes written so far, buffered ones included
};
extern StreamOutput stream_output;

void ResetStreamOutput();             // no sink, empty buffer, position 0
void SetStreamSink(ByteSink* sink);   // buffered bytes go to the old sink first; nullptr: counted and dropped
void PutStreamByte(std::uint8_t byte);
void FlushStream();                   // hands the buffered bytes to the sink
std::int64_t StreamPosition();        // bytes written to the stream so far

// The bit accumulator of the direct writes.
struct BitWriterState {
  std::uint8_t current_byte = 0;  // pending bits in the lowest 8 - free_bits positions
  int free_bits = 8;              // 8: empty
};
extern BitWriterState bit_writer;

// Empties the current byte (8 free bits).
void InitBitWriter();

// Appends the low `count` (0..32) bits of `value`, most significant first. With data
// partitioning on, the call goes to the packet assembler instead.
void WriteBits(int count, std::uint32_t value, int error_flag, int element);

// The plain accumulator of WriteBits, without the data-partitioning dispatch.
void WriteBitsPlain(int count, std::uint32_t value);

// Pending bits of the direct writes: returns their count (0..7) and stores them in the lowest
// positions of *bits. TakePendingBits also empties the accumulator.
int PeekPendingBits(std::uint8_t* bits);
int TakePendingBits(std::uint8_t* bits);

// Completes the current byte with zero bits; returns the stuffing written (0..7).
int FlushBits();

}  // namespace qorv
