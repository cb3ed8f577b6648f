// Sums of absolute differences and block sums over a 16x16 block. The plain and SSE2 paths of
// each give exactly the same result; the fast search reaches them through MotionKernels.
#pragma once

#include <cstdint>

namespace qorv::encoder {

// Sum over 16 rows of |reference - source|; after each of the first 15 rows the partial sum
// is compared with `best`, and once it is greater the routine returns SAD_GIVE_UP. The
// reference search's sum.
std::int32_t SadPlain(const std::uint8_t* reference, int reference_stride,
                      const std::uint8_t* source, int source_stride, std::int32_t best);

// Full 16x16 sum without early exit (source line length 16).
std::int32_t SadFullPlain(const std::uint8_t* reference, int reference_stride, const std::uint8_t* source);
std::int32_t SadFullSse2(const std::uint8_t* reference, int reference_stride, const std::uint8_t* source);

// Sum of |sample - value| over a 16x16 block, and the plain sum of the block.
std::int32_t DeviationPlain(const std::uint8_t* block, int stride, int value);
std::int32_t DeviationSse2(const std::uint8_t* block, int stride, int value);
std::int32_t BlockSumPlain(const std::uint8_t* block, int stride);
std::int32_t BlockSumSse2(const std::uint8_t* block, int stride);

}  // namespace qorv::encoder
