// The program's job over buffered streams: packets in, the channel's verdict on each,
// received bits out and one trace line per packet.
#pragma once

#include <cstdint>
#include <cstdio>

#include "lossgen/channel.h"
#include "lossgen/loss_counts.h"

namespace volmar {

struct PacketSettings {
  uint64_t max_payload_bits = 1400 * 8;
  uint64_t overhead_bits = 0;  // per-packet header bits on the channel
  uint64_t keep_first = 0;     // packets never lost at the start
  int64_t keep_pictures = 0;   // pictures whose packets are never lost at the start
  int32_t bitrate = 64000;     // bit/s: gives the send times; 0 gives none
};

enum class TransferStatus { DONE, READ_FAILED, WRITE_FAILED, TRACE_FAILED };

struct TransferOutcome {
  TransferStatus status = TransferStatus::DONE;
  int error_number = 0;  // errno of the failed read or write
  LossCounts counts;
  bool start_codes = false;  // any packet began with a start code
};

// Reads input to its end; `trace` may be null (no trace).
TransferOutcome TransferPackets(std::FILE* input, std::FILE* output, std::FILE* trace,
                                Channel& channel, const PacketSettings& settings);

}  // namespace volmar
