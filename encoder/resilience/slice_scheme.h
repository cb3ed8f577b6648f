// Slice division scheme and slice order of the slice structured mode, and the walk state
// the slice header writers read.
#pragma once

#include <string>
#include <vector>

#include "encoder/common/types.h"

namespace qorv {

struct SliceRect {
  int first_row = 0;
  int first_column = 0;
  int width = 0;
  int height = 0;
  int order_position = 0;
};

struct SliceState {
  int number_of_slices = 0;
  std::vector<SliceRect> slices;  // scheme order
  std::vector<int> slice_queue;   // position -> slice index
  int current_slice = 0;
  int slice_first_mb = 0;
  int slice_start_bits = 0;
};
extern SliceState slice_state;

void ReadSliceDivisionScheme(const std::string& file_name);
void ReadSliceOrder(const std::string& file_name);
void SetSequentialSliceOrder();

// Slice walks, in place of the GOB scans.
void ScanSlices(const Image& source, Bits& bits, Image& reconstruction);
void CodeIntraSlices(const Image& source, int qp, Bits& bits, Image& reconstruction);

}  // namespace qorv
