// Motion estimation of a P picture: per macroblock the integer search, the first INTRA/INTER
// choice and the half-pel refinement, with the zero vector kept unless beaten by the bias.
#include "encoder/motion/motion_estimation.h"

#include <cstring>
#include <new>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/motion/fast_search.h"
#include "codec/vector_field.h"

namespace qorv {

namespace {

bool ViewsMatch(EncoderContext& e, const std::uint8_t* reference, const std::uint8_t* interpolated) {
  const ReferenceViews& views = e.motion_search.views;
  return views.reference == reference && views.interpolated == interpolated &&
         views.pels == e.settings.pels && views.lines == e.settings.lines;
}

}  // namespace

void FastSearchMacroblock(const EncoderContext& e, codec::VectorField& field, int row, int column,
                          const std::uint8_t* source, const std::uint8_t* reference, bool above_done) {
  const int x = 16 * column;
  const int y = 16 * row;
  codec::MotionVector& v = field.At(row + 1, column + 1);
  ResetSearchedVector(v);
  std::int32_t biased_zero_sad = 0;
  const SearchHints hints{&field.At(row + 1, column), above_done ? &field.At(row, column + 1) : nullptr};
  FastIntegerSearch(e, hints, UnsegmentedSearchWindow(e, x, y), v, source, reference, x, y, &biased_zero_sad);
  FinishFastSearch(e, v, source, x, y, biased_zero_sad);
}

void FinishFastSearch(const EncoderContext& e, codec::MotionVector& v, const std::uint8_t* source, int x, int y,
                      std::int32_t biased_zero_sad) {
  v.type = FastChooseMacroblockType(e, source, x, y, v.sad);
  if (v.type == codec::INTRA) {
    v.dx = v.dy = v.half_dx = v.half_dy = 0;
    return;
  }
  alignas(16) std::uint8_t block[256];
  for (int r = 0; r < 16; ++r) std::memcpy(block + 16 * r, source + (y + r) * e.settings.pels + x, 16);
  FastRefineHalfPel(e, x, y, v, block);
  if (biased_zero_sad < v.sad) v.dx = v.dy = v.half_dx = v.half_dy = 0;
}

void MotionEstimateMacroblock(EncoderContext& e, int row, int column, const std::uint8_t* source,
                              const std::uint8_t* reference, const std::uint8_t* interpolated) {
  const int x = 16 * column;
  const int y = 16 * row;
  codec::MotionVector& v = e.picture.vectors.At(row + 1, column + 1);
  e.motion_search.current = &v;
  std::int32_t biased_zero_sad = 0;
  if (e.motion_search.kernel == SearchKernel::FAST) {
    if (!ViewsMatch(e, reference, interpolated)) PrepareReferenceViews(e, reference, interpolated);
    FastFullSearch(e, source, reference, x, y, &biased_zero_sad);
    FinishFastSearch(e, v, source, x, y, biased_zero_sad);
    return;
  }
  FullSearch(e, source, reference, x, y, &biased_zero_sad);
  v.type = ChooseMacroblockType(e, source, x, y, v.sad);
  if (v.type == codec::INTRA) {
    v.dx = v.dy = v.half_dx = v.half_dy = 0;
    return;
  }
  std::int32_t block[256];
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) block[r * 16 + k] = source[(y + r) * e.settings.pels + x + k];
  RefineHalfPel(e, x, y, v, interpolated, block, 16);
  if (biased_zero_sad < v.sad) v.dx = v.dy = v.half_dx = v.half_dy = 0;
}

void PrepareMV(EncoderContext& e) {
  try {
    PrepareVectorField(e.picture.vectors, e.settings.mb_columns, e.settings.mb_rows);
  } catch (const std::bad_alloc&) {
    ReportError("MV allocation is failed: PrepareMV()\n");
  }
}

}  // namespace qorv
