// The vector field of a P picture, its border entries and the vector prediction over it.
#include "codec/vector_field.h"

#include <algorithm>

namespace qorv::codec {

void PrepareVectorField(VectorField& field, int mb_columns, int mb_rows) {
  field.rows = mb_rows + 1;
  field.entries.assign(static_cast<std::size_t>(field.rows) * VECTOR_FIELD_COLUMNS, MotionVector{});
  // The row above the picture marks "no vector" for the prediction; the side columns give
  // zero vectors. Both are typed INTRA so they are never mistaken for coded macroblocks.
  for (int c = 1; c <= mb_columns; ++c) field.At(0, c) = MotionVector{NO_VECTOR, NO_VECTOR, 0, 0, 0, INTRA};
  for (int r = 0; r < field.rows; ++r) {
    field.At(r, 0) = MotionVector{0, 0, 0, 0, 0, INTRA};
    field.At(r, mb_columns + 1) = MotionVector{0, 0, 0, 0, 0, INTRA};
  }
}

void FreeVectorField(VectorField& field) {
  field.rows = 0;
  field.entries.clear();
  field.entries.shrink_to_fit();
}

namespace {

// What the border row above the picture supplies: above is not available.
constexpr int ABOVE_OUTSIDE = 2 * NO_VECTOR;

struct Candidates {
  int left;
  int above;
  int above_right;
};

int Median(const Candidates& c) {
  const int high = std::max({c.left, c.above, c.above_right});
  const int low = std::min({c.left, c.above, c.above_right});
  return c.left + c.above + c.above_right - high - low;
}

// Applies the neighbour flags; an unavailable above row leaves only the left candidate.
int PredictComponent(const NeighbourFlags& flags, Candidates c) {
  if (flags.first_in_row) c.left = 0;
  if (flags.last_in_row) c.above_right = 0;
  if (flags.new_segment) c.above = ABOVE_OUTSIDE;
  if (c.above == ABOVE_OUTSIDE) c.above = c.above_right = c.left;
  return Median(c);
}

int HalfPelX(const MotionVector& v) { return 2 * v.dx + v.half_dx; }
int HalfPelY(const MotionVector& v) { return 2 * v.dy + v.half_dy; }

}  // namespace

void PredictVector(const VectorField& field, const NeighbourFlags& flags, int field_column, int field_row,
                   int* px, int* py) {
  const MotionVector& left = field.At(field_row, field_column - 1);
  const MotionVector& above = field.At(field_row - 1, field_column);
  const MotionVector& above_right = field.At(field_row - 1, field_column + 1);
  *px = PredictComponent(flags, {HalfPelX(left), HalfPelX(above), HalfPelX(above_right)});
  *py = PredictComponent(flags, {HalfPelY(left), HalfPelY(above), HalfPelY(above_right)});
}

}  // namespace qorv::codec
