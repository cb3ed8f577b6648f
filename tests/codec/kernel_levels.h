// The fixture of the kernel equality tests: one instance per SIMD level, each comparing the
// level's table entries with the plain table's. A level this processor or build cannot run is
// skipped with the reason, never passed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "codec/cpu_level.h"

namespace qorv::codec {

// Test names and ctest show the level's name instead of its bytes.
inline void PrintTo(CpuLevel level, std::ostream* out) { *out << CpuLevelName(level); }

}  // namespace qorv::codec

namespace qorv_test {

class KernelLevelTest : public ::testing::TestWithParam<qorv::codec::CpuLevel> {
 protected:
  void SetUp() override {
    const qorv::codec::CpuLevel level = GetParam();
#if !QORV_X86_KERNELS
    GTEST_SKIP() << "this build has no x86 kernels (QORV_X86_KERNELS off): only the plain level exists";
#endif
    if (level > qorv::codec::DetectedCpuLevel())
      GTEST_SKIP() << "this processor lacks " << qorv::codec::CpuLevelName(level) << " (it runs up to "
                   << qorv::codec::CpuLevelName(qorv::codec::DetectedCpuLevel()) << ")";
  }
  qorv::codec::CpuLevel Level() const { return GetParam(); }
};

inline std::string LevelName(const ::testing::TestParamInfo<qorv::codec::CpuLevel>& info) {
  return qorv::codec::CpuLevelName(info.param);
}

// The levels with SIMD tables; plain is the reference of every comparison.
#define QORV_INSTANTIATE_KERNEL_LEVELS(suite)                                                        \
  INSTANTIATE_TEST_SUITE_P(Levels, suite, ::testing::Values(qorv::codec::CpuLevel::SSE2, qorv::codec::CpuLevel::AVX2), \
                           ::qorv_test::LevelName)

// `count` random bytes.
inline std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

}  // namespace qorv_test
