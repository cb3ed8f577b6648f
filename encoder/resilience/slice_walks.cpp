// The macroblock walks of a P picture in slice mode: picture header, slice headers and
// every macroblock, free-running in raster order or rectangle by rectangle in sending order.
#include "encoder/common/coder_state.h"
#include "encoder/driver/rate_control.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/resilience/slice_macroblock.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/headers.h"

namespace qorv {
namespace {

bool RateControlOn() { return pict.bit_rate != 0; }

// A slice header after the first one carries the quantizer, which rate control may change.
void StartNextSlice(int coded_macroblocks, Bits& bits) {
  if (RateControlOn()) {
    ComputeTotal(bits);
    scan.requested_quant = MacroblockQuantizer(coded_macroblocks, bits);
  }
  bits.header += WriteSliceHeader(slice_state.slice_first_mb, scan.requested_quant);
  scan.previous_quant = scan.current_quant = scan.requested_quant;
}

}  // namespace

void ScanSlices(const Image& source, Bits& bits, Image& reconstruction) {
  if (RateControlOn()) {
    ComputeTotal(bits);
    scan.requested_quant = MacroblockQuantizer(0, bits);
  }
  pict.quant = scan.requested_quant;
  bits.header += WritePictureHeader();
  scan.previous_quant = scan.current_quant = scan.requested_quant;
  if (settings.slice_shape == FREE_RUNNING) {
    ScanFreeRunningSlices(source, bits, reconstruction);
  } else {
    ScanRectangularSlices(source, bits, reconstruction);
  }
}

void ScanFreeRunningSlices(const Image& source, Bits& bits, Image& reconstruction) {
  slice_state.current_slice = 0;
  slice_state.slice_first_mb = 0;
  slice_state.slice_start_bits = 0;
  const MotionPlanes& planes = slice_state.planes;
  int index = 0;
  float quant_sum = 0.0f;
  for (int row = 0; row < settings.mb_rows; ++row) {
    for (int column = 0; column < settings.mb_columns; ++column) {
      if (index == 0) {
        bits.header += WriteFirstSliceHeader(0);
      } else if (SliceBudgetReached(bits)) {
        slice_state.slice_first_mb = index;
        slice_state.current_slice += 1;
        StartNextSlice(index, bits);
      }
      SetFreeRunningNeighbourFlags(index, column);
      MotionEstimateMacroblock(row, column, planes.source, planes.reference, planes.interpolated);
      quant_sum += static_cast<float>(CodeSliceMacroblock(column, row, source, bits, reconstruction));
      index += 1;
    }
  }
  pict.mean_quant = quant_sum / static_cast<float>(index);
}

void ScanRectangularSlices(const Image& source, Bits& bits, Image& reconstruction) {
  int coded = 0;
  float quant_sum = 0.0f;
  for (int position = 0; position < slice_state.number_of_slices; ++position) {
    slice_state.current_slice = slice_state.slice_queue[position];
    const SliceRect& slice = slice_state.slices[slice_state.current_slice];
    slice_state.slice_first_mb = slice.first_column + slice.first_row * settings.mb_columns;
    if (position == 0) {
      bits.header += WriteFirstSliceHeader(slice_state.slice_first_mb);
    } else {
      StartNextSlice(coded, bits);
    }
    SetSliceSegmentWindow(slice);
    for (int row = slice.first_row; row < slice.first_row + slice.height; ++row) {
      for (int column = slice.first_column; column < slice.first_column + slice.width; ++column) {
        SetRectangularNeighbourFlags(slice, column, row);
        quant_sum += static_cast<float>(CodeSliceMacroblock(column, row, source, bits, reconstruction));
        coded += 1;
      }
    }
  }
  pict.mean_quant = quant_sum / static_cast<float>(coded);
}

}  // namespace qorv
