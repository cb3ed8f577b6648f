// INTRA pictures: every macroblock coded intra with the picture quantizer, GOB headers on
// every GOB after the first when a sync interval is set, or the slice walk in slice mode.
#include "encoder/common/coder_state.h"
#include "encoder/driver/picture_store.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/transform/transform.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/headers.h"

namespace qorv {

void CodeIntraMacroblock(int column, int row, int type, const Image& source, int qp, Bits& bits,
                         Image& reconstruction) {
  pict.mb_number = column + row * settings.mb_columns;
  bits.no_intra += 1;
  MacroblockSamples samples;
  MacroblockCoefficients levels;
  LoadMacroblock(column, row, source, samples);
  EncodeMacroblock(samples, qp, type, levels);
  const int cbp = ComputeCbp(levels, type);
  WriteMacroblockHeader(type, 0, cbp, bits);
  WriteBlocks(levels, type, cbp, bits);
  // The source copy is overwritten by the reconstruction.
  DecodeMacroblock(levels, qp, type, samples);
  ClipMacroblock(samples);
  StoreMacroblock(column, row, samples, reconstruction);
}

ImagePtr CodeIntraPicture(const Image& source, int qp, Bits& bits) {
  ImagePtr reconstruction = InitImage(settings.pels * settings.lines);
  ClearBits(bits);
  pict.quant = qp;
  bits.header += WritePictureHeader();
  if (settings.slice_mode) {
    CodeIntraSlices(source, qp, bits, *reconstruction);
  } else {
    for (int row = 0; row < settings.mb_rows; ++row) {
      // Unlike P pictures, every GOB after the first gets a header whatever the interval.
      if (pict.sync_interval != 0 && row > 0) bits.header += WriteGobHeader(row, qp);
      for (int column = 0; column < settings.mb_columns; ++column)
        CodeIntraMacroblock(column, row, INTRA, source, qp, bits, *reconstruction);
    }
  }
  pict.mean_quant = static_cast<float>(qp);
  return reconstruction;
}

}  // namespace qorv
