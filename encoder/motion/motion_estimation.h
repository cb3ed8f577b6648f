// Integer spiral full search with half-pel refinement, and the first INTRA/INTER choice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"
#include "encoder/common/motion_search_state.h"

namespace qorv {

// The spiral order of the searches and |d| at index d + 255.
extern const SpiralOrder SPIRAL_ORDER;
extern const std::array<std::int32_t, 511> ABSOLUTE_DIFFERENCE;

void InitMotionEstimation(MotionSearchState& state);  // search kernels of the CPU level, empty views
// Allocates the picture's vector field and sets its borders.
void PrepareMV(EncoderContext& e);
void MotionEstimateMacroblock(EncoderContext& e, int row, int column, const std::uint8_t* source,
                              const std::uint8_t* reference, const std::uint8_t* interpolated);
// The fast search of one macroblock without independent segment decoding (the views built):
// reads the context, the left neighbour's vector and, when `above_done`, the upper one's, and
// writes its own entry of `field` only. And the steps after the integer search: the
// INTRA/INTER choice and the half-pel refinement.
void FastSearchMacroblock(const EncoderContext& e, codec::VectorField& field, int row, int column,
                          const std::uint8_t* source, const std::uint8_t* reference, bool above_done);
void FinishFastSearch(const EncoderContext& e, codec::MotionVector& v, const std::uint8_t* source, int x, int y,
                      std::int32_t biased_zero_sad);
// The fast search of a picture's macroblocks without independent segment decoding on
// `threads` threads (this one among them), rows taken in turn: the same vectors as one thread.
void FastSearchRows(EncoderContext& e, const std::uint8_t* source, const std::uint8_t* reference, int threads);

// Builds the views of the fast search for the planes of a new picture.
void PrepareReferenceViews(EncoderContext& e, const std::uint8_t* reference, const std::uint8_t* interpolated);

// Steps of the macroblock search; x, y are luminance positions of the block.
void SetSearchWindow(EncoderContext& e, int x, int y);
// What SetSearchWindow gives without independent segment decoding, from the context alone;
// and the reset of the record it fills.
SearchWindow UnsegmentedSearchWindow(const EncoderContext& e, int x, int y);
void ResetSearchedVector(codec::MotionVector& v);
std::vector<std::uint8_t> LoadArea(const std::uint8_t* plane, int x, int y, int width, int height,
                                   int line_length);
std::int32_t MacroblockSad(EncoderContext& e, const std::uint8_t* area_position, const std::uint8_t* source_block,
                           int area_line_length);
void FullSearch(EncoderContext& e, const std::uint8_t* source, const std::uint8_t* reference, int x, int y,
                std::int32_t* biased_zero_sad);
int ChooseMacroblockType(EncoderContext& e, const std::uint8_t* source, int x, int y, std::int32_t sad);
void RefineHalfPel(EncoderContext& e, int x, int y, codec::MotionVector& vector, const std::uint8_t* interpolated,
                   const std::int32_t source_block[256], int block_size);

}  // namespace qorv
