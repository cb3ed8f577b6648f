// Block data: INTRADC and the run-length coded TCOEF events of each block.
#include <cstdlib>

#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/symbol_writers.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv::encoder {

namespace {

// Largest level the TCOEF table codes; larger ones always take the escape.
constexpr int MAX_TABLE_LEVEL = 12;
// INTRADC 128 is sent as all ones (the code 10000000 is reserved).
constexpr int INTRA_DC_OF128 = 255;

bool IsIntra(int type) { return type == codec::INTRA || type == codec::INTRA_Q; }

int WriteEvent(BitWriter& out, bool reversible, int last, int run, int level) {
  const int magnitude = std::abs(level);
  const bool negative = level < 0;
  if (reversible) {
    const int length = WriteTcoefRvlc(out, run, magnitude, last, negative);
    return length > 0 ? length : WriteTcoefRvlcEscape(out, run, magnitude, negative, last);
  }
  if (magnitude <= MAX_TABLE_LEVEL && run < 64) {
    const int length = WriteTcoef(out, run, magnitude, last);
    if (length > 0) {
      out.Put(1, negative ? 1u : 0u, -1, SE_TCOEF);
      return length + 1;
    }
  }
  return WriteTcoefEscape(out, run, magnitude, negative, last);
}

}  // namespace

int WriteBlock(BitWriter& out, bool reversible, int type, const std::int32_t levels[64]) {
  int length = 0;
  int first = 0;
  if (IsIntra(type)) {
    const int dc = levels[0] == 128 ? INTRA_DC_OF128 : levels[0];
    out.Put(8, static_cast<std::uint32_t>(dc), -1, SE_INTRADC);
    length += 8;
    first = 1;
  }
  // An event is written only once the next one (or the block end) tells whether it is last.
  bool pending = false;
  int pending_run = 0;
  int pending_level = 0;
  int run = 0;
  for (int i = first; i < 64; ++i) {
    if (levels[i] == 0) {
      ++run;
      continue;
    }
    if (pending) length += WriteEvent(out, reversible, 0, pending_run, pending_level);
    pending = true;
    pending_run = run;
    pending_level = levels[i];
    run = 0;
  }
  if (pending) length += WriteEvent(out, reversible, 1, pending_run, pending_level);
  return length;
}

void WriteBlocks(BitWriter& out, bool reversible, const codec::MacroblockCoefficients& levels, int type, int cbp,
                 codec::Bits& bits) {
  for (int b = 0; b < 6; ++b) {
    const bool coded = (cbp >> (5 - b)) & 1;
    if (!IsIntra(type) && !coded) continue;
    // An intra block with no AC levels is sent as its INTRADC alone.
    const int length = WriteBlock(out, reversible, type, levels.data() + 64 * b);
    if (b < 4)
      bits.coeff_y += length;
    else
      bits.coeff_c += length;
  }
}

}  // namespace qorv::encoder
