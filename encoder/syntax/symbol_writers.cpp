// Macroblock-layer symbols in the H.263 codes, and their reversible forms built from the
// universal code.
#include "encoder/syntax/symbol_writers.h"

#include <cstdint>

#include "encoder/common/report_error.h"
#include "codec/types.h"
#include "encoder/syntax/syntax_element.h"
#include "codec/code_tables.h"

namespace qorv::encoder {

namespace {

// Returns the length it sent, so a writer's bit count comes from the same table entry as its code.
int Put(BitWriter& out, codec::VlcCode code, int element) {
  out.Put(code.length, code.bits, -1, element);
  return code.length;
}

// LEVEL of an escape: the signed level in 8-bit two's complement.
std::uint32_t EscapeLevel(int level, bool negative) {
  // A negative level 5 gives 256 - 5 = 251; the mask keeps the field from spilling into its
  // neighbours once the escape writers shift it into place.
  return static_cast<std::uint32_t>(negative ? 256 - level : level) & 0xFF;
}

}  // namespace

int WriteMcbpcIntra(BitWriter& out, int cbp, int type) {
  if (type != codec::INTRA && type != codec::INTRA_Q)
    ReportError("Illegal macroblock type %d in an INTRA picture\n", type);
  // Each type has four consecutive entries, one per value of the two chroma bits of cbp; the
  // subtraction makes INTRA the first row.
  return Put(out, codec::MCBPC_INTRA_CODES[(type - codec::INTRA) * 4 + (cbp & 3)].code, SE_MCBPC);
}

int WriteMcbpcInter(BitWriter& out, int cbp, int type) {
  if (type < codec::INTER || type > codec::INTRA_Q) ReportError("Illegal macroblock type %d in a P picture\n", type);
  return Put(out, codec::MCBPC_INTER_CODES[type * 4 + (cbp & 3)].code, SE_MCBPC);
}

int WriteCbpy(BitWriter& out, int cbp, int type) {
  const int cbpy = (cbp >> 2) & 15;
  const bool intra = type == codec::INTRA || type == codec::INTRA_Q;
  // Other types look up the complement, so an inter cbpy of 0 reads entry 15 while an intra one
  // reads entry 0.
  return Put(out, codec::CBPY_CODES[intra ? cbpy : 15 - cbpy].code, SE_CBPY);
}

int WriteMvd(BitWriter& out, int d) {
  if (d < 0 || d > 63) ReportError("Illegal motion vector difference %d\n", d);
  // Values from 32 up stand for negative differences: 63 has magnitude 1 and 32 has magnitude 32,
  // so the table is read only at 0 to 32.
  const int magnitude = d < 32 ? d : 64 - d;
  int bits = Put(out, codec::MVD_CODES[magnitude].code, SE_MVD);
  if (d != 0) {
    out.Put(1, d >= 32 ? 1 : 0, -1, SE_MVD);
    ++bits;
  }
  return bits;
}

int WriteTcoef(BitWriter& out, int run, int level, int last) {
  const codec::TcoefEntry* entry = codec::FindTcoef(last, run, level);
  // A return of 0 means nothing was written, and the event still needs another form such as
  // WriteTcoefEscape.
  return entry == nullptr ? 0 : Put(out, entry->code, SE_TCOEF);
}

// ESCAPE, LAST (1), RUN (6), LEVEL (8): 22 bits.
int WriteTcoefEscape(BitWriter& out, int run, int level, bool negative, int last) {
  const std::uint32_t value = (std::uint32_t{codec::TCOEF_ESCAPE.bits} << 15) | (std::uint32_t(last & 1) << 14) |
                              (std::uint32_t(run & 63) << 8) | EscapeLevel(level, negative);
  out.Put(22, value, -1, SE_TCOEF);
  return 22;
}

// U(n) for n > 0: a 0, then for j = K-1 .. 0 bit j of r and a marker (1, or 0 at j = 0),
// where 2^K <= n + 2 < 2^(K+1) and r = n + 2 - 2^K.
int WriteUniversal(BitWriter& out, int n, int error_flag, int element) {
  if (n < 0) ReportError("Illegal universal code number %d\n", n);
  if (n == 0) {
    out.Put(1, 1, error_flag, element);
    return 1;
  }
  const std::uint64_t m = static_cast<std::uint64_t>(n) + 2;
  int k = 0;
  while ((m >> (k + 1)) != 0) ++k;
  const std::uint64_t r = m - (std::uint64_t{1} << k);
  std::uint64_t code = 0;
  // With n = 3, m is 5, k is 2 and r is 1; the pairs 01 and 10 follow the leading 0, giving 00110
  // in 5 bits.
  for (int j = k - 1; j >= 0; --j) code = (code << 2) | (((r >> j) & 1) << 1) | (j != 0 ? 1 : 0);
  const int length = 2 * k + 1;  // the leading 0 is already in place
  // The largest int n takes 63 bits, too many for one 32-bit value, so the upper part goes out
  // first.
  if (length > 32) out.Put(length - 32, static_cast<std::uint32_t>(code >> 32), error_flag, element);
  out.Put(length > 32 ? 32 : length, static_cast<std::uint32_t>(code), error_flag, element);
  return length;
}

int WriteSignedUniversal(BitWriter& out, int v, int error_flag, int element) {
  // Positive v takes the even numbers and negative v the odd ones: 3 gives 6, -3 gives 5. The
  // 64-bit arithmetic keeps the doubling from overflowing before the range check.
  const std::int64_t n = v > 0 ? 2 * std::int64_t{v} : v < 0 ? -2 * std::int64_t{v} - 1 : 0;
  if (n > 0x7FFFFFFF) ReportError("Illegal universal code value %d\n", v);
  return WriteUniversal(out, static_cast<int>(n), error_flag, element);
}

int WriteTcoefRvlc(BitWriter& out, int run, int level, int last, bool negative) {
  const int rank = TcoefRank(last, run, level);
  // Rank 0 has to stop here, since WriteUniversal would send it as the valid one-bit code for 0.
  if (rank == 0) return 0;
  return WriteSignedUniversal(out, negative ? -rank : rank, -1, SE_TCOEF);
}

// 1, LAST (1), RUN (6), LEVEL (8), 1: 17 bits.
int WriteTcoefRvlcEscape(BitWriter& out, int run, int level, bool negative, int last) {
  const std::uint32_t value = (1u << 16) | (std::uint32_t(last & 1) << 15) | (std::uint32_t(run & 63) << 9) |
                              (EscapeLevel(level, negative) << 1) | 1u;
  out.Put(17, value, -1, SE_TCOEF);
  return 17;
}

int TcoefRank(int last, int run, int level) {
  const codec::TcoefEntry* entry = codec::FindTcoef(last, run, level);
  return entry == nullptr ? 0 : entry->rank;
}

}  // namespace qorv::encoder
