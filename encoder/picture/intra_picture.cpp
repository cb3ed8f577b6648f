// INTRA pictures: every macroblock coded intra with the picture quantizer, GOB headers on
// every GOB after the first when a sync interval is set, or the slice walk in slice mode.
#include "encoder/common/encoder_context.h"
#include "encoder/common/picture_alloc.h"
#include "encoder/macroblock/macroblock_coders.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/transform/transform.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/headers.h"

namespace qorv::encoder {

codec::ImagePtr CodeIntraPicture(EncoderContext& e, const codec::Image& source, int qp, codec::Bits& bits) {
  codec::ImagePtr reconstruction = TakeImage(e.pictures, e.settings.pels * e.settings.lines);
  ClearBits(bits);
  e.picture.quant = qp;
  bits.header += WritePictureHeader(e);
  if (e.settings.slice_mode) {
    CodeIntraSlices(e, source, qp, bits, *reconstruction);
  } else {
    for (int row = 0; row < e.settings.mb_rows; ++row) {
      // Unlike P pictures, every GOB after the first gets a header whatever the interval.
      if (e.settings.sync_interval != 0 && row > 0) bits.header += WriteGobHeader(e, row, qp);
      for (int column = 0; column < e.settings.mb_columns; ++column)
        CodeIntraMacroblock(e, column, row, codec::INTRA, source, qp, bits, *reconstruction);
    }
  }
  e.picture.mean_quant = static_cast<float>(qp);
  return reconstruction;
}

}  // namespace qorv::encoder
