// Sums of squared sample differences behind the SNR report: a plain path and an SSE2 path
// with the same result.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qorv {

std::int64_t SquaredErrorPlain(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);
std::int64_t SquaredErrorSse2(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);

}  // namespace qorv
