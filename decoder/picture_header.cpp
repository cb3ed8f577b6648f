#include "decoder/picture_header.h"

#include "codec/types.h"

namespace qorvdec {

namespace {

constexpr int EXTENDED_FORMAT = 7;
constexpr int MAX_PSUPP_BYTES = 64;

bool ValidFormat(int format) { return format >= qorv::SQCIF && format <= qorv::CIF16; }

// Format, picture type, the four optional modes (none of which this decoder implements),
// PQUANT and CPM.
bool ReadBaselineType(BitReader& reader, int format, PictureHeader* header) {
  header->mode.source_format = format;
  header->format_sent = true;
  header->coding_type = static_cast<int>(reader.Read(1));
  const std::uint32_t options = reader.Read(4);  // UMV, SAC, AP, PB
  header->quant = static_cast<int>(reader.Read(5));
  const bool cpm = reader.ReadFlag();
  return options == 0 && !cpm;
}

// OPPTYPE (when UFEP is 1), MPPTYPE, CPM, SSS and PQUANT.
bool ReadExtendedType(BitReader& reader, const StreamMode& previous, PictureHeader* header) {
  StreamMode& mode = header->mode;
  const std::uint32_t ufep = reader.Read(3);
  if (ufep == 1) {
    mode.source_format = static_cast<int>(reader.Read(3));
    const std::uint32_t before_slices = reader.Read(5);  // custom PCF, UMV, SAC, AP, AIC
    const bool deblocking = reader.ReadFlag();
    mode.slice_mode = reader.ReadFlag();
    const bool reference_selection = reader.ReadFlag();
    mode.isd_mode = reader.ReadFlag();
    const std::uint32_t after_isd = reader.Read(2);  // AIV, MQ
    const std::uint32_t tail = reader.Read(4);
    if (before_slices != 0 || deblocking || reference_selection || after_isd != 0 || tail != 0b1000) return false;
    if (!ValidFormat(mode.source_format)) return false;
    header->format_sent = true;
  } else if (ufep == 0) {
    if (!ValidFormat(previous.source_format)) return false;
    mode.source_format = previous.source_format;
    mode.slice_mode = previous.slice_mode;
    mode.isd_mode = previous.isd_mode;
  } else {
    return false;
  }
  header->coding_type = static_cast<int>(reader.Read(3));
  const std::uint32_t resampling = reader.Read(2);  // RPR, RRU
  reader.Skip(1);                                    // rounding type
  const std::uint32_t tail = reader.Read(3);
  const bool cpm = reader.ReadFlag();
  if (header->coding_type > qorv::PICTURE_INTER || resampling != 0 || tail != 0b001 || cpm) return false;
  if (mode.slice_mode) {
    if (ufep == 1) {
      mode.rectangular_slices = reader.ReadFlag();
      mode.arbitrary_order = reader.ReadFlag();
    } else {
      mode.rectangular_slices = previous.rectangular_slices;
      mode.arbitrary_order = previous.arbitrary_order;
    }
  }
  header->quant = static_cast<int>(reader.Read(5));
  mode.extended_ptype = true;
  return true;
}

// PEI and PSUPP bytes. The kit's byte holds submode (3 bits), header extension (1) and 0001.
bool ReadSupplement(BitReader& reader, PictureHeader* header) {
  for (int count = 0; reader.ReadFlag(); ++count) {
    if (count == MAX_PSUPP_BYTES) return false;
    const std::uint32_t psupp = reader.Read(8);
    if (count == 0 && (psupp & 0xF) == 0b0001) {
      StreamMode& mode = header->mode;
      mode.has_psupp = true;
      mode.dp_submode = static_cast<int>(psupp >> 5);
      mode.hec_mode = ((psupp >> 4) & 1) != 0;
    }
  }
  return true;
}

}  // namespace

bool ReadPictureHeader(BitReader& reader, const StreamMode& previous, PictureHeader* header) {
  *header = PictureHeader{};
  if (reader.Read(PSC_BITS) != (1u << 5)) return false;
  header->temporal_reference = static_cast<int>(reader.Read(8));
  // Marker 1, zero bit 0, split screen, document camera, freeze release.
  const std::uint32_t fixed = reader.Read(5);
  if ((fixed >> 3) != 0b10) return false;
  const int format = static_cast<int>(reader.Read(3));
  bool ok = false;
  if (format == EXTENDED_FORMAT) {
    ok = ReadExtendedType(reader, previous, header);
  } else if (ValidFormat(format)) {
    ok = ReadBaselineType(reader, format, header);
  }
  if (!ok || !ValidQuant(header->quant)) return false;
  if (!ReadSupplement(reader, header)) return false;
  StreamMode& mode = header->mode;
  // Submode 0 keeps the macroblock-layer order, which is the plain stream.
  mode.partitioned = mode.has_psupp && mode.dp_submode != 0;
  mode.reversible = mode.has_psupp && mode.dp_submode == 5;
  return !reader.overrun();
}

}  // namespace qorvdec
