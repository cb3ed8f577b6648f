#include "lossgen/packet_start.h"

#include <optional>

#include "lossgen/start_code.h"

namespace volmar {
namespace {

constexpr int EXTENDED_FORMAT = 7;   // PTYPE source format "extended PTYPE"
constexpr int UFEP_PRESENT = 1;      // UFEP 001: OPPTYPE follows
constexpr int OPPTYPE_BEFORE_SLICE_FLAG = 6;  // custom PCF, UMV, SAC, AP, AIC, DF
constexpr int PICTURE_TYPE_FIXED_BITS = 5;    // marker, zero, split screen, camera, freeze
constexpr int TR_BITS = 8;
constexpr int GN_BITS = 5;

// MBA widths of the slice header by source format (SQCIF .. 16CIF).
constexpr int MBA_WIDTHS[6] = {0, 6, 7, 9, 11, 13};

bool KnownFormat(int format) { return format >= 1 && format <= 5; }

class FieldReader {
 public:
  FieldReader(const uint8_t* data, uint64_t at, uint64_t end) : data_(data), at_(at), end_(end) {}
  std::optional<int> Read(int count) {
    if (at_ + static_cast<uint64_t>(count) > end_) return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i, ++at_) {
      value = (value << 1) | ((data_[at_ / 8] >> (7 - at_ % 8)) & 1);
    }
    return value;
  }

 private:
  const uint8_t* data_;
  uint64_t at_;
  uint64_t end_;
};

// PTYPE and, in an extended header, OPPTYPE up to the slice structured flag.
void ReadPictureType(FieldReader& in, StreamSyntax& syntax) {
  if (!in.Read(TR_BITS) || !in.Read(PICTURE_TYPE_FIXED_BITS)) return;
  const std::optional<int> format = in.Read(3);
  if (!format) return;
  if (*format != EXTENDED_FORMAT) {
    syntax = StreamSyntax{false, KnownFormat(*format) ? *format : 0};
    return;
  }
  const std::optional<int> ufep = in.Read(3);
  if (!ufep || *ufep != UFEP_PRESENT) return;  // the last announced state stays
  const std::optional<int> extended_format = in.Read(3);
  if (!extended_format || !in.Read(OPPTYPE_BEFORE_SLICE_FLAG)) return;
  const std::optional<int> slice_flag = in.Read(1);
  if (!slice_flag) return;
  syntax = StreamSyntax{*slice_flag != 0, KnownFormat(*extended_format) ? *extended_format : 0};
}

}  // namespace

const char* PacketStartName(PacketStart start) {
  switch (start) {
    case PacketStart::HEADER: return "header";
    case PacketStart::PICTURE: return "picture";
    case PacketStart::GOB: return "gob";
    case PacketStart::SLICE: return "slice";
    case PacketStart::PIECE: return "piece";
  }
  return "";
}

StartFields ReadPacketStart(const uint8_t* data, uint64_t first_bit, uint64_t end_bit,
                            StreamSyntax& syntax) {
  FieldReader in(data, first_bit + START_CODE_BITS, end_bit);
  StartFields fields;
  const std::optional<int> gn = in.Read(GN_BITS);
  if (gn && *gn == 0) {
    fields.start = PacketStart::PICTURE;
    ReadPictureType(in, syntax);
    return fields;
  }
  if (!syntax.slice_mode) {
    fields.start = PacketStart::GOB;
    fields.number = gn.value_or(-1);
    return fields;
  }
  // The five bits read begin SEPB1 and the MBA; read the address again from its start.
  fields.start = PacketStart::SLICE;
  FieldReader slice(data, first_bit + START_CODE_BITS + 1, end_bit);
  if (KnownFormat(syntax.source_format)) {
    fields.number = slice.Read(MBA_WIDTHS[syntax.source_format]).value_or(-1);
  }
  return fields;
}

}  // namespace volmar
