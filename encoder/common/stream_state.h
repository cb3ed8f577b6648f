// The stream output records: the sink finished bytes go to, the byte buffer in front of it,
// the bit accumulator of the direct writes, and the sink of partitioned bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qorv {

struct EncoderContext;

// Where finished stream bytes go: the stream file, or memory in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Stream output: buffers bytes for the sink and counts every byte handed to it.
constexpr std::size_t STREAM_BUFFER_SIZE = 16384;
struct StreamOutput {
  ByteSink* sink = nullptr;
  std::array<std::uint8_t, STREAM_BUFFER_SIZE> buffer{};
  std::size_t used = 0;
  std::int64_t position = 0;  // bytes written so far, buffered ones included
};

// The bit accumulator of the direct writes.
struct BitWriterState {
  std::uint8_t current_byte = 0;  // pending bits in the lowest 8 - free_bits positions
  int free_bits = 8;              // 8: empty
};

// Where WriteBits hands the bits of a run with data partitioning: the packet assembler
// installs itself here, so the bit writer never calls into it by name.
class BitSink {
 public:
  virtual ~BitSink() = default;
  virtual void Put(EncoderContext& e, int count, std::uint32_t value, int error_flag, int element) = 0;
  // A macroblock header begins: its first element opens the macroblock's record.
  virtual void MacroblockStarts() = 0;
  // Packets written so far in the run.
  virtual int PacketCount() const = 0;
};

}  // namespace qorv
