// The macroblocks of one GOB run or slice in sending order, with the neighbour flags that the
// vector prediction of each macroblock needs.
#pragma once

#include "codec/picture_geometry.h"
#include "codec/vector_field.h"

namespace qorv::decoder {

struct WalkStep {
  int column = 0;
  int row = 0;
  codec::NeighbourFlags neighbours;
};

class SegmentWalk {
 public:
  // Raster order from `first_mb` to the picture end (GOBs, free-running slices), or the
  // rectangle of `width` columns from `first_mb` down to the picture bottom.
  SegmentWalk(const codec::PictureGeometry& geometry, int first_mb, int width)
      : columns_(geometry.mb_columns), total_(geometry.macroblocks()), first_(first_mb), width_(width) {}

  // The step of macroblock `index` of the segment; false past its last possible macroblock.
  bool At(int index, WalkStep* step) const {
    if (width_ == 0) {
      const int mb = first_ + index;
      if (mb >= total_) return false;
      step->column = mb % columns_;
      step->row = mb / columns_;
      step->neighbours = codec::RasterRunNeighbours(columns_, first_, mb);
      return true;
    }
    const int first_column = first_ % columns_;
    step->column = first_column + index % width_;
    step->row = first_ / columns_ + index / width_;
    if (step->row >= total_ / columns_) return false;
    step->neighbours =
        codec::RectangleNeighbours(first_column, first_ / columns_, width_, step->column, step->row);
    return true;
  }
  int Capacity() const {
    if (width_ == 0) return total_ - first_;
    return (total_ / columns_ - first_ / columns_) * width_;
  }

 private:
  int columns_;
  int total_;
  int first_;
  int width_;
};

}  // namespace qorv::decoder
