// What a slice tells the motion search and the vector prediction about its neighbours.
#include "encoder/common/encoder_context.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv::encoder {

// The right and bottom edges are exclusive: a slice at column 2 with width 3 spans samples 32 up
// to, but not including, 80.
void SetSliceSegmentWindow(ScanState& scan, const SliceRect& slice) {
  scan.segment_left = 16 * slice.first_column;
  scan.segment_right = 16 * (slice.first_column + slice.width);
  scan.segment_top = 16 * slice.first_row;
  scan.segment_bottom = 16 * (slice.first_row + slice.height);
}

void SetRectangularNeighbourFlags(ScanState& scan, const SliceRect& slice, int column, int row) {
  scan.neighbours = codec::RectangleNeighbours(slice.first_column, slice.first_row, slice.width, column, row);
}

// Reads slice_first_mb, so a walk that begins a slice at this macroblock must update that field
// before calling here.
void SetFreeRunningNeighbourFlags(EncoderContext& e, int index) {
  e.scan.neighbours = codec::RasterRunNeighbours(e.settings.mb_columns, e.slice_state.slice_first_mb, index);
}

}  // namespace qorv::encoder
