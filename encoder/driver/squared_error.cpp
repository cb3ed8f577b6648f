// The plain squared-error sum and the tables of the squared-error kernel; AVX2 runs the SSE2
// entry.
#include "encoder/driver/squared_error.h"

namespace qorv {

std::int64_t SquaredErrorPlain(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int difference = a[i] - b[i];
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

const SquaredErrorKernels& SquaredErrorKernelsFor(CpuLevel level) { return *SQUARED_ERROR[static_cast<int>(level)]; }

}  // namespace qorv
