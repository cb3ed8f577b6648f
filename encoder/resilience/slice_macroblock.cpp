#include "encoder/resilience/slice_macroblock.h"

#include "encoder/common/coder_state.h"
#include "encoder/picture/picture_coders.h"
#include "codec/vector_field.h"

namespace qorv {

int CodeSliceMacroblock(int column, int row, const Image& source, Bits& bits,
                        Image& reconstruction) {
  MotionVector& vector = vector_field.At(row + 1, column + 1);
  pict.dquant = ComputeDquant(column, vector.type);
  vector.type = ApplyQuantChange(vector.type);
  int cbp = 0;
  CodeMacroblock(column, row, vector.type, source, bits, reconstruction, &cbp);
  return scan.current_quant;
}

}  // namespace qorv
