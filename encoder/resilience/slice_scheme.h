// Slice division scheme and slice order of the slice structured mode, and the walk state
// the slice header writers read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_coders.h"

namespace qorv::encoder {

// Read once after the options are parsed; a bad file ends the run through ReportError.
void ReadSliceDivisionScheme(const CoderSettings& settings, SliceState& slice_state, const std::string& file_name);
void ReadSliceOrder(SliceState& slice_state, const std::string& file_name);
void SetSequentialSliceOrder(SliceState& slice_state);

// Motion search of a P picture in slice mode, run by MotionEstimatePicture after PrepareMV
// in place of its raster pass: rectangular slices are searched here slice by slice inside
// their segment windows; free-running slices only keep the planes for ScanSlices.
void MotionEstimateSlices(EncoderContext& e, const std::uint8_t* source, const std::uint8_t* reference,
                          const std::uint8_t* interpolated);

// Slice walks, in place of the GOB scans.
void ScanSlices(EncoderContext& e, const codec::Image& source, const InterReference& reference, codec::Bits& bits,
                codec::Image& reconstruction);
void CodeIntraSlices(EncoderContext& e, const codec::Image& source, int qp, codec::Bits& bits,
                     codec::Image& reconstruction);

// The two P-picture walks behind ScanSlices.
void ScanFreeRunningSlices(EncoderContext& e, const codec::Image& source, const InterReference& reference,
                           codec::Bits& bits, codec::Image& reconstruction);
void ScanRectangularSlices(EncoderContext& e, const codec::Image& source, const InterReference& reference,
                           codec::Bits& bits, codec::Image& reconstruction);

// True, and a new slice begins, when the current free-running slice has used its budget.
bool SliceBudgetReached(const CoderSettings& settings, SliceState& slice_state, codec::Bits& bits);

// Segment window of a rectangular slice (luminance samples) and the neighbour flags of its
// macroblock at (column, row).
void SetSliceSegmentWindow(ScanState& scan, const SliceRect& slice);
void SetRectangularNeighbourFlags(ScanState& scan, const SliceRect& slice, int column, int row);
// Neighbour flags of the free-running macroblock with raster address `index`,
// in the slice that began at slice_state.slice_first_mb.
void SetFreeRunningNeighbourFlags(EncoderContext& e, int index);

}  // namespace qorv::encoder
