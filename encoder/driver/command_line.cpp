// The settings derived once the options are scanned, in their fixed order: the y4m header,
// format and sizes, required input, rates, warnings, header form, mode checks, slice files, trace name.
#include "encoder/driver/command_line.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/console_key.h"
#include "encoder/driver/option_scan.h"
#include "encoder/rate/rate_control.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/driver/raw_input_checks.h"
#include "encoder/driver/usage.h"
#include "encoder/driver/y4m_input.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv {

const char* const DEFAULT_SDS_FILE = "../common/Slice_data/sds0.sds";
const char* const DEFAULT_ORD_FILE = "../common/Slice_data/ord0.ord";

namespace {

constexpr const char* FORMAT_LINES[] = {
    "",
    "Encoding format: SQCif(128x96)\n",
    "Encoding format: QCif(176x144)\n",
    "Encoding format: Cif(352x288)\n",
    "Encoding format: 4Cif(704x576)\n",
    "Encoding format: 16Cif(1408x1152)\n",
};

bool HasExtension(const std::string& name, const char* extension) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot, std::string::npos, extension) == 0;
}

void SetFormat(EncoderContext& e) {
  if (!SetPictureSize(e.settings, e.settings.source_format)) ReportError("Illegal coding format\n");
  std::fprintf(e.out, "%s", FORMAT_LINES[e.settings.source_format]);
}

void RequireInput(EncoderContext& e) {
  if (!e.settings.input_file.empty()) return;
  PrintUsage(e.out);
  ReportError("Required input parameter '-i <filename>' missing\n");
}

// A negative skip would never advance the input (-S) or divide by zero (-O).
void RefuseNegativeSkips(EncoderContext& e) {
  if (e.settings.frame_step < 1)
    ReportError("Illegal value for option -S: %d (frames to skip must be 0 or more)\n", e.settings.frame_step - 1);
  if (e.settings.source_step < 1)
    ReportError("Illegal value for option -O: %d (frames to skip must be 0 or more)\n", e.settings.source_step - 1);
}

// The picture header carries the submode in 3 bits. A number whose low bits read as 0 or 5
// would announce ordinary order or reversible codes for packets written otherwise.
void RefuseMisleadingSubmode(EncoderContext& e) {
  if (!e.settings.dp_mode) return;
  const int announced = e.settings.dp_submode & 7;
  const bool partitioned = e.settings.dp_submode != 0;
  if ((announced == 0 && partitioned) || (announced == 5 && !e.settings.rvlc_mode))
    ReportError("Illegal value for option -9: %d (sent in 3 bits it would announce submode %d)\n", e.settings.dp_submode,
                announced);
}

// Every rate divides something: zero, negative, NaN or infinite ones give no meaningful run.
// -Z is read as an integer, so it is always finite.
void RefuseMeaninglessFrameRates(EncoderContext& e) {
  const float target = e.settings.target_rate;
  if (!(std::isfinite(target) && target > 0.0f))
    ReportError("Illegal value for option -R: %g (a frame rate must be a finite number above 0)\n",
                static_cast<double>(target));
  if (!(e.settings.reference_rate > 0.0f))
    ReportError("Illegal value for option -Z: %g (a frame rate must be a finite number above 0)\n",
                static_cast<double>(e.settings.reference_rate));
}

// The input rate truncates to whole pictures per second; a -Z near INT_MAX would leave the
// int range in the conversion.
void SetSourceRate(EncoderContext& e) {
  const float rate = e.settings.reference_rate / static_cast<float>(e.settings.source_step);
  e.settings.source_rate = rate >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(rate);
  e.settings.source_period = 1.0f / static_cast<float>(e.settings.source_rate);
  ResetRateControl(e.sequence.rate_control);
}

// Rate control counts its budgets in int bits: one per input period, one per coded picture.
// An input rate that truncates to 0 has no period; the frame skipping drains the buffer one
// period at a time, so a period must hold a bit; and a picture's target must fit the counters.
void RefuseUnusableBitBudgets(EncoderContext& e) {
  if (e.settings.bit_rate == 0) return;
  if (e.settings.source_rate < 1)
    ReportError("Illegal value for option -O: %d (the input rate %g / %d is below one picture per second)\n",
                e.settings.source_step - 1, static_cast<double>(e.settings.reference_rate), e.settings.source_step);
  if (BitsPerSourcePeriod(e.settings) < 1)
    ReportError("Illegal bit rate for option -r: %d (less than one bit per input picture period)\n", e.settings.bit_rate);
  const double picture_target = static_cast<double>(e.settings.bit_rate) / static_cast<double>(e.settings.target_rate);
  if (picture_target > static_cast<double>(INT_MAX))
    ReportError("Illegal value for option -R: %g (with -r %d that is %g bits per picture, more than the bit counters hold)\n",
                static_cast<double>(e.settings.target_rate), e.settings.bit_rate, picture_target);
}

void WarnAboutRates(EncoderContext& e) {
  if (e.settings.inter_quant == 0 || e.settings.intra_quant == 0) {
    std::fprintf(e.err, "Warning:");
    std::fprintf(e.err, "QP is zero. Bitstream will not be correctly decodable\n");
  }
  if (e.settings.reference_rate != 25.0f && e.settings.reference_rate != 30.0f)
    std::fprintf(e.err, "Warning: Reference frame rate should be 25 or 30 fps\n");
}

void PrintFrameRates(EncoderContext& e) {
  e.settings.encoding_rate =
      e.settings.reference_rate / (static_cast<float>(e.settings.source_step) * static_cast<float>(e.settings.frame_step));
  if (e.settings.bit_rate != 0)
    std::fprintf(e.out, "Encoding frame rate: variable\n");
  else
    std::fprintf(e.out, "Encoding frame rate: %.2f\n", e.settings.encoding_rate);
  std::fprintf(e.out, "Reference frame rate : %.2f\n", e.settings.reference_rate);
  std::fprintf(e.out, "Orig. seq. frame rate: %.2f\n\n", e.settings.reference_rate / static_cast<float>(e.settings.source_step));
}

void SetHeaderForm(EncoderContext& e) {
  e.settings.extended_ptype = e.settings.slice_mode || e.settings.isd_mode || e.settings.advanced_prediction ||
                            e.settings.advanced_intra || e.settings.deblocking_filter ||
                            e.settings.alternative_inter_vlc || e.settings.modified_quantization ||
                            e.settings.reference_resampling || e.settings.reduced_resolution ||
                            e.settings.unlimited_unrestricted_mv;
}

// Free-running slices end anywhere in a row, so they cannot bound an independent segment.
void RefuseIsdWithFreeRunningSlices(EncoderContext& e) {
  if (e.settings.isd_mode && e.settings.slice_mode && e.settings.slice_shape == FREE_RUNNING)
    ReportError(
        "ISD mode cannot be used with free-running slices: independent segments need rectangular slices "
        "or GOB groups\n");
}

void CheckIsdSegments(EncoderContext& e) {
  if (!e.settings.isd_mode || e.settings.slice_mode || e.settings.sync_interval != 0) return;
  std::fprintf(e.out, "Warning:\n");
  std::fprintf(e.out, "ISD mode needs Slice Structured or GOB sync insertion modes.\n");
  std::fprintf(e.out, "None of them are in use now. To automatically switch on\n");
  std::fprintf(e.out, "GOB sync insertion mode press any key. In other case stop \n");
  std::fprintf(e.out, "the program and launch it with changed parameters\n");
  std::fflush(e.out);
  e.settings.sync_interval = 1;
  WaitForKey();
}

void ReadSliceFiles(EncoderContext& e) {
  if (!e.settings.slice_mode) return;
  if (e.settings.slice_shape == RECTANGULAR) ReadSliceDivisionScheme(e, e.settings.sds_file);
  if (e.settings.slice_order == ARBITRARY)
    ReadSliceOrder(e, e.settings.ord_file);
  else
    SetSequentialSliceOrder(e);
}

}  // namespace

bool HasSdsExtension(const std::string& name) { return HasExtension(name, ".sds"); }
bool HasOrdExtension(const std::string& name) { return HasExtension(name, ".ord"); }

void ParseCommandLine(EncoderContext& e, int argc, const char* const* argv) {
  ScanOptions(e, argc, argv);
  const bool y4m = !e.settings.input_file.empty() && StartsAsY4m(e.settings.input_file);
  if (y4m) ReadY4mHeader(e);
  SetFormat(e);
  RequireInput(e);
  RefuseNegativeSkips(e);
  RefuseMisleadingSubmode(e);
  RefuseMeaninglessFrameRates(e);
  SetSourceRate(e);
  RefuseUnusableBitBudgets(e);
  WarnAboutRates(e);
  if (!y4m) WarnAboutRawInput(e);
  PrintFrameRates(e);
  SetHeaderForm(e);
  RefuseIsdWithFreeRunningSlices(e);
  CheckIsdSegments(e);
  ReadSliceFiles(e);
  e.settings.trace_file = e.settings.stream_file + ".psnr";
  if (e.settings.dp_mode) InstallPacketAssembler(e);
}

}  // namespace qorv
