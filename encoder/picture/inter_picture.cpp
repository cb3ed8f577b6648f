// P pictures: motion estimation for the whole picture, then the macroblock scan with the
// picture header, GOB headers, quantizer changes spread by DQUANT, and every macroblock
// coded INTER, INTRA (with or without a quantizer change) or skipped.
#include <cstdio>

#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/rate_control.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/picture/picture_coders.h"
#include "codec/prediction.h"
#include "encoder/transform/transform.h"
#include "codec/vector_field.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/headers.h"

namespace qorv {

InterPictureState inter_picture;

namespace {

bool IsZeroVector(const MotionVector& v) {
  return v.dx == 0 && v.dy == 0 && v.half_dx == 0 && v.half_dy == 0;
}

bool StartsSegment(int row) { return pict.sync_interval != 0 && row % pict.sync_interval == 0; }

void CodeInterMacroblock(int column, int row, int type, const Image& source, Bits& bits,
                         Image& reconstruction, int* cbp) {
  const int x = 16 * column;
  const int y = 16 * row;
  const Image& reference = *inter_picture.reference;
  const std::uint8_t* interpolated = inter_picture.interpolated.data();
  MotionVector& v = vector_field.At(row + 1, column + 1);
  pict.mb_number = column + row * settings.mb_columns;

  // One prediction serves the error and the reconstruction; without coded blocks the
  // reconstruction is the prediction itself, already inside 0..255.
  MacroblockSamples prediction;
  MacroblockSamples samples;
  MacroblockCoefficients levels;
  PredictInterMacroblock(reference, interpolated, x, y, prediction);
  SubtractPrediction(source, x, y, prediction, samples);
  EncodeMacroblock(samples, scan.current_quant, type, levels);
  *cbp = ComputeCbp(levels, type);
  MacroblockSamples& reconstructed = prediction;
  if (*cbp != 0) {
    DecodeMacroblock(levels, scan.current_quant, type, samples);
    for (int i = 0; i < 384; ++i) reconstructed[i] += samples[i];
    ClipMacroblock(reconstructed);
  }

  if (*cbp != 0 || !IsZeroVector(v)) {
    WriteMacroblockHeader(type, 0, *cbp, bits);
    bits.no_inter += 1;
    WriteVectorDifference(bits, column, row);
    if (*cbp != 0) WriteBlocks(levels, type, *cbp, bits);
    scan.previous_quant = scan.current_quant;
  } else {
    // A skipped macroblock cannot carry DQUANT: the change waits for the next coded one.
    if (type == INTER_Q) {
      scan.current_quant = scan.previous_quant;
      pict.dquant = 0;
      v.type = INTER;
    }
    WriteMacroblockHeader(INTER, 1, 0, bits);
  }
  StoreMacroblock(column, row, reconstructed, reconstruction);
}

}  // namespace

void SetReferencePicture(const Image* reference) { inter_picture.reference = reference; }

void CodeInterPicture(const Image& source, int qp, Bits& bits, Image& reconstruction) {
  if (inter_picture.reference == nullptr) ReportError("No reference picture: CodeInterPicture()\n");
  std::printf("Coding P frame %d... ", settings.frame_number);
  ClearBits(bits);
  const Image& reference = *inter_picture.reference;
  inter_picture.interpolated = InterpolateImage(reference.lum.data(), settings.pels, settings.lines);
  MotionEstimatePicture(source.lum.data(), reference.lum.data(), inter_picture.interpolated.data());
  if (pict.bit_rate != 0) qp = PictureQuantizer();
  scan.requested_quant = scan.previous_quant = scan.current_quant = qp;
  pict.dquant = 0;
  if (settings.slice_mode)
    ScanSlices(source, bits, reconstruction);
  else
    ScanPicture(source, bits, reconstruction);
  inter_picture.interpolated.clear();
  inter_picture.interpolated.shrink_to_fit();
  FreeVectorField();
  std::printf("done\n");
}

void ScanPicture(const Image& source, Bits& bits, Image& reconstruction) {
  int coded = 0;
  float quant_sum = 0.0f;
  for (int row = 0; row < settings.mb_rows; ++row) {
    if (pict.bit_rate != 0) scan.requested_quant = MacroblockQuantizer(coded, bits);
    if (row == 0) {
      pict.quant = scan.requested_quant;
      bits.header += WritePictureHeader();
      scan.previous_quant = scan.current_quant = scan.requested_quant;
    } else if (StartsSegment(row)) {
      bits.header += WriteGobHeader(row, scan.requested_quant);
      scan.previous_quant = scan.current_quant = scan.requested_quant;
    }
    scan.new_segment = StartsSegment(row);
    for (int column = 0; column < settings.mb_columns; ++column) {
      scan.first_in_row = column == 0;
      scan.last_in_row = column == settings.mb_columns - 1;
      MotionVector& v = vector_field.At(row + 1, column + 1);
      pict.dquant = ComputeDquant(column, v.type);
      v.type = ApplyQuantChange(v.type);
      int cbp = 0;
      CodeMacroblock(column, row, v.type, source, bits, reconstruction, &cbp);
      quant_sum += static_cast<float>(scan.current_quant);
      coded += 1;
    }
  }
  pict.mean_quant = quant_sum / static_cast<float>(coded);
}

void CodeMacroblock(int column, int row, int type, const Image& source, Bits& bits,
                    Image& reconstruction, int* cbp) {
  switch (type) {
    case INTER:
    case INTER_Q:
      CodeInterMacroblock(column, row, type, source, bits, reconstruction, cbp);
      break;
    case INTRA:
    case INTRA_Q:
      CodeIntraMacroblock(column, row, type, source, scan.current_quant, bits, reconstruction);
      scan.previous_quant = scan.current_quant;
      *cbp = 0;
      break;
    default:
      ReportError("Unknown Mode: EncodeCurrentFrame().\n");
  }
}

int ComputeDquant(int /*column*/, int /*type*/) {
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

int ApplyQuantChange(int type) {
  if (pict.dquant == 0) return type;
  if (type == INTRA) return INTRA_Q;
  if (type == INTER) return INTER_Q;
  return type;
}

}  // namespace qorv
