// The per-P-picture table of motion vectors: one border row above the picture and a border
// column on each side. Entry [r][c] with r = row + 1, c = column + 1 is a macroblock.
#pragma once

#include <vector>

#include "codec/types.h"

namespace qorv {

struct VectorField {
  int rows = 0;  // mb_rows + 1
  std::vector<MotionVector> entries;  // rows x VECTOR_FIELD_COLUMNS
  MotionVector& At(int r, int c) { return entries[r * VECTOR_FIELD_COLUMNS + c]; }
  const MotionVector& At(int r, int c) const { return entries[r * VECTOR_FIELD_COLUMNS + c]; }
};

extern VectorField vector_field;

// Allocates the field of the picture and sets its borders.
void PrepareMV();
void FreeVectorField();

}  // namespace qorv
