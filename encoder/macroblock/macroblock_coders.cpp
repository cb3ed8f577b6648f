// The macroblock coders of INTRA and P pictures, shared by the GOB scans and the slice
// walks: prediction, transform, the macroblock layer and the reconstruction of one macroblock.
#include "encoder/macroblock/macroblock_coders.h"

#include "codec/inverse_transform.h"
#include "codec/prediction.h"
#include "codec/vector_field.h"
#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/macroblock/inter_prediction.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/transform/transform.h"

namespace qorv::encoder {

namespace {

// Codes one macroblock into the bit stream and stores its reconstruction, built from the quantized
// levels rather than the source. CodeMacroblock picks the inter or intra path by type. For a
// quantizer change, ComputeDquant and ApplyQuantChange belong before it, with the step in
// e.picture.dquant, where the header writer reads it. scan.previous_quant then records the
// quantizer of the last macroblock that was not skipped.
bool IsZeroVector(const codec::MotionVector& v) {
  return v.dx == 0 && v.dy == 0 && v.half_dx == 0 && v.half_dy == 0;
}

void CodeInterMacroblock(EncoderContext& e, int column, int row, int type, const codec::Image& source,
                         const InterReference& reference, codec::Bits& bits, codec::Image& reconstruction, int* cbp) {
  const int x = 16 * column;
  const int y = 16 * row;
  // Vector entries are offset by one from macroblock positions. This is a reference because the
  // skip branch below changes the entry's type.
  codec::MotionVector& v = e.picture.vectors.At(row + 1, column + 1);
  e.picture.mb_number = column + row * e.settings.mb_columns;
  const codec::PictureGeometry geometry = e.settings.geometry();

  // One prediction serves the error and the reconstruction; without coded blocks the
  // reconstruction is the prediction itself, already inside 0..255.
  codec::MacroblockSamples prediction;
  // Holds the prediction error first, then the decoded residual once the levels are taken.
  codec::MacroblockSamples samples;
  codec::MacroblockCoefficients levels;
  PredictInterMacroblock(geometry, v, reference, x, y, prediction, e.err);
  SubtractPrediction(geometry, source, x, y, prediction, samples);
  EncodeMacroblock(samples, e.scan.current_quant, type, levels);
  *cbp = ComputeCbp(levels, type);
  codec::MacroblockSamples& reconstructed = prediction;
  if (*cbp != 0) {
    codec::DecodeMacroblock(levels, e.scan.current_quant, type, samples);
    for (int i = 0; i < 384; ++i) reconstructed[i] += samples[i];
    codec::ClipMacroblock(reconstructed);
  }

  // A nonzero vector alone still needs a header and a vector difference; only a zero vector with
  // no levels can be skipped.
  if (*cbp != 0 || !IsZeroVector(v)) {
    WriteMacroblockHeader(e, type, 0, *cbp, bits);
    bits.no_inter += 1;
    WriteVectorDifference(e, bits, column, row);
    if (*cbp != 0) WriteBlocks(e.bit_writer, e.settings.rvlc_mode, levels, type, *cbp, bits);
    e.scan.previous_quant = e.scan.current_quant;
  } else {
    // A skipped macroblock cannot carry DQUANT: the change waits for the next coded one.
    if (type == codec::INTER_Q) {
      // With previous 10 and current 12, the skip sends no step, so current returns to 10. No
      // level was sent, so the reconstruction does not depend on the quantizer.
      e.scan.current_quant = e.scan.previous_quant;
      e.picture.dquant = 0;
      v.type = codec::INTER;
    }
    WriteMacroblockHeader(e, codec::INTER, 1, 0, bits);
  }
  StoreMacroblock(geometry, column, row, reconstructed, reconstruction);
}

}  // namespace

void CodeIntraMacroblock(EncoderContext& e, int column, int row, int type, const codec::Image& source, int qp,
                         codec::Bits& bits, codec::Image& reconstruction) {
  e.picture.mb_number = column + row * e.settings.mb_columns;
  bits.no_intra += 1;
  codec::MacroblockSamples samples;
  codec::MacroblockCoefficients levels;
  LoadMacroblock(e.settings.geometry(), column, row, source, samples);
  EncodeMacroblock(samples, qp, type, levels);
  const int cbp = ComputeCbp(levels, type);
  WriteMacroblockHeader(e, type, 0, cbp, bits);
  // Called even when cbp is 0, since the pattern leaves out the DC levels of intra blocks.
  WriteBlocks(e.bit_writer, e.settings.rvlc_mode, levels, type, cbp, bits);
  // The source copy is overwritten by the reconstruction.
  codec::DecodeMacroblock(levels, qp, type, samples);
  codec::ClipMacroblock(samples);
  StoreMacroblock(e.settings.geometry(), column, row, samples, reconstruction);
}

// An intra macroblock reports 0 in *cbp, whatever pattern its header carried.
void CodeMacroblock(EncoderContext& e, int column, int row, int type, const codec::Image& source,
                    const InterReference& reference, codec::Bits& bits, codec::Image& reconstruction, int* cbp) {
  switch (type) {
    case codec::INTER:
    case codec::INTER_Q:
      CodeInterMacroblock(e, column, row, type, source, reference, bits, reconstruction, cbp);
      break;
    case codec::INTRA:
    case codec::INTRA_Q:
      CodeIntraMacroblock(e, column, row, type, source, e.scan.current_quant, bits, reconstruction);
      e.scan.previous_quant = e.scan.current_quant;
      *cbp = 0;
      break;
    default:
      ReportError("Unknown Mode: EncodeCurrentFrame().\n");
  }
}

// Leaves previous_quant alone, so a large change spreads over several coded macroblocks: from 10
// towards 15, the quantizer goes 12, 14, 15 with steps 2, 2, 1.
int ComputeDquant(ScanState& scan) {
  scan.current_quant = scan.requested_quant;
  int d = scan.requested_quant - scan.previous_quant;
  if (d > 2) {
    d = 2;
    scan.current_quant = scan.previous_quant + 2;
  }
  if (d < -2) {
    d = -2;
    scan.current_quant = scan.previous_quant - 2;
  }
  return d;
}

// A step of 0 must keep the plain type, because a _Q type makes the header write DQUANT, which has
// no code for 0.
int ApplyQuantChange(int dquant, int type) {
  if (dquant == 0) return type;
  if (type == codec::INTRA) return codec::INTRA_Q;
  if (type == codec::INTER) return codec::INTER_Q;
  return type;
}

}  // namespace qorv::encoder
