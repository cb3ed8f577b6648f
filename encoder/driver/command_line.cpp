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
#include "encoder/driver/raw_input_checks.h"
#include "encoder/driver/usage.h"
#include "encoder/driver/y4m_input.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv::encoder::driver {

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

void SetFormat(CoderSettings& settings, std::FILE* out) {
  if (!SetPictureSize(settings, settings.source_format)) ReportError("Illegal coding format\n");
  std::fprintf(out, "%s", FORMAT_LINES[settings.source_format]);
}

void RequireInput(const CoderSettings& settings, std::FILE* out) {
  if (!settings.input_file.empty()) return;
  PrintUsage(out);
  ReportError("Required input parameter '-i <filename>' missing\n");
}

// A negative skip would never advance the input (-S) or divide by zero (-O).
void RefuseNegativeSkips(const CoderSettings& settings) {
  if (settings.frame_step < 1)
    ReportError("Illegal value for option -S: %d (frames to skip must be 0 or more)\n", settings.frame_step - 1);
  if (settings.source_step < 1)
    ReportError("Illegal value for option -O: %d (frames to skip must be 0 or more)\n", settings.source_step - 1);
}

// The picture header carries the submode in 3 bits. A number whose low bits read as 0 or 5
// would announce ordinary order or reversible codes for packets written otherwise.
void RefuseMisleadingSubmode(const CoderSettings& settings) {
  if (!settings.dp_mode) return;
  const int announced = settings.dp_submode & 7;
  const bool partitioned = settings.dp_submode != 0;
  if ((announced == 0 && partitioned) || (announced == 5 && !settings.rvlc_mode))
    ReportError("Illegal value for option -9: %d (sent in 3 bits it would announce submode %d)\n", settings.dp_submode,
                announced);
}

// Every rate divides something: zero, negative, NaN or infinite ones give no meaningful run.
// -Z is read as an integer, so it is always finite.
void RefuseMeaninglessFrameRates(const CoderSettings& settings) {
  const float target = settings.target_rate;
  if (!(std::isfinite(target) && target > 0.0f))
    ReportError("Illegal value for option -R: %g (a frame rate must be a finite number above 0)\n",
                static_cast<double>(target));
  if (!(settings.reference_rate > 0.0f))
    ReportError("Illegal value for option -Z: %g (a frame rate must be a finite number above 0)\n",
                static_cast<double>(settings.reference_rate));
}

// The input rate truncates to whole pictures per second; a -Z near INT_MAX would leave the
// int range in the conversion.
void SetSourceRate(CoderSettings& settings) {
  const float rate = settings.reference_rate / static_cast<float>(settings.source_step);
  settings.source_rate = rate >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(rate);
  settings.source_period = 1.0f / static_cast<float>(settings.source_rate);
}

// Rate control counts its budgets in int bits: one per input period, one per coded picture.
// An input rate that truncates to 0 has no period; the frame skipping drains the buffer one
// period at a time, so a period must hold a bit; and a picture's target must fit the counters.
void RefuseUnusableBitBudgets(const CoderSettings& settings) {
  if (settings.bit_rate == 0) return;
  if (settings.source_rate < 1)
    ReportError("Illegal value for option -O: %d (the input rate %g / %d is below one picture per second)\n",
                settings.source_step - 1, static_cast<double>(settings.reference_rate), settings.source_step);
  if (BitsPerSourcePeriod(settings) < 1)
    ReportError("Illegal bit rate for option -r: %d (less than one bit per input picture period)\n", settings.bit_rate);
  const double picture_target = static_cast<double>(settings.bit_rate) / static_cast<double>(settings.target_rate);
  if (picture_target > static_cast<double>(INT_MAX))
    ReportError("Illegal value for option -R: %g (with -r %d that is %g bits per picture, more than the bit counters hold)\n",
                static_cast<double>(settings.target_rate), settings.bit_rate, picture_target);
}

void WarnAboutRates(const CoderSettings& settings, std::FILE* err) {
  if (settings.inter_quant == 0 || settings.intra_quant == 0) {
    std::fprintf(err, "Warning:");
    std::fprintf(err, "QP is zero. Bitstream will not be correctly decodable\n");
  }
  if (settings.reference_rate != 25.0f && settings.reference_rate != 30.0f)
    std::fprintf(err, "Warning: Reference frame rate should be 25 or 30 fps\n");
}

void PrintFrameRates(CoderSettings& settings, std::FILE* out) {
  settings.encoding_rate =
      settings.reference_rate / (static_cast<float>(settings.source_step) * static_cast<float>(settings.frame_step));
  if (settings.bit_rate != 0)
    std::fprintf(out, "Encoding frame rate: variable\n");
  else
    std::fprintf(out, "Encoding frame rate: %.2f\n", settings.encoding_rate);
  std::fprintf(out, "Reference frame rate : %.2f\n", settings.reference_rate);
  std::fprintf(out, "Orig. seq. frame rate: %.2f\n\n", settings.reference_rate / static_cast<float>(settings.source_step));
}

void SetHeaderForm(CoderSettings& settings) {
  settings.extended_ptype = settings.slice_mode || settings.isd_mode || settings.advanced_prediction ||
                            settings.advanced_intra || settings.deblocking_filter ||
                            settings.alternative_inter_vlc || settings.modified_quantization ||
                            settings.reference_resampling || settings.reduced_resolution ||
                            settings.unlimited_unrestricted_mv;
}

// Free-running slices end anywhere in a row, so they cannot bound an independent segment.
void RefuseIsdWithFreeRunningSlices(const CoderSettings& settings) {
  if (settings.isd_mode && settings.slice_mode && settings.slice_shape == FREE_RUNNING)
    ReportError(
        "ISD mode cannot be used with free-running slices: independent segments need rectangular slices "
        "or GOB groups\n");
}

void CheckIsdSegments(CoderSettings& settings, std::FILE* out) {
  if (!settings.isd_mode || settings.slice_mode || settings.sync_interval != 0) return;
  std::fprintf(out, "Warning:\n");
  std::fprintf(out, "ISD mode needs Slice Structured or GOB sync insertion modes.\n");
  std::fprintf(out, "None of them are in use now. To automatically switch on\n");
  std::fprintf(out, "GOB sync insertion mode press any key. In other case stop \n");
  std::fprintf(out, "the program and launch it with changed parameters\n");
  std::fflush(out);
  settings.sync_interval = 1;
  WaitForKey();
}

void ReadSliceFiles(const CoderSettings& settings, SliceState& slice_state) {
  if (!settings.slice_mode) return;
  if (settings.slice_shape == RECTANGULAR) ReadSliceDivisionScheme(settings, slice_state, settings.sds_file);
  if (settings.slice_order == ARBITRARY)
    ReadSliceOrder(slice_state, settings.ord_file);
  else
    SetSequentialSliceOrder(slice_state);
}

}  // namespace

bool HasSdsExtension(const std::string& name) { return HasExtension(name, ".sds"); }
bool HasOrdExtension(const std::string& name) { return HasExtension(name, ".ord"); }

void ParseCommandLine(RunStart& start, int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  CoderSettings& settings = start.settings;
  ScanOptions(start, argc, argv, out, err);
  const bool y4m = !settings.input_file.empty() && codec::StartsAsY4m(settings.input_file);
  if (y4m) ReadY4mHeader(settings, start.input, err);
  SetFormat(settings, out);
  RequireInput(settings, out);
  RefuseNegativeSkips(settings);
  RefuseMisleadingSubmode(settings);
  RefuseMeaninglessFrameRates(settings);
  SetSourceRate(settings);
  RefuseUnusableBitBudgets(settings);
  WarnAboutRates(settings, err);
  if (!y4m) WarnAboutRawInput(settings, err);
  PrintFrameRates(settings, out);
  SetHeaderForm(settings);
  RefuseIsdWithFreeRunningSlices(settings);
  CheckIsdSegments(settings, out);
  ReadSliceFiles(settings, start.slice_state);
  settings.trace_file = settings.stream_file + ".psnr";
}

}  // namespace qorv::encoder::driver
