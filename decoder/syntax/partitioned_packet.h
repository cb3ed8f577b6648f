// A data-partitioned video packet: modes of all its macroblocks, the first marker, their
// vector differences, the second marker, CBPY and DQUANT, then the block data. With
// reversible codes the mode, vector and block partitions are also read from their ends, so a
// damaged partition still yields the macroblocks on both sides of the damage.
#pragma once

#include <vector>

#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/code_tables.h"
#include "decoder/syntax/macroblock_data.h"

namespace qorv::decoder {

// How much of a macroblock a damaged packet still gave.
enum class Recovery { LOST, PREDICTION_ONLY, COMPLETE };

struct PacketMacroblock {
  PacketMacroblock() {}  // user-provided, so that emplace_back does not zero the levels first

  MacroblockData data;
  Recovery recovery = Recovery::LOST;
  bool quant_known = false;     // its DQUANT was read, so the quantizer after it is known
  std::size_t blocks_begin = 0;  // its block data, where read
  std::size_t blocks_end = 0;
};

struct PacketLimits {
  int capacity = 0;        // most macroblocks the packet can hold
  int expected_count = 0;  // macroblocks in the packet when the next header tells, else 0
  std::size_t end = 0;     // bit position where the packet ends (next start code or data end)
};

// Reads the packet at the reader into `mbs`: the macroblocks found, in order (the vector is
// refilled, so one serves a whole run without allocating per packet). `fault` names the first
// check that failed (NONE: the packet is whole). The reader ends after the block data.
void ReadPartitionedPacket(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax,
                           const PacketLimits& limits, std::vector<PacketMacroblock>& mbs, Check* fault);

}  // namespace qorv::decoder
