// The checks that find damage in a segment, each counted by name in the log, the CSV and the
// JSON. A segment counts once, by the check that failed first.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

namespace qorv::decoder {

enum class Check {
  NONE = -1,
  CODE,              // a bit pattern that is no code of its table (or a run of stuffing)
  COEFFICIENT_RUN,   // coefficients past the 64th of a block
  ESCAPE_LEVEL,      // an escaped level of 0 or -128
  INTRADC,           // an INTRADC of 0 or 128
  VECTOR_RANGE,      // a vector difference outside -32..31 half-pels
  VECTOR_OUTSIDE,    // a vector whose prediction leaves the picture
  QUANTIZER,         // DQUANT taking the quantizer outside 1..31
  MACROBLOCK_COUNT,  // more or fewer macroblocks than the next header's address leaves room for
  PARTITION,         // a partition that does not end at its marker, or at the packet's end
  START_CODE,        // macroblock data running into the next start code or past the data
};

inline constexpr const char* CHECK_NAMES[] = {"code",   "coefficient_run", "escape_level",     "intradc",
                                              "vector_range", "vector_outside", "quantizer", "macroblock_count",
                                              "partition",    "start_code"};
inline constexpr std::size_t CHECK_KINDS = std::size(CHECK_NAMES);

// Damaged segments by the check that found them.
struct CheckCounts {
  std::array<int, CHECK_KINDS> found{};
  void Add(Check check) {
    if (check != Check::NONE) ++found[static_cast<std::size_t>(check)];
  }
  void Add(const CheckCounts& other) {
    for (std::size_t k = 0; k < CHECK_KINDS; ++k) found[k] += other.found[k];
  }
};

}  // namespace qorv::decoder
