/*
 * Parses one macroblock's syntax fields from the bit reader into a MacroblockData record. The mode
 * comes first, because it resets the record and its type then decides whether CBPY is inverted,
 * whether DQUANT and a vector follow and which blocks are read. ReadMacroblock chains the steps
 * for the plain order, while partitioned packets call them one by one over many macroblocks. A
 * step that fails returns false and leaves the reason in the record's fault.
 */
#include "decoder/syntax/macroblock_reader.h"

#include "decoder/syntax/block_reader.h"
#include "decoder/syntax/universal_code.h"
#include "codec/code_tables.h"

namespace qorv::decoder {

namespace {

// Stuffing codes may repeat; a long run of them is damage.
constexpr int MAX_STUFFING = 16;
// DQUANT codes 0..3 -> change.
constexpr int DQUANT_CHANGE[4] = {-1, -2, 1, 2};
// Vectors (and so the reversible codes' differences, sent without prediction) in half-pels.
constexpr int VECTOR_MIN = -32;
constexpr int VECTOR_MAX = 31;

// Returns false so that a caller can record the fault and fail in one expression, as in `ok ||
// Fail(mb, check)`.
bool Fail(MacroblockData* mb, Check check) {
  mb->fault = check;
  return false;
}

// Leaves the fault unset on failure; ReadModeSymbol adds it. In P pictures number 0 means skipped,
// so it must be tested before the table lookup.
bool ReadJointMode(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax, MacroblockData* mb) {
  ForwardBits<BitReader> bits{reader};
  int n = 0;
  if (!ReadUniversal(bits, false, &n)) return false;
  const bool inter = syntax.coding_type == codec::PICTURE_INTER;
  if (inter && n == 0) {
    mb->skipped = true;
    return true;
  }
  const ModeSymbol* symbol = nullptr;
  if (inter && n < static_cast<int>(tables.joint_inter.size())) symbol = &tables.joint_inter[n];
  if (!inter && n < static_cast<int>(tables.joint_intra.size())) symbol = &tables.joint_intra[n];
  if (symbol == nullptr || symbol->type < 0) return false;
  mb->type = symbol->type;
  mb->cbp = symbol->cbpc;
  return true;
}

}  // namespace

bool ReadModeSymbol(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax, MacroblockData* mb) {
  ResetHeader(mb);
  if (syntax.reversible) return ReadJointMode(reader, tables, syntax, mb) || Fail(mb, Check::CODE);
  const bool inter = syntax.coding_type == codec::PICTURE_INTER;
  for (int stuffing = 0; stuffing < MAX_STUFFING; ++stuffing) {
    // Each pass reads COD again, so in P pictures a stuffing code is followed by a fresh COD bit,
    // not directly by the next MCBPC.
    if (inter && reader.ReadFlag()) {
      mb->skipped = true;
      return true;
    }
    const int symbol = ReadVlc(inter ? tables.mcbpc_inter : tables.mcbpc_intra, reader);
    if (symbol < 0) return Fail(mb, Check::CODE);
    const codec::McbpcEntry& e = inter ? codec::MCBPC_INTER_CODES[symbol] : codec::MCBPC_INTRA_CODES[symbol];
    if (e.type == codec::MCBPC_STUFFING) continue;
    if (e.type == codec::INTER4V) return Fail(mb, Check::CODE);  // advanced prediction is not used
    mb->type = e.type;
    mb->cbp = e.cbpc;
    return true;
  }
  return Fail(mb, Check::CODE);
}

bool ReadCbpyAndDquant(BitReader& reader, const CodeTables& tables, MacroblockData* mb) {
  const int cbpy = ReadVlc(tables.cbpy, reader);
  if (cbpy < 0) return Fail(mb, Check::CODE);
  // The mode step left CBPC in the low two bits, so CBPY goes above them. The table holds the
  // intra meaning and inter types use the complement: 12 becomes 3, which with CBPC 1 gives cbp
  // 13.
  mb->cbp |= (IsIntraType(mb->type) ? cbpy : 15 - cbpy) << 2;
  if (HasQuantChange(mb->type)) mb->dquant = DQUANT_CHANGE[reader.Read(2)];
  return true;
}

bool ReadVectorDifference(BitReader& reader, const CodeTables& tables, bool reversible, MacroblockData* mb) {
  int* components[2] = {&mb->mvd_x, &mb->mvd_y};
  for (int* d : components) {
    if (reversible) {
      ForwardBits<BitReader> bits{reader};
      if (!ReadSignedUniversal(bits, false, d)) return Fail(mb, Check::CODE);
      if (*d < VECTOR_MIN || *d > VECTOR_MAX) return Fail(mb, Check::VECTOR_RANGE);
      continue;
    }
    const int magnitude = ReadVlc(tables.mvd, reader);
    // A zero magnitude has no sign bit, so none may be consumed for it.
    if (magnitude < 0) return Fail(mb, Check::CODE);
    *d = magnitude != 0 && reader.ReadFlag() ? -magnitude : magnitude;
  }
  return true;
}

bool ReadBlocks(BitReader& reader, const CodeTables& tables, bool reversible, MacroblockData* mb) {
  const bool intra = IsIntraType(mb->type);
  for (int b = 0; b < 6; ++b) {
    const bool coded = ((mb->cbp >> (5 - b)) & 1) != 0;
    // Block 0 (Y1) tests bit 5 and block 5 (Cr) bit 0. Intra blocks are read even when their bit
    // is clear, with `coded` telling ReadBlock so.
    if (!intra && !coded) continue;
    if (!ReadBlock(reader, tables, reversible, intra, coded, mb->levels.data() + 64 * b, &mb->fault)) return false;
  }
  return true;
}

bool ReadMacroblock(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax, MacroblockData* mb) {
  if (!ReadModeSymbol(reader, tables, syntax, mb)) return false;
  if (mb->skipped) return true;
  if (!ReadCbpyAndDquant(reader, tables, mb)) return false;
  if (HasVector(*mb) && !ReadVectorDifference(reader, tables, syntax.reversible, mb)) return false;
  if (!ReadBlocks(reader, tables, syntax.reversible, mb)) return false;
  // Tested after the blocks, so a fault found by an earlier step is the one kept.
  return !reader.overrun() || Fail(mb, Check::START_CODE);
}

}  // namespace qorv::decoder
