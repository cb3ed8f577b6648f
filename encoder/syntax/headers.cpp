// Picture layer (baseline PTYPE or PLUSPTYPE), the picture extension block that announces
// data partitioning and header extension, and the GOB and slice headers.
#include "encoder/syntax/headers.h"

#include <cstdio>

#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/slice_scheme.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv {

namespace {

// Adds up the bits of the fields written through it.
class FieldWriter {
 public:
  explicit FieldWriter(int error_flag) : error_flag_(error_flag) {}
  void Put(int count, int value, int element = SE_NONE) {
    WriteBits(count, static_cast<std::uint32_t>(value), error_flag_, element);
    bits_ += count;
  }
  void Flag(bool on, int element = SE_NONE) { Put(1, on ? 1 : 0, element); }
  int bits() const { return bits_; }

 private:
  int error_flag_;
  int bits_ = 0;
};

void WriteTraceLine(std::int64_t position) {
  if (!run_files.stream_open || run_files.trace == nullptr) return;
  std::fprintf(run_files.trace, "%d\t%d\t%d\t%d\n", settings.frame_number, settings.pels, settings.lines,
               static_cast<int>(position));
}

// PTYPE bits 6-13 (from the format on), PQUANT and CPM of the baseline header.
void WriteBaselineType(FieldWriter& out) {
  out.Put(3, pict.source_format);
  out.Put(1, pict.coding_type);
  out.Flag(pict.unrestricted_mv != 0);
  out.Flag(false);  // syntax-based arithmetic coding
  out.Flag(settings.advanced_prediction);
  out.Flag(false);  // PB-frames
  out.Put(5, pict.quant);
  out.Flag(false);  // CPM
}

// PLUSPTYPE: UFEP, OPPTYPE, MPPTYPE, then CPM, SSS and PQUANT.
void WriteExtendedType(FieldWriter& out) {
  out.Put(3, 0b111);
  out.Put(3, pict.ufep);
  if (pict.ufep != 0) {
    out.Put(3, pict.source_format);
    out.Flag(pict.custom_pcf != 0);
    out.Flag(pict.unrestricted_mv != 0);
    out.Flag(false);  // syntax-based arithmetic coding
    out.Flag(settings.advanced_prediction);
    out.Flag(settings.advanced_intra);
    out.Flag(settings.deblocking_filter);
    out.Flag(settings.slice_mode);
    out.Flag(pict.reference_selection != 0);
    out.Flag(settings.isd_mode);
    out.Flag(settings.alternative_inter_vlc);
    out.Flag(settings.modified_quantization);
    out.Put(4, 0b1000);
  }
  out.Put(3, pict.coding_type);
  out.Flag(settings.reference_resampling);
  out.Flag(settings.reduced_resolution);
  out.Flag(pict.rtype != 0);
  out.Put(3, 0b001);
  out.Flag(false);  // CPM
  if (pict.ufep != 0 && settings.slice_mode) {
    out.Flag(settings.slice_shape == RECTANGULAR);
    out.Flag(settings.slice_order == ARBITRARY);
  }
  out.Put(5, pict.quant);
}

// Header extension fields that end every GOB and slice header: the flag, and with it a copy
// of the picture's TR, type and quantizer.
void WriteHeaderExtension(FieldWriter& out, int quant) {
  out.Flag(settings.hec_mode, SE_HEC_FLAG);
  if (!settings.hec_mode) return;
  out.Put(8, pict.temporal_reference, SE_HEC_TR);
  out.Put(1, pict.coding_type, SE_HEC_PTYPE);
  out.Put(5, quant, SE_HEC_QUANT);
}

// SEPB1, MBA and SEPB2, the fields before the quantizer of a full slice header; SEPB2 keeps
// a long MBA from imitating a start code.
void WriteSliceAddress(FieldWriter& out, int mba) {
  out.Put(1, 1, SE_SEPB1);
  const int mba_width = MbaWidth();
  out.Put(mba_width, mba, SE_MBA);
  if (mba_width >= 10) out.Put(1, 1, SE_SEPB2);
}

// SWI of a rectangular slice, then SEPB3.
void WriteSliceWidth(FieldWriter& out) {
  if (settings.slice_shape == RECTANGULAR) {
    const int index = slice_state.current_slice;
    if (index < 0 || index >= static_cast<int>(slice_state.slices.size())) ReportError("Illegal slice number %d\n", index);
    out.Put(SwiWidth(), slice_state.slices[index].width - 1, SE_SWI);
  }
  out.Put(1, 1, SE_SEPB3);
}

constexpr int MBA_WIDTHS[6] = {0, 6, 7, 9, 11, 13};
constexpr int SWI_WIDTHS[6] = {0, 4, 4, 5, 6, 7};

int WidthByFormat(const int (&widths)[6]) {
  if (pict.source_format < SQCIF || pict.source_format > CIF16) ReportError("Illegal coding format\n");
  return widths[pict.source_format];
}

}  // namespace

int WritePictureHeader() {
  FieldWriter out(PictureErrorFlag());
  if (!settings.dp_mode) WriteTraceLine(StreamPosition());
  out.Put(17, 1, SE_PSC);
  // The packet assembler has just written out the previous packet and the two whole bytes of
  // the prefix; those two bytes are where this picture begins.
  if (settings.dp_mode) WriteTraceLine(StreamPosition() - 2);
  out.Put(5, 0);  // GN 0
  out.Put(8, pict.temporal_reference);
  out.Put(5, 0b10000);  // marker, zero bit, split screen, document camera, freeze release
  if (settings.extended_ptype) {
    WriteExtendedType(out);
  } else {
    WriteBaselineType(out);
  }
  if (settings.dp_mode || settings.hec_mode) return out.bits() + WritePictureExtension();
  out.Flag(pict.pei != 0);
  return out.bits();
}

// PEI 1, PSUPP (submode, header extension flag, 0001), PEI 0.
int WritePictureExtension() {
  FieldWriter out(PictureErrorFlag());
  out.Put(1, 1);
  out.Put(3, settings.dp_submode);
  out.Flag(settings.hec_mode);
  out.Put(4, 0b0001);
  out.Put(1, 0);
  return out.bits();
}

int WriteGobHeader(int gn, int quant) {
  FieldWriter out(-1);
  out.Put(17, 1, SE_START_CODE);
  out.Put(5, gn, SE_GN);
  out.Put(2, 0, SE_GFID);
  out.Put(5, quant, SE_GQUANT);
  WriteHeaderExtension(out, quant);
  return out.bits();
}

int WriteSliceHeader(int mba, int quant) {
  FieldWriter out(-1);
  out.Put(17, 1, SE_START_CODE);
  WriteSliceAddress(out, mba);
  out.Put(5, quant, SE_SQUANT);
  WriteSliceWidth(out);
  out.Put(2, 0, SE_GFID);
  WriteHeaderExtension(out, quant);
  return out.bits();
}

int WriteFirstSliceHeader(int mba) {
  FieldWriter out(-1);
  WriteSliceAddress(out, mba);
  WriteSliceWidth(out);
  return out.bits();
}

int MbaWidth() { return WidthByFormat(MBA_WIDTHS); }
int SwiWidth() { return WidthByFormat(SWI_WIDTHS); }

}  // namespace qorv
