// Integer spiral full search with half-pel refinement, and the first INTRA/INTER choice.
#pragma once

#include <cstdint>

#include "encoder/common/types.h"

namespace qorv {

constexpr int zero_vector_bias = 100;
constexpr int intra_bias = 500;

void InitMotionEstimation();  // absolute-value table
void MotionEstimatePicture(const std::uint8_t* source, const std::uint8_t* reference,
                           const std::uint8_t* interpolated);
void MotionEstimateMacroblock(int row, int column, const std::uint8_t* source,
                              const std::uint8_t* reference, const std::uint8_t* interpolated);

}  // namespace qorv
