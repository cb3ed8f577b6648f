// The motion search's record: its tables, the kernel choice, the window of the macroblock
// being searched and the per-picture views of the reference.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "codec/types.h"

namespace qorv::encoder {

struct MotionKernels;

// Visiting order of the spiral: rank of offset (dx, dy) at (dy + 15) * 31 + dx + 15, with the
// zero vector first (rank 0), and the offset index of every rank.
struct SpiralOrder {
  std::array<std::uint16_t, 31 * 31> rank{};
  std::array<std::uint16_t, 31 * 31> offset{};
};

constexpr int ZERO_VECTOR_BIAS = 100;
constexpr int INTRA_BIAS = 500;
constexpr int MAX_SEARCH_WINDOW = 15;
constexpr std::int32_t SAD_GIVE_UP = 0x7fffffff;

// Which implementation of the search runs; all give the same vectors, errors and types.
enum class SearchKernel : int {
  PLAIN,  // the spiral as written, table-driven sums of absolute differences
  FAST,   // SIMD sums, lower bounds that skip candidates which cannot win
};

// Search window of the macroblock being searched: limits of the block's top-left luminance
// position in the reference, and the size of the area loaded from there.
struct SearchWindow {
  int x_low = 0;
  int x_high = 0;
  int y_low = 0;
  int y_high = 0;
  int area_width = 0;
  int area_height = 0;
};

// Per-picture views of the reference that the fast search reads: the four half-pel phases of
// the interpolated plane as separate planes, and the 4x4 block sums of the reference luminance.
struct ReferenceViews {
  const std::uint8_t* reference = nullptr;     // planes they were built from
  const std::uint8_t* interpolated = nullptr;
  int pels = 0;
  int lines = 0;
  // The reference luminance followed by LUMA_PADDING zero bytes: the wide loads of the scan
  // at the last lines read past the end of the picture (into lanes that are never used).
  std::vector<std::uint8_t> luma;
  // phase[2a + b][y * pels + x] = interpolated[(2y + a) * 2 pels + 2x + b]
  std::array<std::vector<std::uint8_t>, 4> phase;
  // Sums of the 4x4 blocks at every top-left position (x, y), x <= pels - 4, y <= lines - 4;
  // 0 elsewhere.
  std::vector<std::uint16_t> sum4x4;
};

constexpr int LUMA_PADDING = 32;

// The three planes the motion search of a P picture reads.
struct MotionPlanes {
  const std::uint8_t* source = nullptr;
  const std::uint8_t* reference = nullptr;
  const std::uint8_t* interpolated = nullptr;
};

constexpr int SPIRAL_SIDE = 2 * MAX_SEARCH_WINDOW + 1;
constexpr int SPIRAL_POSITIONS = SPIRAL_SIDE * SPIRAL_SIDE;

struct MotionSearchState {
  SearchKernel kernel = SearchKernel::FAST;
  const MotionKernels* kernels = nullptr;  // the fast search's, of the process's CPU level
  SearchWindow window;  // of the macroblock searched last
  ReferenceViews views;
};
}  // namespace qorv::encoder
