// Bit reader over a bounded byte buffer. Reading past the end yields zero bits and marks an
// overrun, so a damaged stream can never make the parser read outside its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qorv::decoder {

class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t bytes) : data_(data), size_(bytes * 8) {}

  // The next `count` (0..32) bits, first bit most significant, without moving. Away from the
  // buffer's end one unaligned 8-byte load covers them.
  std::uint32_t Peek(int count) const {
    const std::size_t first = position_ >> 3;
    if (count <= 0 || first + 8 > (size_ >> 3)) return PeekPlain(count);
    std::uint64_t word;
    std::memcpy(&word, data_ + first, sizeof word);
    word = __builtin_bswap64(word);
    return static_cast<std::uint32_t>((word << (position_ & 7)) >> (64 - count));
  }
  // The same, byte by byte, with zeros past the end.
  std::uint32_t PeekPlain(int count) const;
  std::uint32_t Read(int count) {
    const std::uint32_t value = Peek(count);
    Skip(count);
    return value;
  }
  bool ReadFlag() { return Read(1) != 0; }
  void Skip(std::size_t count) { position_ += count; }

  std::size_t position() const { return position_; }
  void Seek(std::size_t bit) { position_ = bit; }
  std::size_t size() const { return size_; }
  const std::uint8_t* data() const { return data_; }
  bool overrun() const { return position_ > size_; }
  std::size_t BitsLeft() const { return position_ >= size_ ? 0 : size_ - position_; }
  // The bit at an absolute position (0 past the end).
  int BitAt(std::size_t bit) const { return bit < size_ ? (data_[bit >> 3] >> (7 - (bit & 7))) & 1 : 0; }
  // Whether only zero bits stand from `bit` to the end: the stuffing after a picture's data.
  bool ZerosFrom(std::size_t bit) const {
    for (; bit < size_ && (bit & 7) != 0; ++bit) {
      if (BitAt(bit) != 0) return false;
    }
    for (std::size_t byte = bit >> 3; byte < (size_ >> 3); ++byte) {
      if (data_[byte] != 0) return false;
    }
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Reads bits backwards from a position: each ReadBit returns the bit before the cursor.
class ReverseBitReader {
 public:
  ReverseBitReader(const BitReader& source, std::size_t end, std::size_t begin)
      : source_(source), position_(end), begin_(begin) {}
  int ReadBit() {
    if (position_ <= begin_) {
      underrun_ = true;
      return 0;
    }
    return source_.BitAt(--position_);
  }
  std::uint32_t Read(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | static_cast<std::uint32_t>(ReadBit());
    return value;
  }
  std::size_t position() const { return position_; }
  void Seek(std::size_t bit) { position_ = bit; }
  bool underrun() const { return underrun_; }

 private:
  const BitReader& source_;
  std::size_t position_;
  std::size_t begin_;
  bool underrun_ = false;
};

}  // namespace qorv::decoder
