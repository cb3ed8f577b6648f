// The fast motion search: the same vectors, errors and types as the reference routines of
// motion_estimation.h, reached with SIMD sums and lower bounds that skip hopeless candidates.
// It reads the reference views, which must have been built for the planes searched.
#pragma once

#include <cstdint>

#include "codec/types.h"
#include "encoder/common/coder_state.h"
#include "encoder/common/motion_search_state.h"

namespace qorv::encoder {

// Vectors tried before the scan, where known (else nullptr): those of the left and the upper
// neighbour. They only make the bounds bite sooner; the best is the same without them.
struct SearchHints {
  const codec::MotionVector* left = nullptr;
  const codec::MotionVector* above = nullptr;
};

// The integer search in window `w`, into v: it changes nothing else, so several blocks can be
// searched at the same time.
void FastIntegerSearch(const CoderSettings& settings, const MotionSearchState& search, const SearchHints& hints,
                       const SearchWindow& w, codec::MotionVector& v, const std::uint8_t* source,
                       const std::uint8_t* reference, int x, int y, std::int32_t* biased_zero_sad);
int FastChooseMacroblockType(const CoderSettings& settings, const MotionSearchState& search,
                             const std::uint8_t* source, int x, int y, std::int32_t sad);
// The source block is 16x16 bytes, line length 16.
void FastRefineHalfPel(const CoderSettings& settings, const ScanState& scan, const MotionSearchState& search, int x,
                       int y, codec::MotionVector& vector, const std::uint8_t* source_block);

}  // namespace qorv::encoder
