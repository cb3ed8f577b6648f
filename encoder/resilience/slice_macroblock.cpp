/*
 * Codes one macroblock for both P-picture slice walks, settling its quantizer change and type
 * before the macroblock coder runs.
 */
#include "encoder/resilience/slice_macroblock.h"

#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_coders.h"
#include "codec/vector_field.h"

namespace qorv::encoder {

int CodeSliceMacroblock(EncoderContext& e, int column, int row, const codec::Image& source,
                        const InterReference& reference, codec::Bits& bits, codec::Image& reconstruction) {
  // The vector field is offset by one in both directions: macroblock (0, 0) is entry (1, 1).
  codec::MotionVector& vector = e.picture.vectors.At(row + 1, column + 1);
  e.picture.dquant = ComputeDquant(e.scan);
  // Needs dquant from the line above; the type is stored back through the reference.
  vector.type = ApplyQuantChange(e.picture.dquant, vector.type);
  int cbp = 0;
  CodeMacroblock(e, column, row, vector.type, source, reference, bits, reconstruction, &cbp);
  return e.scan.current_quant;
}

}  // namespace qorv::encoder
