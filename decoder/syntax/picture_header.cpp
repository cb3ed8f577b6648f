#include "decoder/syntax/picture_header.h"

#include <array>

#include "codec/picture_geometry.h"
#include "codec/types.h"

namespace qorv::decoder {

namespace {

constexpr int CUSTOM_FORMAT = 6;
constexpr int EXTENDED_FORMAT = 7;
constexpr int MAX_PSUPP_BYTES = 64;
constexpr int EXTENDED_PAR = 0b1111;

bool ValidFormat(int format) { return format >= codec::SQCIF && format <= codec::CIF16; }

// One mode flag of PTYPE or OPPTYPE/MPPTYPE, in header order, and what refusing it says.
struct ModeFlag {
  bool supported;
  const char* name;
};

// Baseline PTYPE bits 10..13.
constexpr std::array<ModeFlag, 4> BASELINE_MODES = {{
    {false, "unrestricted motion vectors"},
    {false, "syntax-based arithmetic coding"},
    {false, "advanced prediction"},
    {false, "PB frames"},
}};

// OPPTYPE bits 5..14 after the format. The custom picture clock, slices and independent
// segments are read by the callers of these flags.
constexpr std::array<ModeFlag, 10> OPTIONAL_MODES = {{
    {true, "custom picture clock frequency"},
    {false, "unrestricted motion vectors"},
    {false, "syntax-based arithmetic coding"},
    {false, "advanced prediction"},
    {false, "advanced INTRA coding"},
    {false, "deblocking filter"},
    {true, "slice structured mode"},
    {false, "reference picture selection"},
    {true, "independent segment decoding"},
    {false, "alternative INTER VLC"},
}};
constexpr int CUSTOM_CLOCK_FLAG = 0;
constexpr int SLICE_FLAG = 6;
constexpr int ISD_FLAG = 8;
constexpr const char* MODIFIED_QUANTIZATION = "modified quantization";

// Picture types of MPPTYPE from 2 on: none is decoded here.
constexpr std::array<const char*, 6> OTHER_PICTURE_TYPES = {
    "improved PB frames", "B pictures (temporal scalability)", "EI pictures (SNR or spatial scalability)",
    "EP pictures (SNR or spatial scalability)", nullptr, nullptr};

// Reads the flags; the first set one this decoder does not implement is noted.
template <std::size_t N>
void ReadModeFlags(BitReader& reader, const std::array<ModeFlag, N>& modes, bool set[N], PictureHeader* header) {
  for (std::size_t i = 0; i < N; ++i) {
    set[i] = reader.ReadFlag();
    if (set[i] && !modes[i].supported && header->unsupported_mode == nullptr) header->unsupported_mode = modes[i].name;
  }
}

// Format, picture type, the four optional modes (none of which this decoder implements),
// PQUANT and CPM.
bool ReadBaselineType(BitReader& reader, int format, PictureHeader* header) {
  header->mode.source_format = format;
  header->format_sent = true;
  header->coding_type = static_cast<int>(reader.Read(1));
  bool set[BASELINE_MODES.size()];
  ReadModeFlags(reader, BASELINE_MODES, set, header);
  header->quant = static_cast<int>(reader.Read(5));
  if (reader.ReadFlag() && header->unsupported_mode == nullptr)
    header->unsupported_mode = "continuous presence multipoint";
  return header->unsupported_mode == nullptr;
}

// CPFMT (and EPAR): usable when the size is one of the five formats.
bool ReadCustomFormat(BitReader& reader, PictureHeader* header) {
  const std::uint32_t aspect = reader.Read(4);
  const int pels = (static_cast<int>(reader.Read(9)) + 1) * 4;
  if (!reader.ReadFlag()) return false;
  const int lines = static_cast<int>(reader.Read(9)) * 4;
  if (aspect == 0) return false;
  if (aspect == EXTENDED_PAR) reader.Skip(16);
  for (int format = codec::SQCIF; format <= codec::CIF16; ++format) {
    const codec::PictureGeometry g = codec::GeometryOf(format);
    if (g.pels == pels && g.lines == lines) {
      header->mode.source_format = format;
      return true;
    }
  }
  if (header->unsupported_mode == nullptr) header->unsupported_mode = "custom source format";
  return false;
}

// OPPTYPE (when UFEP is 1), MPPTYPE, CPM, CPFMT, CPCFC, ETR, SSS and PQUANT.
bool ReadExtendedType(BitReader& reader, const StreamMode& previous, PictureHeader* header) {
  StreamMode& mode = header->mode;
  const std::uint32_t ufep = reader.Read(3);
  if (ufep == 1) {
    mode.source_format = static_cast<int>(reader.Read(3));
    bool set[OPTIONAL_MODES.size()];
    ReadModeFlags(reader, OPTIONAL_MODES, set, header);
    mode.custom_clock = set[CUSTOM_CLOCK_FLAG];
    mode.slice_mode = set[SLICE_FLAG];
    mode.isd_mode = set[ISD_FLAG];
    if (reader.ReadFlag() && header->unsupported_mode == nullptr) header->unsupported_mode = MODIFIED_QUANTIZATION;
    if (reader.Read(4) != 0b1000) return false;
    if (mode.source_format != CUSTOM_FORMAT && !ValidFormat(mode.source_format)) return false;
    header->format_sent = true;
  } else if (ufep == 0) {
    if (!ValidFormat(previous.source_format)) return false;
    mode.source_format = previous.source_format;
    mode.custom_clock = previous.custom_clock;
    mode.slice_mode = previous.slice_mode;
    mode.isd_mode = previous.isd_mode;
  } else {
    return false;
  }
  header->coding_type = static_cast<int>(reader.Read(3));
  const bool resampling = reader.ReadFlag();
  const bool reduced_update = reader.ReadFlag();
  header->rounding = static_cast<int>(reader.Read(1));
  if (reader.Read(3) != 0b001) return false;
  if (header->coding_type > codec::PICTURE_INTER) {
    const char* type = OTHER_PICTURE_TYPES[static_cast<std::size_t>(header->coding_type - 2)];
    if (type == nullptr) return false;
    if (header->unsupported_mode == nullptr) header->unsupported_mode = type;
  }
  if (header->unsupported_mode == nullptr && resampling) header->unsupported_mode = "reference picture resampling";
  if (header->unsupported_mode == nullptr && reduced_update) header->unsupported_mode = "reduced-resolution update";
  if (reader.ReadFlag() && header->unsupported_mode == nullptr)
    header->unsupported_mode = "continuous presence multipoint";
  if (header->unsupported_mode != nullptr) return false;
  if (mode.source_format == CUSTOM_FORMAT && !ReadCustomFormat(reader, header)) return false;
  // CPCFC: the clock only times the pictures, which the trace or the TR order does here.
  if (ufep == 1 && mode.custom_clock) reader.Skip(8);
  // ETR: the TR's two high bits; placement follows the low eight, as in baseline headers.
  if (mode.custom_clock) reader.Skip(2);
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

}  // namespace qorv::decoder
