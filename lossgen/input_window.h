// A sliding window over the input: the bytes from the oldest one still needed to as far as
// the scan has asked for, read in blocks. Memory stays near one packet and one block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace volmar {

constexpr size_t READ_BLOCK_BYTES = 1 << 16;

class InputWindow {
 public:
  explicit InputWindow(std::FILE* file);

  // Reads until the stream bytes before `end_byte` are held or the input ends; false after
  // a read error (error_number() tells which).
  bool Reach(uint64_t end_byte);

  // The bytes before `first_byte` are no longer needed.
  void Release(uint64_t first_byte);

  // The stream byte `byte`, which must be held.
  const uint8_t* At(uint64_t byte) const { return buffer_.data() + (byte - base_); }

  // One past the last stream byte held.
  uint64_t end() const { return base_ + held_; }
  bool exhausted() const { return exhausted_; }
  int error_number() const { return error_number_; }

 private:
  std::FILE* file_;
  std::vector<uint8_t> buffer_;
  uint64_t base_ = 0;   // stream byte of buffer_[0]
  size_t held_ = 0;     // bytes of buffer_ in use
  uint64_t keep_ = 0;   // stream bytes before this one may be dropped
  bool exhausted_ = false;
  int error_number_ = 0;
};

}  // namespace volmar
