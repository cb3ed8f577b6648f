// The bit accumulator every stream bit passes through, and the byte stuffing of a picture.
#include "encoder/syntax/bit_writer.h"

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv {

void InitBitWriter(EncoderContext& e) { e.bit_writer = BitWriterState{}; }

void WriteBits(EncoderContext& e, int count, std::uint32_t value, int error_flag, int element) {
  if (e.settings.dp_mode) {
    if (!e.partition_sink) ReportError("No packet assembler for data partitioning\n");
    e.partition_sink->Put(e, count, value, error_flag, element);
    return;
  }
  WriteBitsPlain(e, count, value);
}

// The pending bits and the new ones are joined in a 64-bit word (at most 7 + 32 bits) and
// whole bytes are cut off its top.
void WriteBitsPlain(EncoderContext& e, int count, std::uint32_t value) {
  if (count <= 0) return;
  if (count > 32) count = 32;
  BitWriterState& w = e.bit_writer;
  const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
  int total = 8 - w.free_bits + count;
  std::uint64_t word = (std::uint64_t{w.current_byte} << count) | (value & mask);
  while (total >= 8) {
    total -= 8;
    PutStreamByte(e, static_cast<std::uint8_t>(word >> total));
  }
  w.current_byte = static_cast<std::uint8_t>(word & ((1u << total) - 1));
  w.free_bits = 8 - total;
}

int PeekPendingBits(EncoderContext& e, std::uint8_t* bits) {
  *bits = e.bit_writer.current_byte;
  return 8 - e.bit_writer.free_bits;
}

int TakePendingBits(EncoderContext& e, std::uint8_t* bits) {
  const int count = PeekPendingBits(e, bits);
  InitBitWriter(e);
  return count;
}

int FlushBits(EncoderContext& e) {
  const int stuffing = e.bit_writer.free_bits;
  if (stuffing == 8) return 0;
  WriteBits(e, stuffing, 0, PictureErrorFlag(e.error_injection), SE_NONE);
  return stuffing;
}

}  // namespace qorv
