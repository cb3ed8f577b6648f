// Sums of squared sample differences behind the SNR report: one table per CPU level, each entry
// giving the plain sum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/cpu_level.h"

namespace qorv {

struct SquaredErrorKernels {
  std::int64_t (*squared_error)(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);
};

const SquaredErrorKernels& SquaredErrorKernelsFor(CpuLevel level);

inline const SquaredErrorKernels& ActiveSquaredErrorKernels() {
  return ActiveTable<SquaredErrorKernels, SquaredErrorKernelsFor>();
}

std::int64_t SquaredErrorPlain(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);
std::int64_t SquaredErrorSse2(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);

}  // namespace qorv
