// The kernels of the fast motion search: one table per CPU level, each entry giving exactly
// the results of the plain entry.
#pragma once

#include <cstdint>

#include "codec/cpu_level.h"

namespace qorv::encoder {

struct ScanInput;
struct ScanBest;

struct MotionKernels {
  // 16x16 sum of absolute differences (source line length 16).
  std::int32_t (*sad_full)(const std::uint8_t* reference, int reference_stride, const std::uint8_t* source);
  // Sum of |sample - value| over a 16x16 block, value 0..255; and the sum of its samples.
  std::int32_t (*deviation)(const std::uint8_t* block, int stride, int value);
  std::int32_t (*block_sum)(const std::uint8_t* block, int stride);
  // Sums of the sixteen 4x4 blocks of a 16x16 block (line length 16, 16-byte aligned).
  void (*block_sums_4x4)(const std::uint8_t* block, int block_sums[4][4]);
  // The candidate scan of candidate_scan.h.
  void (*scan_candidates)(const ScanInput& in, ScanBest& best);
  // The reference views of a pels x lines picture: the four half-pel phases of its
  // interpolated plane, phases[2a + b][y * pels + x] = interpolated[(2y + a) * 2 pels + 2x + b],
  // and the sums of its 4x4 blocks at every top-left position, 0 where the block would leave
  // the picture. Every entry of the outputs (pels x lines each) is written.
  void (*build_phases)(const std::uint8_t* interpolated, int pels, int lines, std::uint8_t* const phases[4]);
  void (*build_sums_4x4)(const std::uint8_t* reference, int pels, int lines, std::uint16_t* sums);
};

const MotionKernels& MotionKernelsFor(codec::CpuLevel level);

inline const MotionKernels& ActiveMotionKernels() { return codec::ActiveTable<MotionKernels, MotionKernelsFor>(); }

void BuildPhasesPlain(const std::uint8_t* interpolated, int pels, int lines, std::uint8_t* const phases[4]);
void BuildPhasesSse2(const std::uint8_t* interpolated, int pels, int lines, std::uint8_t* const phases[4]);
void BuildSums4x4Plain(const std::uint8_t* reference, int pels, int lines, std::uint16_t* sums);
void BuildSums4x4Sse2(const std::uint8_t* reference, int pels, int lines, std::uint16_t* sums);

}  // namespace qorv::encoder
