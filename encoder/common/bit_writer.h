// The single exit of every stream bit: the bit accumulator, the byte buffer in front of the
// sink that finished bytes go to, and, with data partitioning, the partition sink that takes
// every element instead of the accumulator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace qorv::encoder {

// Where finished stream bytes go: the stream file, or memory in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Where the bit writer hands every element of a run with data partitioning: the packet
// assembler, which writes the regrouped packets back through the plain accumulator.
class BitSink {
 public:
  virtual ~BitSink() = default;
  virtual void Put(int count, std::uint32_t value, int error_flag, int element) = 0;
  // A macroblock header begins: its first element opens the macroblock's record.
  virtual void MacroblockStarts() = 0;
  // The picture is done: its last packet is written.
  virtual void EndPicture() = 0;
  // Packets written so far in the run.
  virtual int PacketCount() const = 0;
};

constexpr std::size_t STREAM_BUFFER_SIZE = 16384;

class BitWriter {
 public:
  BitWriter() = default;
  BitWriter(const BitWriter&) = delete;
  BitWriter& operator=(const BitWriter&) = delete;
  // A partition sink writes through the writer it was made for: a writer is moved (with its
  // context) only before one is installed.
  BitWriter(BitWriter&&) = default;
  BitWriter& operator=(BitWriter&&) = default;

  // An element of `count` (0..32) bits: to the partition sink when there is one, else to
  // the accumulator.
  void Put(int count, std::uint32_t value, int error_flag, int element) {
    if (partition_) {
      partition_->Put(count, value, error_flag, element);
      return;
    }
    Write(count, value);
  }

  // Appends the low `count` (0..32) bits of `value` to the accumulator, most significant first.
  void Write(int count, std::uint32_t value);

  // Pending bits of the accumulator: returns their count (0..7) and stores them in the lowest
  // positions of *bits. TakePending also empties the accumulator.
  int PeekPending(std::uint8_t* bits) const {
    *bits = current_byte_;
    return 8 - free_bits_;
  }
  int TakePending(std::uint8_t* bits);
  // Empties the current byte (8 free bits).
  void ClearPending() {
    current_byte_ = 0;
    free_bits_ = 8;
  }

  // Bytes: buffered for the sink and counted.
  void PutByte(std::uint8_t byte) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = byte;
    ++position_;
  }
  // Hands the buffered bytes to the sink.
  void Flush();
  // Buffered bytes go to the old sink first; nullptr: counted and dropped.
  void SetSink(ByteSink* sink);
  // No sink, empty buffer, position 0.
  void ResetOutput();
  // Bytes written to the stream so far, buffered ones included.
  std::int64_t position() const { return position_; }

  // Data partitioning on: every element goes to `sink` from now on.
  void SetPartitionSink(std::unique_ptr<BitSink> sink) { partition_ = std::move(sink); }
  BitSink* partition_sink() const { return partition_.get(); }

 private:
  std::uint8_t current_byte_ = 0;  // pending bits in the lowest 8 - free_bits_ positions
  int free_bits_ = 8;              // 8: empty
  ByteSink* sink_ = nullptr;
  std::array<std::uint8_t, STREAM_BUFFER_SIZE> buffer_{};
  std::size_t used_ = 0;
  std::int64_t position_ = 0;
  std::unique_ptr<BitSink> partition_;
};

}  // namespace qorv::encoder
