// Picture layer (baseline PTYPE or PLUSPTYPE), the picture extension block that announces
// data partitioning and header extension, and the GOB and slice headers.
#include "encoder/syntax/headers.h"

#include <cstdio>

#include "codec/picture_geometry.h"
#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv::encoder {

namespace {

// Adds up the bits of the fields written through it.
class FieldWriter {
 public:
  FieldWriter(BitWriter& writer, int error_flag) : writer_(writer), error_flag_(error_flag) {}
  void Put(int count, int value, int element = SE_NONE) {
    writer_.Put(count, static_cast<std::uint32_t>(value), error_flag_, element);
    bits_ += count;
  }
  void Flag(bool on, int element = SE_NONE) { Put(1, on ? 1 : 0, element); }
  int bits() const { return bits_; }

 private:
  BitWriter& writer_;
  int error_flag_;
  int bits_ = 0;
};

// The field widths of the run's format; a format outside 1..5 cannot be coded.
int CheckedWidth(const CoderSettings& settings, int (*width)(int)) {
  if (!codec::ValidSourceFormat(settings.source_format)) ReportError("Illegal coding format\n");
  return width(settings.source_format);
}

void WriteTraceLine(EncoderContext& e, std::int64_t position) {
  if (!e.run_files.stream_open || e.run_files.trace == nullptr) return;
  std::fprintf(e.run_files.trace, "%d\t%d\t%d\t%d\n", e.sequence.frame_number, e.settings.pels, e.settings.lines,
               static_cast<int>(position));
}

// PTYPE bits 6-13 (from the format on), PQUANT and CPM of the baseline header.
void WriteBaselineType(const CoderSettings& settings, const PictureState& picture, FieldWriter& out) {
  out.Put(3, settings.source_format);
  out.Put(1, picture.coding_type);
  out.Flag(settings.unrestricted_mv != 0);
  out.Flag(false);  // syntax-based arithmetic coding
  out.Flag(settings.advanced_prediction);
  out.Flag(false);  // PB-frames
  out.Put(5, picture.quant);
  out.Flag(false);  // CPM
}

// PLUSPTYPE: UFEP, OPPTYPE, MPPTYPE, then CPM, SSS and PQUANT.
void WriteExtendedType(const CoderSettings& settings, const PictureState& picture, FieldWriter& out) {
  out.Put(3, 0b111);
  out.Put(3, settings.ufep);
  if (settings.ufep != 0) {
    out.Put(3, settings.source_format);
    out.Flag(settings.custom_pcf != 0);
    out.Flag(settings.unrestricted_mv != 0);
    out.Flag(false);  // syntax-based arithmetic coding
    out.Flag(settings.advanced_prediction);
    out.Flag(settings.advanced_intra);
    out.Flag(settings.deblocking_filter);
    out.Flag(settings.slice_mode);
    out.Flag(settings.reference_selection != 0);
    out.Flag(settings.isd_mode);
    out.Flag(settings.alternative_inter_vlc);
    out.Flag(settings.modified_quantization);
    out.Put(4, 0b1000);
  }
  out.Put(3, picture.coding_type);
  out.Flag(settings.reference_resampling);
  out.Flag(settings.reduced_resolution);
  out.Flag(settings.rtype != 0);
  out.Put(3, 0b001);
  out.Flag(false);  // CPM
  if (settings.ufep != 0 && settings.slice_mode) {
    out.Flag(settings.slice_shape == RECTANGULAR);
    out.Flag(settings.slice_order == ARBITRARY);
  }
  out.Put(5, picture.quant);
}

// Header extension fields that end every GOB and slice header: the flag, and with it a copy
// of the picture's TR, type and quantizer.
void WriteHeaderExtension(EncoderContext& e, FieldWriter& out, int quant) {
  out.Flag(e.settings.hec_mode, SE_HEC_FLAG);
  if (!e.settings.hec_mode) return;
  out.Put(8, e.sequence.temporal_reference, SE_HEC_TR);
  out.Put(1, e.picture.coding_type, SE_HEC_PTYPE);
  out.Put(5, quant, SE_HEC_QUANT);
}

// SEPB1, MBA and SEPB2, the fields before the quantizer of a full slice header; SEPB2 keeps
// a long MBA from imitating a start code.
void WriteSliceAddress(const CoderSettings& settings, FieldWriter& out, int mba) {
  out.Put(1, 1, SE_SEPB1);
  const int mba_width = CheckedWidth(settings, codec::MbaWidth);
  out.Put(mba_width, mba, SE_MBA);
  if (mba_width >= 10) out.Put(1, 1, SE_SEPB2);
}

// SWI of a rectangular slice, then SEPB3.
void WriteSliceWidth(const CoderSettings& settings, const SliceState& slice_state, FieldWriter& out) {
  if (settings.slice_shape == RECTANGULAR) {
    const int index = slice_state.current_slice;
    if (index < 0 || index >= static_cast<int>(slice_state.slices.size())) ReportError("Illegal slice number %d\n", index);
    out.Put(CheckedWidth(settings, codec::SwiWidth), slice_state.slices[index].width - 1, SE_SWI);
  }
  out.Put(1, 1, SE_SEPB3);
}

}  // namespace

int WritePictureHeader(EncoderContext& e) {
  FieldWriter out(e.bit_writer, PictureErrorFlag(e.error_injection));
  if (!e.settings.dp_mode) WriteTraceLine(e, e.bit_writer.position());
  out.Put(17, 1, SE_PSC);
  // The packet assembler has just written out the previous packet and the two whole bytes of
  // the prefix; those two bytes are where this picture begins.
  if (e.settings.dp_mode) WriteTraceLine(e, e.bit_writer.position() - 2);
  out.Put(5, 0);  // GN 0
  out.Put(8, e.sequence.temporal_reference);
  out.Put(5, 0b10000);  // marker, zero bit, split screen, document camera, freeze release
  if (e.settings.extended_ptype) {
    WriteExtendedType(e.settings, e.picture, out);
  } else {
    WriteBaselineType(e.settings, e.picture, out);
  }
  if (e.settings.dp_mode || e.settings.hec_mode) return out.bits() + WritePictureExtension(e);
  out.Flag(e.settings.pei != 0);
  return out.bits();
}

// PEI 1, PSUPP (submode, header extension flag, 0001), PEI 0.
int WritePictureExtension(EncoderContext& e) {
  FieldWriter out(e.bit_writer, PictureErrorFlag(e.error_injection));
  out.Put(1, 1);
  out.Put(3, e.settings.dp_submode);
  out.Flag(e.settings.hec_mode);
  out.Put(4, 0b0001);
  out.Put(1, 0);
  return out.bits();
}

int WriteGobHeader(EncoderContext& e, int gn, int quant) {
  FieldWriter out(e.bit_writer, -1);
  out.Put(17, 1, SE_START_CODE);
  out.Put(5, gn, SE_GN);
  out.Put(2, 0, SE_GFID);
  out.Put(5, quant, SE_GQUANT);
  WriteHeaderExtension(e, out, quant);
  return out.bits();
}

int WriteSliceHeader(EncoderContext& e, int mba, int quant) {
  FieldWriter out(e.bit_writer, -1);
  out.Put(17, 1, SE_START_CODE);
  WriteSliceAddress(e.settings, out, mba);
  out.Put(5, quant, SE_SQUANT);
  WriteSliceWidth(e.settings, e.slice_state, out);
  out.Put(2, 0, SE_GFID);
  WriteHeaderExtension(e, out, quant);
  return out.bits();
}

int WriteFirstSliceHeader(EncoderContext& e, int mba) {
  FieldWriter out(e.bit_writer, -1);
  WriteSliceAddress(e.settings, out, mba);
  WriteSliceWidth(e.settings, e.slice_state, out);
  return out.bits();
}

}  // namespace qorv::encoder
