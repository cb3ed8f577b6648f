// The picture-level motion search in slice mode.
#include "encoder/common/coder_state.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv {

void MotionEstimateSlices(const std::uint8_t* source, const std::uint8_t* reference,
                          const std::uint8_t* interpolated) {
  slice_state.planes = MotionPlanes{source, reference, interpolated};
  if (settings.slice_shape != RECTANGULAR) return;
  // Scheme order whatever the sending order: each macroblock's search depends only on its
  // own slice window.
  for (int i = 0; i < slice_state.number_of_slices; ++i) {
    const SliceRect& slice = slice_state.slices[i];
    SetSliceSegmentWindow(slice);
    for (int row = slice.first_row; row < slice.first_row + slice.height; ++row) {
      for (int column = slice.first_column; column < slice.first_column + slice.width; ++column) {
        SetRectangularNeighbourFlags(slice, column, row);
        MotionEstimateMacroblock(row, column, source, reference, interpolated);
      }
    }
  }
}

}  // namespace qorv
