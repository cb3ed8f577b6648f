// The macroblock walks of a P picture in slice mode: picture header, slice headers and
// every macroblock, free-running in raster order or rectangle by rectangle in sending order.
#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/rate/rate_control.h"
#include "encoder/resilience/slice_macroblock.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/headers.h"

namespace qorv::encoder {
namespace {

bool RateControlOn(const CoderSettings& settings) { return settings.bit_rate != 0; }

// A slice header after the first one carries the quantizer, which rate control may change.
void StartNextSlice(EncoderContext& e, int coded_macroblocks, codec::Bits& bits) {
  // The total is refreshed first so that the rate control sees the bits spent up to this slice.
  if (RateControlOn(e.settings)) {
    ComputeTotal(bits);
    e.scan.requested_quant = MacroblockQuantizer(e.sequence.rate_control, e.settings, e.picture.mean_quant, coded_macroblocks, bits);
  }
  bits.header += WriteSliceHeader(e, e.slice_state.slice_first_mb, e.scan.requested_quant);
  // Coding resumes from the quantizer the header has just sent, not from the one the last
  // macroblock of the previous slice ended with.
  e.scan.previous_quant = e.scan.current_quant = e.scan.requested_quant;
}

}  // namespace

// Settles the quantizer, writes the picture header, then hands over to the walk for the slice
// shape. The walks rely on this order, since their first slice header carries no quantizer of its
// own.
void ScanSlices(EncoderContext& e, const codec::Image& source, const InterReference& reference, codec::Bits& bits,
                codec::Image& reconstruction) {
  if (RateControlOn(e.settings)) {
    ComputeTotal(bits);
    e.scan.requested_quant = MacroblockQuantizer(e.sequence.rate_control, e.settings, e.picture.mean_quant, 0, bits);
  }
  // Must precede WritePictureHeader, which writes this field as the picture quantizer.
  e.picture.quant = e.scan.requested_quant;
  bits.header += WritePictureHeader(e);
  e.scan.previous_quant = e.scan.current_quant = e.scan.requested_quant;
  if (e.settings.slice_shape == FREE_RUNNING) {
    ScanFreeRunningSlices(e, source, reference, bits, reconstruction);
  } else {
    ScanRectangularSlices(e, source, reference, bits, reconstruction);
  }
}

// Motion search runs here, macroblock by macroblock, because a slice start depends on the bits
// already spent and the neighbour flags depend on the slice start. MotionEstimateSlices must have
// stored the planes before this.
void ScanFreeRunningSlices(EncoderContext& e, const codec::Image& source, const InterReference& reference,
                           codec::Bits& bits, codec::Image& reconstruction) {
  e.slice_state.current_slice = 0;
  e.slice_state.slice_first_mb = 0;
  e.slice_state.slice_start_bits = 0;
  const MotionPlanes& planes = e.slice_state.planes;
  int index = 0;
  float quant_sum = 0.0f;
  for (int row = 0; row < e.settings.mb_rows; ++row) {
    for (int column = 0; column < e.settings.mb_columns; ++column) {
      if (index == 0) {
        bits.header += WriteFirstSliceHeader(e, 0);
      } else if (SliceBudgetReached(e.settings, e.slice_state, bits)) {
        // Set before StartNextSlice, which writes it as the slice address, and before the
        // neighbour flags, which are computed from it.
        e.slice_state.slice_first_mb = index;
        e.slice_state.current_slice += 1;
        StartNextSlice(e, index, bits);
      }
      SetFreeRunningNeighbourFlags(e, index);
      MotionEstimateMacroblock(e.settings, e.scan, e.motion_search, e.picture.vectors, row, column, planes);
      quant_sum += static_cast<float>(CodeSliceMacroblock(e, column, row, source, reference, bits, reconstruction));
      index += 1;
    }
  }
  // The walk assigns the mean only here, after its last macroblock; quantizers 8, 8 and 11 give 9.
  // The division needs a picture of at least one macroblock.
  e.picture.mean_quant = quant_sum / static_cast<float>(index);
}

// The vectors were already found by MotionEstimateSlices, so this walk only codes, taking the
// slices in sending order.
void ScanRectangularSlices(EncoderContext& e, const codec::Image& source, const InterReference& reference,
                           codec::Bits& bits, codec::Image& reconstruction) {
  // Counts macroblocks in coding order for the rate control, unlike the raster address: after a
  // first slice of 4 by 2, the next one starts with 8.
  int coded = 0;
  float quant_sum = 0.0f;
  for (int position = 0; position < e.slice_state.number_of_slices; ++position) {
    e.slice_state.current_slice = e.slice_state.slice_queue[position];
    const SliceRect& slice = e.slice_state.slices[e.slice_state.current_slice];
    e.slice_state.slice_first_mb = slice.first_column + slice.first_row * e.settings.mb_columns;
    if (position == 0) {
      bits.header += WriteFirstSliceHeader(e, e.slice_state.slice_first_mb);
    } else {
      StartNextSlice(e, coded, bits);
    }
    // The motion search went through the slices in scheme order and left the window of the last
    // one in the scan state, so it is set again for each slice.
    SetSliceSegmentWindow(e.scan, slice);
    for (int row = slice.first_row; row < slice.first_row + slice.height; ++row) {
      for (int column = slice.first_column; column < slice.first_column + slice.width; ++column) {
        SetRectangularNeighbourFlags(e.scan, slice, column, row);
        quant_sum += static_cast<float>(CodeSliceMacroblock(e, column, row, source, reference, bits, reconstruction));
        coded += 1;
      }
    }
  }
  e.picture.mean_quant = quant_sum / static_cast<float>(coded);
}

}  // namespace qorv::encoder
