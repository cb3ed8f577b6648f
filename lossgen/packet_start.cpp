/*
 * Classifies a packet by the fields right after its start code and keeps the picture state those
 * fields depend on. ReadPacketStart updates `syntax` at a picture header and consults it for the
 * GOBs and slices that follow, so packets must be passed in stream order.
 */
#include "lossgen/packet_start.h"

#include <optional>

#include "codec/picture_format.h"
#include "codec/picture_geometry.h"
#include "lossgen/start_code.h"

namespace volmar {
namespace {

constexpr int GN_BITS = 5;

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
  qorv::codec::FieldReader in(data, first_bit + START_CODE_BITS, end_bit);
  StartFields fields;
  const std::optional<int> gn = in.Read(GN_BITS);
  if (gn && *gn == 0) {
    fields.start = PacketStart::PICTURE;
    qorv::codec::ReadPictureFormat(in, syntax);
    return fields;
  }
  if (!syntax.slice_mode) {
    fields.start = PacketStart::GOB;
    // Becomes -1 when the packet ends within these five bits.
    fields.number = gn.value_or(-1);
    return fields;
  }
  // The five bits read begin SEPB1 and the MBA; read the address again from its start.
  fields.start = PacketStart::SLICE;
  qorv::codec::FieldReader slice(data, first_bit + START_CODE_BITS + 1, end_bit);
  // The address width depends on the picture format; without a valid one the number stays -1.
  if (qorv::codec::ValidSourceFormat(syntax.source_format)) {
    fields.number = slice.Read(qorv::codec::MbaWidth(syntax.source_format)).value_or(-1);
  }
  return fields;
}

}  // namespace volmar
