// Which half-pel directions the refinement may look in from an integer position, and the
// candidate offsets in the order they are tried.
#pragma once

#include "encoder/common/coder_state.h"

namespace qorv::encoder {

struct HalfPelDirections {
  bool left = true;
  bool up = true;
  bool right = true;
  bool down = true;
};

// Candidate offsets (horizontal, vertical) in half-pel units, in search order.
constexpr int HALF_PEL_CANDIDATES[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                         {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

// Directions allowed at integer position (i, j): the picture edges and, with independent
// segment decoding, the segment edges.
HalfPelDirections AllowedDirections(const CoderSettings& settings, const ScanState& scan, int i, int j);

// A candidate with its disallowed components turned into 0.
inline void LimitCandidate(const HalfPelDirections& allowed, int candidate, int* hx, int* hy) {
  *hx = HALF_PEL_CANDIDATES[candidate][0];
  *hy = HALF_PEL_CANDIDATES[candidate][1];
  if ((*hx < 0 && !allowed.left) || (*hx > 0 && !allowed.right)) *hx = 0;
  if ((*hy < 0 && !allowed.up) || (*hy > 0 && !allowed.down)) *hy = 0;
}

}  // namespace qorv::encoder
