// The bit accumulator every stream bit passes through, and the byte buffer behind it.
#include "encoder/common/bit_writer.h"

namespace qorv::encoder {

// The pending bits and the new ones are joined in a 64-bit word (at most 7 + 32 bits) and
// whole bytes are cut off its top.
void BitWriter::Write(int count, std::uint32_t value) {
  if (count <= 0) return;
  if (count > 32) count = 32;
  const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
  int total = 8 - free_bits_ + count;
  std::uint64_t word = (std::uint64_t{current_byte_} << count) | (value & mask);
  while (total >= 8) {
    total -= 8;
    PutByte(static_cast<std::uint8_t>(word >> total));
  }
  current_byte_ = static_cast<std::uint8_t>(word & ((1u << total) - 1));
  free_bits_ = 8 - total;
}

int BitWriter::TakePending(std::uint8_t* bits) {
  const int count = PeekPending(bits);
  ClearPending();
  return count;
}

void BitWriter::Flush() {
  if (used_ != 0 && sink_ != nullptr) sink_->Write(buffer_.data(), used_);
  used_ = 0;
}

void BitWriter::SetSink(ByteSink* sink) {
  Flush();
  sink_ = sink;
}

void BitWriter::ResetOutput() {
  sink_ = nullptr;
  used_ = 0;
  position_ = 0;
}

}  // namespace qorv::encoder
