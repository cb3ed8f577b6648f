// The settings derived once the options are scanned, in their fixed order: format and
// sizes, required input, rates, warnings, header form, mode checks, slice files, trace name.
#include "encoder/driver/command_line.h"

#include <cstdio>

#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/console_key.h"
#include "encoder/driver/option_scan.h"
#include "encoder/driver/rate_control.h"
#include "encoder/driver/usage.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv {

const char* const kDefaultSdsFile = "../common/Slice_data/sds0.sds";
const char* const kDefaultOrdFile = "../common/Slice_data/ord0.ord";

namespace {

constexpr const char* kFormatLines[] = {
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

void SetFormat() {
  if (!SetPictureSize(pict.source_format)) ReportError("Illegal coding format\n");
  std::printf("%s", kFormatLines[pict.source_format]);
}

void RequireInput() {
  if (!settings.input_file.empty()) return;
  PrintUsage();
  ReportError("Required input parameter '-i <filename>' missing\n");
}

// A negative skip would never advance the input (-S) or divide by zero (-O).
void RefuseNegativeSkips() {
  if (settings.frame_step < 1)
    ReportError("Illegal value for option -S: %d (frames to skip must be 0 or more)\n", settings.frame_step - 1);
  if (settings.source_step < 1)
    ReportError("Illegal value for option -O: %d (frames to skip must be 0 or more)\n", settings.source_step - 1);
}

// The picture header carries the submode in 3 bits. A number whose low bits read as 0 or 5
// would announce ordinary order or reversible codes for packets written otherwise.
void RefuseMisleadingSubmode() {
  if (!settings.dp_mode) return;
  const int announced = settings.dp_submode & 7;
  const bool partitioned = settings.dp_submode != 0;
  if ((announced == 0 && partitioned) || (announced == 5 && !settings.rvlc_mode))
    ReportError("Illegal value for option -9: %d (sent in 3 bits it would announce submode %d)\n", settings.dp_submode,
                announced);
}

void SetSourceRate() {
  pict.source_rate = static_cast<int>(settings.reference_rate / static_cast<float>(settings.source_step));
  settings.source_period = 1.0f / static_cast<float>(pict.source_rate);
  ResetRateControl();
}

// Frame skipping drains the buffer one input period at a time, so a period must hold a bit.
void RefuseTinyBitRate() {
  if (pict.bit_rate != 0 && BitsPerSourcePeriod() < 1)
    ReportError("Illegal bit rate for option -r: %d (less than one bit per input picture period)\n", pict.bit_rate);
}

void WarnAboutRates() {
  if (settings.inter_quant == 0 || settings.intra_quant == 0) {
    std::fprintf(stderr, "Warning:");
    std::fprintf(stderr, "QP is zero. Bitstream will not be correctly decodable\n");
  }
  if (settings.reference_rate != 25.0f && settings.reference_rate != 30.0f)
    std::fprintf(stderr, "Warning: Reference frame rate should be 25 or 30 fps\n");
}

void PrintFrameRates() {
  settings.encoding_rate =
      settings.reference_rate / (static_cast<float>(settings.source_step) * static_cast<float>(settings.frame_step));
  if (pict.bit_rate != 0)
    std::printf("Encoding frame rate: variable\n");
  else
    std::printf("Encoding frame rate: %.2f\n", settings.encoding_rate);
  std::printf("Reference frame rate : %.2f\n", settings.reference_rate);
  std::printf("Orig. seq. frame rate: %.2f\n\n", settings.reference_rate / static_cast<float>(settings.source_step));
}

void SetHeaderForm() {
  settings.extended_ptype = settings.slice_mode || settings.isd_mode || settings.advanced_prediction ||
                            settings.advanced_intra || settings.deblocking_filter ||
                            settings.alternative_inter_vlc || settings.modified_quantization ||
                            settings.reference_resampling || settings.reduced_resolution ||
                            settings.unlimited_unrestricted_mv;
}

// Free-running slices end anywhere in a row, so they cannot bound an independent segment.
void RefuseIsdWithFreeRunningSlices() {
  if (settings.isd_mode && settings.slice_mode && settings.slice_shape == FREE_RUNNING)
    ReportError(
        "ISD mode cannot be used with free-running slices: independent segments need rectangular slices "
        "or GOB groups\n");
}

void CheckIsdSegments() {
  if (!settings.isd_mode || settings.slice_mode || pict.sync_interval != 0) return;
  std::printf("Warning:\n");
  std::printf("ISD mode needs Slice Structured or GOB sync insertion modes.\n");
  std::printf("None of them are in use now. To automatically switch on\n");
  std::printf("GOB sync insertion mode press any key. In other case stop \n");
  std::printf("the program and launch it with changed parameters\n");
  std::fflush(stdout);
  pict.sync_interval = 1;
  WaitForKey();
}

void ReadSliceFiles() {
  if (!settings.slice_mode) return;
  if (settings.slice_shape == RECTANGULAR) ReadSliceDivisionScheme(settings.sds_file);
  if (settings.slice_order == ARBITRARY)
    ReadSliceOrder(settings.ord_file);
  else
    SetSequentialSliceOrder();
}

}  // namespace

bool HasSdsExtension(const std::string& name) { return HasExtension(name, ".sds"); }
bool HasOrdExtension(const std::string& name) { return HasExtension(name, ".ord"); }

void ParseCommandLine(int argc, const char* const* argv) {
  ScanOptions(argc, argv);
  SetFormat();
  RequireInput();
  RefuseNegativeSkips();
  RefuseMisleadingSubmode();
  SetSourceRate();
  RefuseTinyBitRate();
  WarnAboutRates();
  PrintFrameRates();
  SetHeaderForm();
  RefuseIsdWithFreeRunningSlices();
  CheckIsdSegments();
  ReadSliceFiles();
  settings.trace_file = settings.stream_file + ".psnr";
}

}  // namespace qorv
