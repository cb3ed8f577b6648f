// The loss trace: a header line, then one CSV line per packet or piece.
#pragma once

#include <cstdio>

#include "lossgen/packetiser.h"

namespace volmar {

constexpr const char* LOSS_TRACE_HEADER = "index,first_bit,bits,starts_with,picture,gob_or_mba,send_ms,lost\n";

constexpr double NO_SEND_TIME = -1.0;  // written as an empty field

// Both write through the stream's buffer; errors show in ferror and at closing.
void WriteTraceHeader(std::FILE* trace);
void WriteTraceLine(std::FILE* trace, const Packet& packet, double send_ms, bool lost);

}  // namespace volmar
