// Slice division scheme and slice order of the slice structured mode, and the walk state
// the slice header writers read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/types.h"

namespace qorv {

struct SliceRect {
  int first_row = 0;
  int first_column = 0;
  int width = 0;
  int height = 0;
  int order_position = 0;
};

// The three planes the motion search of a P picture reads.
struct MotionPlanes {
  const std::uint8_t* source = nullptr;
  const std::uint8_t* reference = nullptr;
  const std::uint8_t* interpolated = nullptr;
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
extern SliceState slice_state;

// Back to an empty scheme and a fresh walk state.
void ResetSliceState();

// Read once after the options are parsed; a bad file ends the run through ReportError.
void ReadSliceDivisionScheme(const std::string& file_name);
void ReadSliceOrder(const std::string& file_name);
void SetSequentialSliceOrder();

// Motion search of a P picture in slice mode, run by MotionEstimatePicture after PrepareMV
// in place of its raster pass: rectangular slices are searched here slice by slice inside
// their segment windows; free-running slices only keep the planes for ScanSlices.
void MotionEstimateSlices(const std::uint8_t* source, const std::uint8_t* reference,
                          const std::uint8_t* interpolated);

// Slice walks, in place of the GOB scans.
void ScanSlices(const Image& source, Bits& bits, Image& reconstruction);
void CodeIntraSlices(const Image& source, int qp, Bits& bits, Image& reconstruction);

// The two P-picture walks behind ScanSlices.
void ScanFreeRunningSlices(const Image& source, Bits& bits, Image& reconstruction);
void ScanRectangularSlices(const Image& source, Bits& bits, Image& reconstruction);

// True, and a new slice begins, when the current free-running slice has used its budget.
bool SliceBudgetReached(Bits& bits);

// Segment window of a rectangular slice (luminance samples) and the neighbour flags of its
// macroblock at (column, row).
void SetSliceSegmentWindow(const SliceRect& slice);
void SetRectangularNeighbourFlags(const SliceRect& slice, int column, int row);
// Neighbour flags of the free-running macroblock with raster address `index` in `column`,
// in the slice that began at slice_state.slice_first_mb.
void SetFreeRunningNeighbourFlags(int index, int column);

}  // namespace qorv
