// Motion estimation of a P picture: per macroblock the integer search, the first INTRA/INTER
// choice and the half-pel refinement, with the zero vector kept unless beaten by the bias.
#include "encoder/motion/motion_estimation.h"

#include <cstring>

#include "encoder/common/coder_state.h"
#include "encoder/motion/fast_search.h"
#include "codec/vector_field.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv {

namespace {

bool ViewsMatch(const std::uint8_t* reference, const std::uint8_t* interpolated) {
  const ReferenceViews& views = motion_search.views;
  return views.reference == reference && views.interpolated == interpolated &&
         views.pels == settings.pels && views.lines == settings.lines;
}

}  // namespace

void MotionEstimateMacroblock(int row, int column, const std::uint8_t* source,
                              const std::uint8_t* reference, const std::uint8_t* interpolated) {
  const int x = 16 * column;
  const int y = 16 * row;
  MotionVector& v = vector_field.At(row + 1, column + 1);
  motion_search.current = &v;
  const bool fast = motion_search.kernel == SearchKernel::kFast;
  if (fast && !ViewsMatch(reference, interpolated)) PrepareReferenceViews(reference, interpolated);

  std::int32_t biased_zero_sad = 0;
  if (fast)
    FastFullSearch(source, reference, x, y, &biased_zero_sad);
  else
    FullSearch(source, reference, x, y, &biased_zero_sad);
  v.type = fast ? FastChooseMacroblockType(source, x, y, v.sad) : ChooseMacroblockType(source, x, y, v.sad);
  if (v.type == INTRA) {
    v.dx = v.dy = v.half_dx = v.half_dy = 0;
    return;
  }
  if (fast) {
    alignas(16) std::uint8_t block[256];
    for (int r = 0; r < 16; ++r) std::memcpy(block + 16 * r, source + (y + r) * settings.pels + x, 16);
    FastRefineHalfPel(x, y, v, block);
  } else {
    std::int32_t block[256];
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 16; ++k) block[r * 16 + k] = source[(y + r) * settings.pels + x + k];
    RefineHalfPel(x, y, v, interpolated, block, 16);
  }
  if (biased_zero_sad < v.sad) v.dx = v.dy = v.half_dx = v.half_dy = 0;
}

void MotionEstimatePicture(const std::uint8_t* source, const std::uint8_t* reference,
                           const std::uint8_t* interpolated) {
  PrepareMV();
  if (motion_search.kernel == SearchKernel::kFast) PrepareReferenceViews(reference, interpolated);
  // In slice mode the slice walks visit the macroblocks inside their segment windows.
  if (settings.slice_mode) {
    MotionEstimateSlices(source, reference, interpolated);
    return;
  }
  for (int row = 0; row < settings.mb_rows; ++row)
    for (int column = 0; column < settings.mb_columns; ++column)
      MotionEstimateMacroblock(row, column, source, reference, interpolated);
}

}  // namespace qorv
