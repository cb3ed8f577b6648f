// Integer spiral full search with half-pel refinement, and the first INTRA/INTER choice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "codec/types.h"

namespace qorv {

constexpr int zero_vector_bias = 100;
constexpr int intra_bias = 500;
constexpr int MAX_SEARCH_WINDOW = 15;
constexpr std::int32_t SAD_GIVE_UP = 0x7fffffff;

struct MotionKernels;

// Which implementation of the search runs; all give the same vectors, errors and types.
enum class SearchKernel : int {
  kPlain,  // the spiral as written, table-driven sums of absolute differences
  kFast,   // SIMD sums, lower bounds that skip candidates which cannot win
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

constexpr int SPIRAL_SIDE = 2 * MAX_SEARCH_WINDOW + 1;
constexpr int SPIRAL_POSITIONS = SPIRAL_SIDE * SPIRAL_SIDE;

// The module's process-wide state.
struct MotionSearchState {
  std::array<std::int32_t, 511> absolute{};  // |d| at index d + 255
  // Visiting order of the spiral: rank of offset (dx, dy) at (dy + 15) * 31 + dx + 15, with
  // the zero vector first (rank 0), and the offset index of every rank.
  std::array<std::uint16_t, SPIRAL_POSITIONS> spiral_rank{};
  std::array<std::uint16_t, SPIRAL_POSITIONS> spiral_offset{};
  SearchKernel kernel = SearchKernel::kFast;
  const MotionKernels* kernels = nullptr;  // the fast search's, of the process's CPU level
  SearchWindow window;
  MotionVector* current = nullptr;  // record being filled
  ReferenceViews views;
};
extern MotionSearchState motion_search;

void InitMotionEstimation();  // absolute-value table, spiral order, kernel table, empty views
void MotionEstimatePicture(const std::uint8_t* source, const std::uint8_t* reference,
                           const std::uint8_t* interpolated);
void MotionEstimateMacroblock(int row, int column, const std::uint8_t* source,
                              const std::uint8_t* reference, const std::uint8_t* interpolated);

// Builds the views of the fast search for the planes of a new picture.
void PrepareReferenceViews(const std::uint8_t* reference, const std::uint8_t* interpolated);

// Steps of the macroblock search; x, y are luminance positions of the block.
void SetSearchWindow(int x, int y);
std::vector<std::uint8_t> LoadArea(const std::uint8_t* plane, int x, int y, int width, int height,
                                   int line_length);
std::int32_t MacroblockSad(const std::uint8_t* area_position, const std::uint8_t* source_block,
                           int area_line_length);
void FullSearch(const std::uint8_t* source, const std::uint8_t* reference, int x, int y,
                std::int32_t* biased_zero_sad);
int ChooseMacroblockType(const std::uint8_t* source, int x, int y, std::int32_t sad);
void RefineHalfPel(int x, int y, MotionVector& vector, const std::uint8_t* interpolated,
                   const std::int32_t source_block[256], int block_size);

}  // namespace qorv
