/*
 * Packs bit ranges into bytes, top bit first. Whole bytes collect in buffer_, up to seven leftover
 * bits wait in partial_, and new bits are joined to those. A full buffer goes to the file; after a
 * failed write later bytes are dropped and the error stays set. Flush() must end the output, since
 * nothing else writes the last bytes.
 */
#include "lossgen/bit_output.h"

#include <cerrno>
#include <cstring>

namespace volmar {

BitOutput::BitOutput(std::FILE* file) : file_(file), buffer_(WRITE_BLOCK_BYTES) {}

void BitOutput::WriteBuffer() {
  if (full_ == 0 || failed()) {
    // Emptied even after a failure, because the callers store at full_ right after this call and
    // need the room.
    full_ = 0;
    return;
  }
  errno = 0;
  // fwrite may fail without setting errno; EIO then keeps failed() true.
  if (std::fwrite(buffer_.data(), 1, full_, file_) != full_) error_number_ = errno != 0 ? errno : EIO;
  full_ = 0;
}

void BitOutput::PutByte(uint8_t value) {
  if (full_ == buffer_.size()) WriteBuffer();
  if (partial_bits_ == 0) {
    buffer_[full_++] = value;
    return;
  }
  buffer_[full_++] = static_cast<uint8_t>(partial_ | (value >> partial_bits_));
  partial_ = (value << (8 - partial_bits_)) & 0xFFu;
}

void BitOutput::PutBits(unsigned value, int count) {
  if (count == 0) return;
  // With 3 bits waiting and count 7, free_bits is 5: the top 5 bits finish the byte and the
  // remaining 2 start the next.
  const int free_bits = 8 - partial_bits_;
  value &= (1u << count) - 1;
  if (count < free_bits) {
    partial_ |= value << (free_bits - count);
    partial_bits_ += count;
    return;
  }
  // Completes the byte, the rest starts the next one.
  const int rest = count - free_bits;
  const unsigned byte = partial_ | (value >> rest);
  // Cleared first, so that PutByte() stores the finished byte unshifted.
  partial_ = 0;
  partial_bits_ = 0;
  PutByte(static_cast<uint8_t>(byte));
  PutBits(value, rest);
}

void BitOutput::Append(const uint8_t* data, uint64_t first_bit, uint64_t bits) {
  data += first_bit / 8;
  const int shift = static_cast<int>(first_bit % 8);
  if (bits == 0) return;
  if (shift != 0 && static_cast<uint64_t>(8 - shift) <= bits) {
    // Takes the source to a byte boundary first.
    PutBits(*data++, 8 - shift);
    bits -= static_cast<uint64_t>(8 - shift);
  } else if (shift != 0) {
    // The range lies inside one byte: first_bit 2 and bits 3 shift by 3, which brings bits 2 to 4
    // to the bottom.
    PutBits(static_cast<unsigned>(*data) >> (8 - shift - bits), static_cast<int>(bits));
    return;
  }
  size_t whole = static_cast<size_t>(bits / 8);
  if (partial_bits_ == 0) {
    // Both sides on byte boundaries: a plain copy.
    while (whole > 0) {
      if (full_ == buffer_.size()) WriteBuffer();
      const size_t count = whole < buffer_.size() - full_ ? whole : buffer_.size() - full_;
      std::memcpy(buffer_.data() + full_, data, count);
      full_ += count;
      data += count;
      whole -= count;
    }
  } else {
    // Each output byte joins the end of one source byte and the start of the next.
    const int up = 8 - partial_bits_;
    while (whole > 0) {
      if (full_ == buffer_.size()) WriteBuffer();
      const size_t count = whole < buffer_.size() - full_ ? whole : buffer_.size() - full_;
      uint8_t* out = buffer_.data() + full_;
      out[0] = static_cast<uint8_t>(partial_ | (data[0] >> partial_bits_));
      for (size_t i = 1; i < count; ++i) {
        out[i] = static_cast<uint8_t>((data[i - 1] << up) | (data[i] >> partial_bits_));
      }
      // The low bits of the last source byte wait here. partial_bits_ stays the same, since only
      // whole bytes were added.
      partial_ = (static_cast<unsigned>(data[count - 1]) << up) & 0xFFu;
      full_ += count;
      data += count;
      whole -= count;
    }
  }
  const int tail = static_cast<int>(bits % 8);
  if (tail != 0) PutBits(static_cast<unsigned>(*data) >> (8 - tail), tail);
}

void BitOutput::AlignToByte() {
  if (partial_bits_ != 0) PutBits(0, 8 - partial_bits_);
}

bool BitOutput::Flush() {
  AlignToByte();
  WriteBuffer();
  return !failed();
}

}  // namespace volmar
