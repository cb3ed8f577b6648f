// The received packets as one bit string: bit ranges of the input appended in order,
// zero bits to reach a byte boundary, and the bytes written in blocks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace volmar {

constexpr size_t WRITE_BLOCK_BYTES = 1 << 16;

class BitOutput {
 public:
  explicit BitOutput(std::FILE* file);

  // Appends `bits` bits of data, starting at bit `first_bit` (0 is the top bit of data[0]).
  void Append(const uint8_t* data, uint64_t first_bit, uint64_t bits);

  // Zero bits up to the next byte boundary.
  void AlignToByte();

  // Aligns and writes out what is buffered; false after a write error.
  bool Flush();

  bool failed() const { return error_number_ != 0; }
  int error_number() const { return error_number_; }

 private:
  void PutByte(uint8_t value);
  void PutBits(unsigned value, int count);  // the low `count` bits of value, count < 8
  void WriteBuffer();

  std::FILE* file_;
  std::vector<uint8_t> buffer_;
  size_t full_ = 0;          // whole bytes in buffer_
  unsigned partial_ = 0;     // bits of the unfinished byte, at the top
  int partial_bits_ = 0;     // 0..7
  int error_number_ = 0;
};

}  // namespace volmar
