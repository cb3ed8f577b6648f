// The slice scheme and order of the slice structured mode, and the walk state the slice
// header writers read.
#pragma once

#include <cstdint>
#include <vector>

#include "encoder/common/motion_search_state.h"

namespace qorv::encoder {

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
  // Kept by MotionEstimateSlices for the free-running walk, which searches each macroblock
  // just before coding it.
  MotionPlanes planes;
};
}  // namespace qorv::encoder
