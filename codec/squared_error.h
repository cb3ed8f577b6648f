// Sums of squared sample differences behind the encoder's SNR report and the decoder's PSNR:
// one table per CPU level, each entry giving the plain sum; and the PSNR of a plane from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/cpu_level.h"

namespace qorv::codec {

struct SquaredErrorKernels {
  std::int64_t (*squared_error)(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);
};

const SquaredErrorKernels& SquaredErrorKernelsFor(CpuLevel level);

inline const SquaredErrorKernels& ActiveSquaredErrorKernels() {
  return ActiveTable<SquaredErrorKernels, SquaredErrorKernelsFor>();
}

// 10 log10(255^2 / mean squared error) over the first `count` samples of both planes; 99.99 when
// they are equal (or empty). The sum is 64-bit: large pictures with large errors pass 32 bits.
double PlanePsnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);
// The same from the squared-error sum of `count` samples.
double PsnrOfSquaredError(std::int64_t sum, std::size_t count);

std::int64_t SquaredErrorPlain(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);
std::int64_t SquaredErrorSse2(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);

}  // namespace qorv::codec
