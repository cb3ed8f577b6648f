// Motion estimation of a whole P picture: the raster pass over the macroblocks, or in slice
// mode the slice walks' own order inside their segment windows.
#include "encoder/common/encoder_context.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv::encoder {

void MotionEstimatePicture(EncoderContext& e, const std::uint8_t* source, const std::uint8_t* reference,
                           const std::uint8_t* interpolated) {
  PrepareMV(e.settings, e.picture.vectors);
  if (e.motion_search.kernel == SearchKernel::FAST)
    PrepareReferenceViews(e.settings, e.motion_search, reference, interpolated);
  // In slice mode the slice walks visit the macroblocks inside their segment windows.
  if (e.settings.slice_mode) {
    MotionEstimateSlices(e, source, reference, interpolated);
    return;
  }
  // On several threads when asked (QORV_THREADS), without segment windows: the same vectors.
  if (e.settings.search_threads > 1 && e.motion_search.kernel == SearchKernel::FAST && !e.settings.isd_mode) {
    FastSearchRows(e.settings, e.scan, e.motion_search, e.search_workers, e.picture.vectors, source, reference,
                   e.settings.search_threads);
    return;
  }
  const MotionPlanes planes{source, reference, interpolated};
  for (int row = 0; row < e.settings.mb_rows; ++row)
    for (int column = 0; column < e.settings.mb_columns; ++column)
      MotionEstimateMacroblock(e.settings, e.scan, e.motion_search, e.picture.vectors, row, column, planes);
}

}  // namespace qorv::encoder
