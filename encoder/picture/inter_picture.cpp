// P pictures: motion estimation for the whole picture, then the macroblock scan with the
// picture header, GOB headers, quantizer changes spread by DQUANT, and every macroblock
// coded INTER, INTRA (with or without a quantizer change) or skipped.
#include <cstdio>
#include <cstdint>
#include <new>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/macroblock/macroblock_coders.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/rate/rate_control.h"
#include "codec/prediction.h"
#include "encoder/transform/transform.h"
#include "codec/vector_field.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/headers.h"

namespace qorv::encoder {

namespace {

// An interval of 0 turns segments off, and testing it first keeps the modulo from dividing by
// zero. With 3, rows 0, 3 and 6 qualify.
bool StartsSegment(const CoderSettings& settings, int row) { return settings.sync_interval != 0 && row % settings.sync_interval == 0; }

}  // namespace

void CodeInterPicture(EncoderContext& e, const codec::Image& source, const codec::Image& reference, int qp,
                      codec::Bits& bits, codec::Image& reconstruction) {
  std::fprintf(e.out, "Coding P frame %d... ", e.sequence.frame_number);
  ClearBits(bits);
  std::vector<std::uint8_t> interpolated;
  try {
    interpolated = codec::InterpolateImage(reference.lum.data(), e.settings.pels, e.settings.lines);
  } catch (const std::bad_alloc&) {
    ReportError("Memory allocation is failed: InterpolateImage()\n");
  }
  MotionEstimatePicture(e, source.lum.data(), reference.lum.data(), interpolated.data());
  const InterReference predicted_from{&reference, interpolated.data()};
  // With a target bit rate the caller's qp is replaced. This has to run before the scan, because
  // it also sets the target bits and global adjustment that MacroblockQuantizer reads, and because
  // mean_quant still holds the preceding picture's mean here.
  if (e.settings.bit_rate != 0) qp = PictureQuantizer(e.sequence.rate_control, e.settings, e.picture.mean_quant, e.out);
  e.scan.requested_quant = e.scan.previous_quant = e.scan.current_quant = qp;
  e.picture.dquant = 0;
  if (e.settings.slice_mode)
    ScanSlices(e, source, predicted_from, bits, reconstruction);
  else
    ScanPicture(e, source, predicted_from, bits, reconstruction);
  // ScanPicture takes each macroblock's type from this field, so it is released only after the
  // scan.
  FreeVectorField(e.picture.vectors);
  std::fprintf(e.out, "done\n");
}

void ScanPicture(EncoderContext& e, const codec::Image& source, const InterReference& reference, codec::Bits& bits,
                 codec::Image& reconstruction) {
  int coded = 0;
  float quant_sum = 0.0f;
  for (int row = 0; row < e.settings.mb_rows; ++row) {
    // Compares the bits spent so far with an even share of the target. For 99 macroblocks and 9900
    // target bits, 11 coded ones should have used 1100; at 48000 bit/s, 1500 spent adds 0.1 of
    // mean_quant.
    if (e.settings.bit_rate != 0) e.scan.requested_quant = MacroblockQuantizer(e.sequence.rate_control, e.settings, e.picture.mean_quant, coded, bits);
    if (row == 0) {
      // WritePictureHeader gets only the context, so the quantizer must be stored there first.
      e.picture.quant = e.scan.requested_quant;
      bits.header += WritePictureHeader(e);
      e.scan.previous_quant = e.scan.current_quant = e.scan.requested_quant;
    } else if (StartsSegment(e.settings, row)) {
      bits.header += WriteGobHeader(e, row, e.scan.requested_quant);
      // The header was given this quantizer, so the scan restarts from it with no change pending.
      // Rows without a header keep the running values and approach a new request through
      // ComputeDquant.
      e.scan.previous_quant = e.scan.current_quant = e.scan.requested_quant;
    }
    e.scan.neighbours.new_segment = StartsSegment(e.settings, row);
    for (int column = 0; column < e.settings.mb_columns; ++column) {
      e.scan.neighbours.first_in_row = column == 0;
      e.scan.neighbours.last_in_row = column == e.settings.mb_columns - 1;
      // Field indices are one higher than macroblock positions: macroblock (0, 0) sits at (1, 1).
      // Through the reference, the type change below lands in the field.
      codec::MotionVector& v = e.picture.vectors.At(row + 1, column + 1);
      e.picture.dquant = ComputeDquant(e.scan);
      v.type = ApplyQuantChange(e.picture.dquant, v.type);
      int cbp = 0;
      CodeMacroblock(e, column, row, v.type, source, reference, bits, reconstruction, &cbp);
      quant_sum += static_cast<float>(e.scan.current_quant);
      coded += 1;
    }
  }
  // Feeds the next picture's rate control; skipped macroblocks count too.
  e.picture.mean_quant = quant_sum / static_cast<float>(coded);
}

}  // namespace qorv::encoder
