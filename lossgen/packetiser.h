// Cuts the input into packets where a packetiser for H.263 over packet networks cuts it: a
// packet from each start code up to the next, bytes before the first start code as the
// stream header, and every packet longer than the payload in pieces of at most that size.
#pragma once

#include <cstdint>

#include "lossgen/input_window.h"
#include "lossgen/packet_start.h"

namespace volmar {

struct Packet {
  uint64_t index = 0;
  uint64_t first_bit = 0;  // in the input
  uint64_t bits = 0;
  PacketStart start = PacketStart::HEADER;
  int64_t picture = -1;    // pictures counted from 0 in stream order; -1 before the first
  int number = -1;         // GN of a GOB, MBA of a slice, else -1
};

class Packetiser {
 public:
  // max_payload_bits > 0.
  Packetiser(InputWindow& input, uint64_t max_payload_bits);

  // The next packet or piece, whose bits are held in the input window until the next call;
  // false at the end of the input or after a read error (see the window's error_number).
  bool Next(Packet& packet);

 private:
  InputWindow& input_;
  uint64_t max_bits_;
  uint64_t position_ = 0;       // first bit of the next packet or piece
  bool at_start_code_ = false;  // a start code begins at position_
  bool in_header_ = true;       // still before the first start code
  uint64_t index_ = 0;
  int64_t picture_ = -1;
  StreamSyntax syntax_;
};

}  // namespace volmar
