// The two fixed markers between the partitions of a partitioned packet, each sent most
// significant bit first.
#pragma once

#include <cstdint>

namespace qorv::codec {

constexpr int MARKER_BITS = 13;
inline constexpr std::uint32_t FIRST_MARKER = 0x802;   // 0 1000 0000 0010
inline constexpr std::uint32_t SECOND_MARKER = 0x020;  // 0 0000 0010 0000

}  // namespace qorv::codec
