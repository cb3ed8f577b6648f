// Finding start codes at any bit position: sixteen zero bits and a one. Each such code
// holds a whole zero byte, so the scan looks only at zero bytes and the bits around them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace volmar {

constexpr int START_CODE_BITS = 17;
constexpr int START_CODE_ZEROS = 16;

// The bit position (from the most significant bit of data[0]) of the first start code that
// begins in [from, last], or -1. A code counts only when its one bit lies inside data.
int64_t FindStartCode(const uint8_t* data, size_t size, int64_t from, int64_t last);

}  // namespace volmar
