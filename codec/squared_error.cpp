// The plain squared-error sum, the tables of the squared-error kernel (AVX2 runs the SSE2
// entry) and the PSNR of a plane.
#include "codec/squared_error.h"

#include <cmath>

namespace qorv::codec {

std::int64_t SquaredErrorPlain(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int difference = a[i] - b[i];
    // A difference lies within -255..255, so its square is at most 65025 and is exact as an int
    // before it joins the 64-bit sum.
    sum += difference * difference;
  }
  return sum;
}

namespace {

constexpr SquaredErrorKernels SQUARED_ERROR_PLAIN{SquaredErrorPlain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr SquaredErrorKernels SQUARED_ERROR_SSE2{SquaredErrorSse2};
constexpr const SquaredErrorKernels* SQUARED_ERROR[] = {&SQUARED_ERROR_PLAIN, &SQUARED_ERROR_SSE2, &SQUARED_ERROR_SSE2};
#else
constexpr const SquaredErrorKernels* SQUARED_ERROR[] = {&SQUARED_ERROR_PLAIN, &SQUARED_ERROR_PLAIN,
                                                         &SQUARED_ERROR_PLAIN};
#endif

}  // namespace

// The level indexes the table unchecked, so a new CpuLevel value needs an entry in both forms of
// the table above.
const SquaredErrorKernels& SquaredErrorKernelsFor(CpuLevel level) { return *SQUARED_ERROR[static_cast<int>(level)]; }

double PlanePsnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  return PsnrOfSquaredError(ActiveSquaredErrorKernels().squared_error(a, b, count), count);
}

double PsnrOfSquaredError(std::int64_t sum, std::size_t count) {
  constexpr double PEAK_SQUARED = 65025.0;  // 255 x 255
  constexpr double LOSSLESS_PSNR = 99.99;
  // Either zero must return here, as each would lead to a division by zero below.
  if (count == 0 || sum == 0) return LOSSLESS_PSNR;
  // A sum of 400 over 100 samples is a mean of 4, and 10 log10(65025 / 4) is about 42.11 dB.
  return 10.0 * std::log10(PEAK_SQUARED / (static_cast<double>(sum) / static_cast<double>(count)));
}

}  // namespace qorv::codec
