#include "decoder/syntax/partitioned_packet.h"

#include <algorithm>
#include <cstdint>

#include "decoder/syntax/macroblock_reader.h"
#include "decoder/syntax/reversible_blocks.h"
#include "decoder/syntax/universal_code.h"
#include "codec/packet_markers.h"

namespace qorv::decoder {

namespace {

// The first check that failed is the one reported.
void Flag(Check* fault, Check check) {
  if (*fault == Check::NONE) *fault = check;
}

constexpr int MACROBLOCKS_RESERVED = 88;

// Per macroblock: whether a partition gave it. Bytes, not bits: each pass tests one per
// macroblock, and the bit form's shifts and masks cost more than the packet's other work.
using KnownFlags = std::vector<std::uint8_t>;

bool AtMarker(const BitReader& reader, std::uint32_t marker) {
  return reader.Peek(codec::MARKER_BITS) == marker;
}

// Position of a marker at or after `from` and before `end`, or `end`.
std::size_t FindMarker(const BitReader& reader, std::size_t from, std::size_t end, std::uint32_t marker) {
  BitReader probe = reader;
  for (std::size_t at = from; at + codec::MARKER_BITS <= end; ++at) {
    probe.Seek(at);
    if (AtMarker(probe, marker)) return at;
  }
  return end;
}

// Reversible mode codes read backwards from the first marker: the last macroblocks' modes.
int ReadModesBackwards(const BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax,
                       std::size_t begin, std::size_t marker, int count, std::vector<PacketMacroblock>& mbs) {
  ReverseBitReader back(reader, marker, begin);
  int found = 0;
  for (int k = count - 1; k >= 0; --k) {
    int n = 0;
    if (!ReadUniversal(back, true, &n) || back.underrun()) break;
    MacroblockData mb;
    const bool inter = syntax.coding_type == codec::PICTURE_INTER;
    if (inter && n == 0) {
      mb.skipped = true;
    } else {
      const ModeSymbol* symbol = nullptr;
      if (inter && n < static_cast<int>(tables.joint_inter.size())) symbol = &tables.joint_inter[n];
      if (!inter && n < static_cast<int>(tables.joint_intra.size())) symbol = &tables.joint_intra[n];
      if (symbol == nullptr || symbol->type < 0) break;
      mb.type = symbol->type;
      mb.cbp = symbol->cbpc;
    }
    mbs[k].data = mb;
    ++found;
  }
  return found;
}

// Reversible vector differences read backwards from the second marker, for the macroblocks
// from `first` on; returns the first one whose vector was read.
int ReadVectorsBackwards(const BitReader& reader, std::size_t begin, std::size_t marker, int first,
                         std::vector<PacketMacroblock>& mbs, KnownFlags& vector_known) {
  ReverseBitReader back(reader, marker, begin);
  int reached = static_cast<int>(mbs.size());
  for (int k = static_cast<int>(mbs.size()) - 1; k >= first; --k) {
    if (!HasVector(mbs[k].data)) {
      reached = k;
      continue;
    }
    int y = 0;
    int x = 0;
    if (!ReadSignedUniversal(back, true, &y) || !ReadSignedUniversal(back, true, &x) || back.underrun()) break;
    if (vector_known[k] && (mbs[k].data.mvd_x != x || mbs[k].data.mvd_y != y)) {
      vector_known[k] = false;  // the two directions disagree: neither is trusted
      break;
    }
    mbs[k].data.mvd_x = x;
    mbs[k].data.mvd_y = y;
    vector_known[k] = true;
    reached = k;
  }
  return reached;
}

// Whether the reader stands at the packet end, or before the zero bits that align a picture's
// end (more than 7 of them when a lost packet moved the data before the realigned start code).
bool AtPacketEnd(const BitReader& reader, std::size_t end) {
  const std::size_t at = reader.position();
  if (at > end) return false;
  if (end == reader.size()) return reader.ZerosFrom(at);
  if (end - at > 7) return false;
  for (std::size_t bit = at; bit < end; ++bit)
    if (reader.BitAt(bit) != 0) return false;
  return true;
}

// The block data forwards. With reversible codes, when that pass fails or does not end at the
// packet end, also from the end backwards: macroblocks before the forward pass's failure and
// after the backward pass's stand; where both passes decoded a macroblock, it stands only when
// they placed it at the same bits.
void ReadBlockPartition(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax, std::size_t end,
                        std::vector<PacketMacroblock>& mbs, KnownFlags& known, Check* fault) {
  const int count = static_cast<int>(mbs.size());
  const std::size_t begin = reader.position();
  int forward = 0;
  std::size_t failed_at = end;  // the damage lies before this bit
  for (; forward < count; ++forward) {
    PacketMacroblock& m = mbs[forward];
    m.blocks_begin = reader.position();
    if (!m.data.skipped && (!ReadBlocks(reader, tables, syntax.reversible, &m.data) || reader.overrun())) {
      failed_at = reader.position();
      break;
    }
    m.blocks_end = reader.position();
    known[forward] = true;
  }
  if (forward == count && AtPacketEnd(reader, end)) return;
  // The block data ends where the packet ends; a read past the data is damage too.
  const Check read_fault = forward < count ? mbs[forward].data.fault : Check::PARTITION;
  Flag(fault, read_fault != Check::NONE ? read_fault : Check::START_CODE);
  if (!syntax.reversible) return;

  std::vector<BlockLayout> layout(mbs.size());
  for (int k = 0; k < count; ++k) {
    const MacroblockData& d = mbs[k].data;
    layout[k] = {!d.skipped && IsIntraType(d.type), d.skipped ? 0 : d.cbp};
  }
  const int clean_from = forward < count ? forward + 1 : count;
  const BackwardBlocks back = FindBlocksBackwards(reader, tables, layout, begin, end, clean_from);
  // The damage lies after the earliest bit the backward parse reached, or the stream's own
  // parse would have got further: a forward macroblock reaching beyond that bit may be wrong.
  for (int k = 0; k < std::min(back.first, forward); ++k) known[k] = mbs[k].blocks_end <= back.reached;
  for (int k = back.first; k < count; ++k) {
    PacketMacroblock& m = mbs[k];
    const std::size_t from = back.starts[k - back.first];
    const std::size_t to = back.starts[k - back.first + 1];
    if (k < forward) {
      known[k] = m.blocks_begin == from && m.blocks_end == to;
      continue;
    }
    if (!back.certain[k - back.first] || from < failed_at) continue;
    // The codes between the boundaries read the same forwards as backwards.
    MacroblockData data = m.data;
    BitReader blocks = reader;
    blocks.Seek(from);
    if (!data.skipped && (!ReadBlocks(blocks, tables, true, &data) || blocks.position() != to)) continue;
    m.data = data;
    m.blocks_begin = from;
    m.blocks_end = to;
    known[k] = true;
  }
}

// The modes, forwards up to the first marker, each read into its place: a record holds its
// levels, so copies cost. Room for a GOB row of the largest picture up front. False when the
// modes do not reach the marker; `mbs` then holds those read before the failure.
bool ReadModePartition(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax,
                       const PacketLimits& limits, std::vector<PacketMacroblock>& mbs, Check* fault) {
  mbs.reserve(static_cast<std::size_t>(std::clamp(limits.capacity, 0, MACROBLOCKS_RESERVED)));
  while (!AtMarker(reader, codec::FIRST_MARKER)) {
    if (static_cast<int>(mbs.size()) == limits.capacity || reader.position() >= limits.end) {
      Flag(fault, Check::PARTITION);  // no first marker where the modes can end
      return false;
    }
    PacketMacroblock& m = mbs.emplace_back();
    m.recovery = Recovery::COMPLETE;
    if (!ReadModeSymbol(reader, tables, syntax, &m.data)) {
      Flag(fault, m.data.fault);
      mbs.pop_back();
      return false;
    }
  }
  return true;
}

// After a failed mode partition: with reversible codes and a count the next header tells, the
// forward modes before the failure stand and the backward ones fill in from the first marker,
// where the reader is left. False when nothing can be recovered (`mbs` is then emptied).
bool RecoverModes(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax,
                  const PacketLimits& limits, std::size_t begin, std::vector<PacketMacroblock>& mbs,
                  KnownFlags& mode_known) {
  const std::size_t marker = FindMarker(reader, reader.position(), limits.end, codec::FIRST_MARKER);
  const int count = limits.expected_count;
  if (!syntax.reversible || marker == limits.end || count == 0 || count > limits.capacity) {
    mbs.clear();
    return false;
  }
  const int front = static_cast<int>(mbs.size());
  mbs.resize(static_cast<std::size_t>(count));
  mode_known.assign(static_cast<std::size_t>(count), false);
  for (int k = 0; k < front && k < count; ++k) mode_known[k] = true;
  std::vector<PacketMacroblock> back_modes = mbs;
  const int found = ReadModesBackwards(reader, tables, syntax, begin, marker, count, back_modes);
  for (int k = count - found; k < count; ++k) {
    if (k < front && mode_known[k]) {
      mode_known[k] = back_modes[k].data.skipped == mbs[k].data.skipped && back_modes[k].data.type == mbs[k].data.type &&
                      back_modes[k].data.cbp == mbs[k].data.cbp;
    } else {
      mbs[k] = back_modes[k];
      mode_known[k] = true;
    }
  }
  reader.Seek(marker);
  return true;
}

// The vector differences, forwards up to the second marker; when that fails, with reversible
// codes also backwards from the marker. The reader is left at the second marker (or the packet
// end when there is none).
void ReadVectorPartition(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax,
                         const PacketLimits& limits, bool modes_ok, const KnownFlags& mode_known,
                         std::vector<PacketMacroblock>& mbs, KnownFlags& vector_known, Check* fault) {
  const int count = static_cast<int>(mbs.size());
  const std::size_t vectors_begin = reader.position();
  int front_vectors = 0;
  bool vectors_ok = modes_ok;
  for (; front_vectors < count; ++front_vectors) {
    PacketMacroblock& m = mbs[front_vectors];
    if (!mode_known[front_vectors]) {
      vectors_ok = false;
      break;
    }
    if (!HasVector(m.data)) continue;
    if (!ReadVectorDifference(reader, tables, syntax.reversible, &m.data)) {
      Flag(fault, m.data.fault);
      vectors_ok = false;
      break;
    }
    vector_known[front_vectors] = true;
  }
  if (vectors_ok && !AtMarker(reader, codec::SECOND_MARKER)) {
    Flag(fault, Check::PARTITION);  // the vector partition does not end at its marker
    vectors_ok = false;
  }
  if (vectors_ok) return;
  Flag(fault, Check::PARTITION);
  const std::size_t marker = FindMarker(reader, vectors_begin, limits.end, codec::SECOND_MARKER);
  if (syntax.reversible && marker != limits.end) {
    bool tail_modes_known = true;
    for (int k = front_vectors; k < count; ++k) tail_modes_known = tail_modes_known && mode_known[k];
    if (tail_modes_known) ReadVectorsBackwards(reader, vectors_begin, marker, front_vectors, mbs, vector_known);
  }
  if (marker == limits.end) {
    for (int k = 0; k < count; ++k) vector_known[k] = vector_known[k] && k < front_vectors;
  }
  reader.Seek(marker);
}

// CBPY and DQUANT of the coded macroblocks, only forwards: the macroblocks described before the
// first failure (or the first whose mode is not known).
int ReadCbpyPartition(BitReader& reader, const CodeTables& tables, const KnownFlags& mode_known,
                      std::vector<PacketMacroblock>& mbs, Check* fault) {
  const int count = static_cast<int>(mbs.size());
  int described = 0;
  for (; described < count; ++described) {
    PacketMacroblock& m = mbs[described];
    if (!mode_known[described]) break;
    m.quant_known = true;
    if (m.data.skipped) continue;
    if (!ReadCbpyAndDquant(reader, tables, &m.data)) {
      Flag(fault, m.data.fault);
      m.quant_known = false;
      break;
    }
  }
  return described;
}

// What each macroblock keeps from the partitions that gave it.
void SetRecovery(const KnownFlags& mode_known, const KnownFlags& vector_known, const KnownFlags& blocks_known,
                 std::vector<PacketMacroblock>& mbs) {
  for (std::size_t k = 0; k < mbs.size(); ++k) {
    PacketMacroblock& m = mbs[k];
    const bool vector_ok = !HasVector(m.data) || vector_known[k];
    if (!mode_known[k] || !vector_ok) {
      m.recovery = Recovery::LOST;
    } else if (m.data.skipped || blocks_known[k]) {
      m.recovery = Recovery::COMPLETE;
    } else {
      m.recovery = IsIntraType(m.data.type) ? Recovery::LOST : Recovery::PREDICTION_ONLY;
      m.data.blocks_known = false;
    }
  }
}

}  // namespace

void ReadPartitionedPacket(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax,
                           const PacketLimits& limits, std::vector<PacketMacroblock>& mbs, Check* fault) {
  *fault = Check::NONE;
  mbs.clear();
  const std::size_t begin = reader.position();

  const bool modes_ok = ReadModePartition(reader, tables, syntax, limits, mbs, fault);
  KnownFlags mode_known(mbs.size(), true);
  if (!modes_ok && !RecoverModes(reader, tables, syntax, limits, begin, mbs, mode_known)) return;
  reader.Skip(codec::MARKER_BITS);

  KnownFlags vector_known(mbs.size(), false);
  ReadVectorPartition(reader, tables, syntax, limits, modes_ok, mode_known, mbs, vector_known, fault);
  reader.Skip(codec::MARKER_BITS);

  KnownFlags blocks_known(mbs.size(), false);
  // The block data begins where the CBPY partition ends, which only a whole one tells.
  if (ReadCbpyPartition(reader, tables, mode_known, mbs, fault) == static_cast<int>(mbs.size())) {
    ReadBlockPartition(reader, tables, syntax, limits.end, mbs, blocks_known, fault);
  } else {
    Flag(fault, Check::PARTITION);
  }
  SetRecovery(mode_known, vector_known, blocks_known, mbs);
}

}  // namespace qorv::decoder
