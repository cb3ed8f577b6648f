// What a packet begins with, read from the fields after its start code: a picture (GN 0),
// a slice (in pictures that announce the slice structured mode) or a GOB. The picture
// headers carry the state that the later headers need: the format and the slice mode.
#pragma once

#include <cstdint>

#include "codec/picture_format.h"

namespace volmar {

enum class PacketStart { HEADER, PICTURE, GOB, SLICE, PIECE };

// The trace's word for each kind.
const char* PacketStartName(PacketStart start);

// The most bits after a start code that ReadPacketStart looks at.
constexpr int PACKET_START_BITS = 64;

// Picture header state that persists over the pictures that do not repeat it (UFEP 0).
using StreamSyntax = qorv::codec::PictureFormat;

struct StartFields {
  PacketStart start = PacketStart::GOB;
  int number = -1;  // GN or MBA; -1 when the packet has none or it is cut off
};

// Reads the fields of a packet whose start code is at bit `first_bit` of data; only bits
// before `end_bit` belong to the packet.
StartFields ReadPacketStart(const uint8_t* data, uint64_t first_bit, uint64_t end_bit,
                            StreamSyntax& syntax);

}  // namespace volmar
