// Motion vector prediction from the neighbouring macroblocks and the difference sent as MVD.
#include <algorithm>

#include "encoder/common/coder_state.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "codec/vector_field.h"
#include "encoder/syntax/symbol_writers.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv {

namespace {

// What the border row above the picture supplies: above is not available.
constexpr int kAboveOutside = 2 * NO_VECTOR;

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

// Applies the neighbourhood flags; an unavailable above row leaves only the left candidate.
int PredictComponent(Candidates c) {
  if (scan.first_in_row) c.left = 0;
  if (scan.last_in_row) c.above_right = 0;
  if (scan.new_segment) c.above = kAboveOutside;
  if (c.above == kAboveOutside) c.above = c.above_right = c.left;
  return Median(c);
}

int HalfPelX(const MotionVector& v) { return 2 * v.dx + v.half_dx; }
int HalfPelY(const MotionVector& v) { return 2 * v.dy + v.half_dy; }

// Brings a difference into the MVD range -32..31.
int Fold(int d) {
  if (d < -32) return d + 64;
  if (d > 31) return d - 64;
  return d;
}

int WriteComponent(int d) {
  if (settings.rvlc_mode) return WriteSignedUniversal(d, -1, SE_MVD);
  return WriteMvd(d < 0 ? d + 64 : d);
}

}  // namespace

void PredictVector(int field_column, int field_row, int* px, int* py) {
  if (settings.rvlc_mode) {
    *px = 0;
    *py = 0;
    return;
  }
  const MotionVector& left = vector_field.At(field_row, field_column - 1);
  const MotionVector& above = vector_field.At(field_row - 1, field_column);
  const MotionVector& above_right = vector_field.At(field_row - 1, field_column + 1);
  *px = PredictComponent({HalfPelX(left), HalfPelX(above), HalfPelX(above_right)});
  *py = PredictComponent({HalfPelY(left), HalfPelY(above), HalfPelY(above_right)});
}

void WriteVectorDifference(Bits& bits, int column, int row) {
  int px = 0;
  int py = 0;
  PredictVector(column + 1, row + 1, &px, &py);
  const MotionVector& v = vector_field.At(row + 1, column + 1);
  bits.vectors += WriteComponent(Fold(HalfPelX(v) - px));
  bits.vectors += WriteComponent(Fold(HalfPelY(v) - py));
}

}  // namespace qorv
