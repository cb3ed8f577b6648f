// Integer spiral full search with half-pel refinement, and the first INTRA/INTER choice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <memory>

#include "codec/types.h"
#include "codec/vector_field.h"
#include "encoder/common/coder_state.h"
#include "encoder/common/motion_search_state.h"
#include "encoder/common/worker_pool.h"

namespace qorv::encoder {

// The spiral order of the searches and |d| at index d + 255.
extern const SpiralOrder SPIRAL_ORDER;
extern const std::array<std::int32_t, 511> ABSOLUTE_DIFFERENCE;

void InitMotionEstimation(MotionSearchState& state);  // search kernels of the CPU level, empty views
// Allocates the picture's vector field for the settings' size and sets its borders.
void PrepareMV(const CoderSettings& settings, codec::VectorField& vectors);
// The search of macroblock (column, row) into its entry of `vectors`, in the search's window
// (kept in `search`); with independent segment decoding inside the segment of `scan`, whose
// rows it sets for segments of GOB rows.
void MotionEstimateMacroblock(const CoderSettings& settings, ScanState& scan, MotionSearchState& search,
                              codec::VectorField& vectors, int row, int column, const MotionPlanes& planes);
// The fast search of one macroblock without independent segment decoding (the views built):
// reads the settings, the search's tables and views, the left neighbour's vector and, when
// `above_done`, the upper one's, and writes its own entry of `field` only. And the steps after
// the integer search: the INTRA/INTER choice and the half-pel refinement.
void FastSearchMacroblock(const CoderSettings& settings, const ScanState& scan, const MotionSearchState& search,
                          codec::VectorField& field, int row, int column, const std::uint8_t* source,
                          const std::uint8_t* reference, bool above_done);
void FinishFastSearch(const CoderSettings& settings, const ScanState& scan, const MotionSearchState& search,
                      codec::MotionVector& v, const std::uint8_t* source, int x, int y, std::int32_t biased_zero_sad);
// The fast search of a picture's macroblocks without independent segment decoding on
// `threads` threads (this one among them), rows taken in turn: the same vectors as one thread.
// The threads are made when first used and kept in `workers`.
void FastSearchRows(const CoderSettings& settings, const ScanState& scan, const MotionSearchState& search,
                    std::unique_ptr<WorkerPool>& workers, codec::VectorField& field, const std::uint8_t* source,
                    const std::uint8_t* reference, int threads);

// Builds the views of the fast search for the planes of a new picture.
void PrepareReferenceViews(const CoderSettings& settings, MotionSearchState& search, const std::uint8_t* reference,
                           const std::uint8_t* interpolated);

// Steps of the macroblock search; x, y are luminance positions of the block.
// The window of the block at (x, y), with independent segment decoding clipped to the segment
// of `scan` (for segments of GOB rows, set here).
SearchWindow SegmentSearchWindow(const CoderSettings& settings, ScanState& scan, int x, int y);
// What SegmentSearchWindow gives without independent segment decoding; and the reset of the
// record a search fills.
SearchWindow UnsegmentedSearchWindow(const CoderSettings& settings, int x, int y);
void ResetSearchedVector(codec::MotionVector& v);
std::vector<std::uint8_t> LoadArea(const std::uint8_t* plane, int x, int y, int width, int height,
                                   int line_length);
// The spiral search in window `w` into v.
void FullSearch(const CoderSettings& settings, const SearchWindow& w, codec::MotionVector& v,
                const std::uint8_t* source, const std::uint8_t* reference, int x, int y, std::int32_t* biased_zero_sad);
int ChooseMacroblockType(const CoderSettings& settings, const std::uint8_t* source, int x, int y, std::int32_t sad);
void RefineHalfPel(const CoderSettings& settings, const ScanState& scan, int x, int y, codec::MotionVector& vector,
                   const std::uint8_t* interpolated, const std::int32_t source_block[256], int block_size);

}  // namespace qorv::encoder
