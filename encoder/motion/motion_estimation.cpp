// Motion estimation of a P picture: per macroblock the integer search, the first INTRA/INTER
// choice and the half-pel refinement, with the zero vector kept unless beaten by the bias.
#include "encoder/motion/motion_estimation.h"

#include <cstring>
#include <new>

#include "encoder/common/report_error.h"
#include "encoder/motion/fast_search.h"
#include "codec/vector_field.h"

namespace qorv::encoder {

namespace {

// Runs the search steps for one macroblock and writes the result into its vector field entry.
// MotionEstimateMacroblock takes the fast or the full route by the kernel in the search state and
// rebuilds stale reference views itself. FastSearchMacroblock leaves the search state untouched,
// so its views must be ready beforehand. Both fast routes end in FinishFastSearch, and the full
// route repeats the same steps with the plain routines. PrepareMV has to size the field first.
bool ViewsMatch(const CoderSettings& settings, const ReferenceViews& views, const std::uint8_t* reference,
                const std::uint8_t* interpolated) {
  // Planes are matched by address and size, not by their samples, so new content in the same
  // buffers relies on the caller to run PrepareReferenceViews.
  return views.reference == reference && views.interpolated == interpolated && views.pels == settings.pels &&
         views.lines == settings.lines;
}

}  // namespace

void FastSearchMacroblock(const CoderSettings& settings, const ScanState& scan, const MotionSearchState& search,
                          codec::VectorField& field, int row, int column, const std::uint8_t* source,
                          const std::uint8_t* reference, bool above_done) {
  const int x = 16 * column;
  const int y = 16 * row;
  // Entries are shifted by one for the border, so column 0 finds its left neighbour at index 0
  // instead of before the row.
  codec::MotionVector& v = field.At(row + 1, column + 1);
  ResetSearchedVector(v);
  std::int32_t biased_zero_sad = 0;
  // Without above_done the upper entry may still be being written by another thread, so it is not
  // handed over.
  const SearchHints hints{&field.At(row + 1, column), above_done ? &field.At(row, column + 1) : nullptr};
  FastIntegerSearch(settings, search, hints, UnsegmentedSearchWindow(settings, x, y), v, source, reference, x, y,
                    &biased_zero_sad);
  FinishFastSearch(settings, scan, search, v, source, x, y, biased_zero_sad);
}

void FinishFastSearch(const CoderSettings& settings, const ScanState& scan, const MotionSearchState& search,
                      codec::MotionVector& v, const std::uint8_t* source, int x, int y, std::int32_t biased_zero_sad) {
  v.type = FastChooseMacroblockType(settings, search, source, x, y, v.sad);
  // An INTRA block carries no motion, and the early return skips the refinement; v.sad keeps the
  // integer search's error.
  if (v.type == codec::INTRA) {
    v.dx = v.dy = v.half_dx = v.half_dy = 0;
    return;
  }
  // Packs the block into lines of 16 bytes, the layout the kernels expect of a source block, with
  // the alignment block_sums_4x4 asks for.
  alignas(16) std::uint8_t block[256];
  for (int r = 0; r < 16; ++r) std::memcpy(block + 16 * r, source + (y + r) * settings.pels + x, 16);
  FastRefineHalfPel(settings, scan, search, x, y, v, block);
  if (biased_zero_sad < v.sad) v.dx = v.dy = v.half_dx = v.half_dy = 0;
}

void MotionEstimateMacroblock(const CoderSettings& settings, ScanState& scan, MotionSearchState& search,
                              codec::VectorField& vectors, int row, int column, const MotionPlanes& planes) {
  const int x = 16 * column;
  const int y = 16 * row;
  codec::MotionVector& v = vectors.At(row + 1, column + 1);
  ResetSearchedVector(v);
  // Must come before the refinement: for segments of GOB rows this call sets the segment's top and
  // bottom in scan, which the half-pel limits read later.
  search.window = SegmentSearchWindow(settings, scan, x, y);
  std::int32_t biased_zero_sad = 0;
  if (search.kernel == SearchKernel::FAST) {
    if (!ViewsMatch(settings, search.views, planes.reference, planes.interpolated))
      PrepareReferenceViews(settings, search, planes.reference, planes.interpolated);
    const SearchHints hints{&vectors.At(row + 1, column), &vectors.At(row, column + 1)};
    FastIntegerSearch(settings, search, hints, search.window, v, planes.source, planes.reference, x, y,
                      &biased_zero_sad);
    FinishFastSearch(settings, scan, search, v, planes.source, x, y, biased_zero_sad);
    return;
  }
  FullSearch(settings, search.window, v, planes.source, planes.reference, x, y, &biased_zero_sad);
  v.type = ChooseMacroblockType(settings, planes.source, x, y, v.sad);
  if (v.type == codec::INTRA) {
    v.dx = v.dy = v.half_dx = v.half_dy = 0;
    return;
  }
  // RefineHalfPel takes 32-bit samples in lines of 16, hence a widened copy instead of the memcpy
  // of the fast route.
  std::int32_t block[256];
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) block[r * 16 + k] = planes.source[(y + r) * settings.pels + x + k];
  RefineHalfPel(settings, scan, x, y, v, planes.interpolated, block, 16);
  // The refined error has to be no greater than the biased zero error to survive: 900 against 950
  // resets the vector, 900 against 900 keeps it.
  if (biased_zero_sad < v.sad) v.dx = v.dy = v.half_dx = v.half_dy = 0;
}

void PrepareMV(const CoderSettings& settings, codec::VectorField& vectors) {
  try {
    PrepareVectorField(vectors, settings.mb_columns, settings.mb_rows);
  } catch (const std::bad_alloc&) {
    ReportError("MV allocation is failed: PrepareMV()\n");
  }
}

}  // namespace qorv::encoder
