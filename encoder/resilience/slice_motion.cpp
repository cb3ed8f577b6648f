// The picture-level motion search in slice mode.
#include "encoder/common/encoder_context.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv::encoder {

void MotionEstimateSlices(EncoderContext& e, const std::uint8_t* source, const std::uint8_t* reference,
                          const std::uint8_t* interpolated) {
  const MotionPlanes planes{source, reference, interpolated};
  e.slice_state.planes = planes;
  if (e.settings.slice_shape != RECTANGULAR) return;
  // Scheme order whatever the sending order: each macroblock's search depends only on its
  // own slice window.
  for (int i = 0; i < e.slice_state.number_of_slices; ++i) {
    const SliceRect& slice = e.slice_state.slices[i];
    SetSliceSegmentWindow(e.scan, slice);
    for (int row = slice.first_row; row < slice.first_row + slice.height; ++row) {
      for (int column = slice.first_column; column < slice.first_column + slice.width; ++column) {
        SetRectangularNeighbourFlags(e.scan, slice, column, row);
        MotionEstimateMacroblock(e.settings, e.scan, e.motion_search, e.picture.vectors, row, column, planes);
      }
    }
  }
}

}  // namespace qorv::encoder
