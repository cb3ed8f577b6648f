// What a slice tells the motion search and the vector prediction about its neighbours.
#include "encoder/common/coder_state.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv {

void SetSliceSegmentWindow(const SliceRect& slice) {
  scan.segment_left = 16 * slice.first_column;
  scan.segment_right = 16 * (slice.first_column + slice.width);
  scan.segment_top = 16 * slice.first_row;
  scan.segment_bottom = 16 * (slice.first_row + slice.height);
}

// Neighbours outside the slice are not used for prediction: the left one in the slice's
// first column, the above-right one in its last column, those above in its first row.
void SetRectangularNeighbourFlags(const SliceRect& slice, int column, int row) {
  scan.new_segment = row == slice.first_row;
  scan.first_in_row = column == slice.first_column;
  scan.last_in_row = column == slice.first_column + slice.width - 1;
}

// A free-running slice may start anywhere in a row: what lies above, or to the left of its
// first macroblock, belongs to the slice before.
void SetFreeRunningNeighbourFlags(int index, int column) {
  scan.new_segment = index - slice_state.slice_first_mb < settings.mb_columns;
  scan.first_in_row = column == 0 || index == slice_state.slice_first_mb;
  scan.last_in_row = column == settings.mb_columns - 1;
}

}  // namespace qorv
