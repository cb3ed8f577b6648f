#include "decoder/syntax/bit_reader.h"

namespace qorv::decoder {

std::uint32_t BitReader::PeekPlain(int count) const {
  if (count <= 0) return 0;
  // Five bytes cover any 32 bits at any offset; bytes past the end read as zero.
  const std::size_t first = position_ >> 3;
  const std::size_t bytes = (size_ >> 3);
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    const std::size_t at = first + i;
    word = (word << 8) | (at < bytes ? data_[at] : 0u);
  }
  const int offset = static_cast<int>(position_ & 7);
  return static_cast<std::uint32_t>((word >> (40 - offset - count)) & ((std::uint64_t{1} << count) - 1));
}

}  // namespace qorv::decoder
