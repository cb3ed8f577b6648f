// The bit accumulator every stream bit passes through, and the byte stuffing of a picture.
#include "encoder/syntax/bit_writer.h"

#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/common/coder_state.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv {

BitWriterState bit_writer;

void InitBitWriter() { bit_writer = BitWriterState{}; }

void WriteBits(int count, std::uint32_t value, int error_flag, int element) {
  if (settings.dp_mode) {
    WriteBitsPartitioned(count, value, error_flag, element);
    return;
  }
  WriteBitsPlain(count, value);
}

// The pending bits and the new ones are joined in a 64-bit word (at most 7 + 32 bits) and
// whole bytes are cut off its top.
void WriteBitsPlain(int count, std::uint32_t value) {
  if (count <= 0) return;
  if (count > 32) count = 32;
  BitWriterState& w = bit_writer;
  const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
  int total = 8 - w.free_bits + count;
  std::uint64_t word = (std::uint64_t{w.current_byte} << count) | (value & mask);
  while (total >= 8) {
    total -= 8;
    PutStreamByte(static_cast<std::uint8_t>(word >> total));
  }
  w.current_byte = static_cast<std::uint8_t>(word & ((1u << total) - 1));
  w.free_bits = 8 - total;
}

int PeekPendingBits(std::uint8_t* bits) {
  *bits = bit_writer.current_byte;
  return 8 - bit_writer.free_bits;
}

int TakePendingBits(std::uint8_t* bits) {
  const int count = PeekPendingBits(bits);
  InitBitWriter();
  return count;
}

int FlushBits() {
  const int stuffing = bit_writer.free_bits;
  if (stuffing == 8) return 0;
  WriteBits(stuffing, 0, PictureErrorFlag(), SE_NONE);
  return stuffing;
}

}  // namespace qorv
