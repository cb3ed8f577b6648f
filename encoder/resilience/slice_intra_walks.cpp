// The macroblock walk of an INTRA picture in slice mode. The picture quantizer holds
// throughout; the picture header is already written.
#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_coders.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/headers.h"

namespace qorv::encoder {
namespace {

// Visits slices in sending order: slice_queue turns a position into an index of slices.
// current_slice must be set before the header is written, because the header writers look up the
// slice width through it.
void CodeIntraRectangularSlices(EncoderContext& e, const codec::Image& source, int qp, codec::Bits& bits,
                                codec::Image& reconstruction) {
  for (int position = 0; position < e.slice_state.number_of_slices; ++position) {
    e.slice_state.current_slice = e.slice_state.slice_queue[position];
    const SliceRect& slice = e.slice_state.slices[e.slice_state.current_slice];
    // Raster address of the top left macroblock; with 11 columns, row 2 and column 3 give 2 * 11 +
    // 3 = 25.
    e.slice_state.slice_first_mb = slice.first_column + slice.first_row * e.settings.mb_columns;
    // The slice sent first, whatever its index, follows the picture header directly, so its header
    // has no start code and no quantizer.
    if (position == 0) {
      bits.header += WriteFirstSliceHeader(e, e.slice_state.slice_first_mb);
    } else {
      bits.header += WriteSliceHeader(e, e.slice_state.slice_first_mb, qp);
    }
    for (int row = slice.first_row; row < slice.first_row + slice.height; ++row) {
      for (int column = slice.first_column; column < slice.first_column + slice.width; ++column) {
        CodeIntraMacroblock(e, column, row, codec::INTRA, source, qp, bits, reconstruction);
      }
    }
  }
}

// Slice boundaries are found during the walk, from the bits spent so far, so index serves both as
// macroblock counter and as the address of a new slice.
void CodeIntraFreeRunningSlices(EncoderContext& e, const codec::Image& source, int qp, codec::Bits& bits,
                                codec::Image& reconstruction) {
  e.slice_state.current_slice = 0;
  e.slice_state.slice_first_mb = 0;
  e.slice_state.slice_start_bits = 0;
  int index = 0;
  for (int row = 0; row < e.settings.mb_rows; ++row) {
    for (int column = 0; column < e.settings.mb_columns; ++column) {
      if (index == 0) {
        bits.header += WriteFirstSliceHeader(e, 0);
      } else if (SliceBudgetReached(e.settings, e.slice_state, bits)) {
        // SliceBudgetReached has already moved slice_start_bits to the present total, so the
        // header written below counts towards the new slice.
        e.slice_state.current_slice += 1;
        e.slice_state.slice_first_mb = index;
        bits.header += WriteSliceHeader(e, index, qp);
      }
      CodeIntraMacroblock(e, column, row, codec::INTRA, source, qp, bits, reconstruction);
      index += 1;
    }
  }
}

}  // namespace

// Any shape other than FREE_RUNNING takes the rectangular walk, which needs slices and slice_queue
// filled beforehand.
void CodeIntraSlices(EncoderContext& e, const codec::Image& source, int qp, codec::Bits& bits,
                     codec::Image& reconstruction) {
  if (e.settings.slice_shape == FREE_RUNNING) {
    CodeIntraFreeRunningSlices(e, source, qp, bits, reconstruction);
  } else {
    CodeIntraRectangularSlices(e, source, qp, bits, reconstruction);
  }
}

}  // namespace qorv::encoder
