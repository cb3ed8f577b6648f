// The per-P-picture table of motion vectors: one border row above the picture and a border
// column on each side. Entry [r][c] with r = row + 1, c = column + 1 is a macroblock.
#pragma once

#include <vector>

#include "codec/types.h"

namespace qorv::codec {

struct VectorField {
  int rows = 0;  // mb_rows + 1
  std::vector<MotionVector> entries;  // rows x VECTOR_FIELD_COLUMNS
  MotionVector& At(int r, int c) { return entries[r * VECTOR_FIELD_COLUMNS + c]; }
  const MotionVector& At(int r, int c) const { return entries[r * VECTOR_FIELD_COLUMNS + c]; }
};

// Allocates the field of a picture of mb_columns x mb_rows macroblocks (at most
// VECTOR_FIELD_COLUMNS - 2 columns) and sets its borders; throws std::bad_alloc.
void PrepareVectorField(VectorField& field, int mb_columns, int mb_rows);
void FreeVectorField(VectorField& field);

// Which neighbours the vector prediction of a macroblock may use: none to the left in the
// first column of its segment, none above-right in the last, none above in its first row.
struct NeighbourFlags {
  bool first_in_row = false;
  bool last_in_row = false;
  bool new_segment = false;
};

// Macroblock `mb` (raster address) of a run in raster order that began at `first_mb`: a GOB
// run or a free-running slice, which may start anywhere in a row.
constexpr NeighbourFlags RasterRunNeighbours(int mb_columns, int first_mb, int mb) {
  const int column = mb % mb_columns;
  return NeighbourFlags{column == 0 || mb == first_mb, column == mb_columns - 1, mb - first_mb < mb_columns};
}

// Macroblock (column, row) of a rectangular slice.
constexpr NeighbourFlags RectangleNeighbours(int first_column, int first_row, int width, int column, int row) {
  return NeighbourFlags{column == first_column, column == first_column + width - 1, row == first_row};
}

// The predicted vector (half-pel units) of the macroblock at field position (column, row):
// the median of the left, above and above-right vectors, as the flags allow.
void PredictVector(const VectorField& field, const NeighbourFlags& flags, int field_column, int field_row,
                   int* px, int* py);

}  // namespace qorv::codec
