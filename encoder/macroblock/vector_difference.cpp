// The motion vector difference sent as MVD: the vector less its prediction from the
// neighbouring macroblocks (reversible codes send vectors without prediction).
#include "codec/vector_field.h"
#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/syntax/symbol_writers.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv::encoder {

namespace {

int HalfPelX(const codec::MotionVector& v) { return 2 * v.dx + v.half_dx; }
int HalfPelY(const codec::MotionVector& v) { return 2 * v.dy + v.half_dy; }

// Brings a difference into the MVD range -32..31.
int Fold(int d) {
  if (d < -32) return d + 64;
  if (d > 31) return d - 64;
  return d;
}

int WriteComponent(BitWriter& out, bool reversible, int d) {
  if (reversible) return WriteSignedUniversal(out, d, -1, SE_MVD);
  return WriteMvd(out, d < 0 ? d + 64 : d);
}

}  // namespace

void WriteVectorDifference(EncoderContext& e, codec::Bits& bits, int column, int row) {
  int px = 0;
  int py = 0;
  if (!e.settings.rvlc_mode) PredictVector(e.picture.vectors, e.scan.neighbours, column + 1, row + 1, &px, &py);
  const codec::MotionVector& v = e.picture.vectors.At(row + 1, column + 1);
  bits.vectors += WriteComponent(e.bit_writer, e.settings.rvlc_mode, Fold(HalfPelX(v) - px));
  bits.vectors += WriteComponent(e.bit_writer, e.settings.rvlc_mode, Fold(HalfPelY(v) - py));
}

}  // namespace qorv::encoder
