// The macroblock walk of an INTRA picture in slice mode. The picture quantizer holds
// throughout; the picture header is already written.
#include "encoder/common/coder_state.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/headers.h"

namespace qorv {
namespace {

void CodeIntraRectangularSlices(const Image& source, int qp, Bits& bits, Image& reconstruction) {
  for (int position = 0; position < slice_state.number_of_slices; ++position) {
    slice_state.current_slice = slice_state.slice_queue[position];
    const SliceRect& slice = slice_state.slices[slice_state.current_slice];
    slice_state.slice_first_mb = slice.first_column + slice.first_row * settings.mb_columns;
    if (position == 0) {
      bits.header += WriteFirstSliceHeader(slice_state.slice_first_mb);
    } else {
      bits.header += WriteSliceHeader(slice_state.slice_first_mb, qp);
    }
    for (int row = slice.first_row; row < slice.first_row + slice.height; ++row) {
      for (int column = slice.first_column; column < slice.first_column + slice.width; ++column) {
        CodeIntraMacroblock(column, row, INTRA, source, qp, bits, reconstruction);
      }
    }
  }
}

void CodeIntraFreeRunningSlices(const Image& source, int qp, Bits& bits, Image& reconstruction) {
  slice_state.current_slice = 0;
  slice_state.slice_first_mb = 0;
  slice_state.slice_start_bits = 0;
  int index = 0;
  for (int row = 0; row < settings.mb_rows; ++row) {
    for (int column = 0; column < settings.mb_columns; ++column) {
      if (index == 0) {
        bits.header += WriteFirstSliceHeader(0);
      } else if (SliceBudgetReached(bits)) {
        slice_state.current_slice += 1;
        slice_state.slice_first_mb = index;
        bits.header += WriteSliceHeader(index, qp);
      }
      CodeIntraMacroblock(column, row, INTRA, source, qp, bits, reconstruction);
      index += 1;
    }
  }
}

}  // namespace

void CodeIntraSlices(const Image& source, int qp, Bits& bits, Image& reconstruction) {
  if (settings.slice_shape == FREE_RUNNING) {
    CodeIntraFreeRunningSlices(source, qp, bits, reconstruction);
  } else {
    CodeIntraRectangularSlices(source, qp, bits, reconstruction);
  }
}

}  // namespace qorv
