#include "lossgen/start_code.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace volmar {

int64_t FindStartCode(const uint8_t* data, size_t size, int64_t from, int64_t last) {
  if (from < 0) from = 0;
  if (last < from) return -1;
  // A code at `last` still needs its one bit, START_CODE_ZEROS bits on.
  const size_t end = std::min(size, static_cast<size_t>((last + START_CODE_ZEROS) / 8) + 1);
  size_t j = static_cast<size_t>(from / 8);
  while (j < end) {
    const void* zero = std::memchr(data + j, 0, end - j);
    if (zero == nullptr) return -1;
    j = static_cast<size_t>(static_cast<const uint8_t*>(zero) - data);
    // The zero byte of a code at x is byte ceil(x / 8), so x >= 8 j - 7.
    if (static_cast<int64_t>(j) * 8 - 7 > last) return -1;
    size_t k = j + 1;
    while (k < end && data[k] == 0) ++k;
    if (k == end) return -1;
    const int trailing = j > 0 ? std::countr_zero(data[j - 1]) : 0;
    const int leading = std::countl_zero(data[k]);
    const int64_t one = static_cast<int64_t>(k) * 8 + leading;
    const int64_t run = one - (static_cast<int64_t>(j) * 8 - trailing);
    if (run >= START_CODE_ZEROS) {
      const int64_t code = one - START_CODE_ZEROS;
      if (code > last) return -1;
      if (code >= from) return code;
    }
    j = k;  // the zero bits after this one begin a new run
  }
  return -1;
}

}  // namespace volmar
