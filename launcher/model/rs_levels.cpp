/*
 * Turns a base slider position and a level offset into a slider position by searching RSLevels.
 */
#include "launcher/model/rs_levels.h"

#include <algorithm>

namespace qorv::launcher {

int ClampSliderPosition(int position) { return std::clamp(position, 0, kLastSliderPosition); }

int LevelIndex(int base_position, int offset) {
  // Base 2 with offset 1 asks for level 4, which no position has.
  int target = std::clamp(RSLevels[ClampSliderPosition(base_position)] + offset, 0, 9);
  for (int position = 0; position <= kLastSliderPosition; ++position) {
    if (RSLevels[position] == target) return position;
  }
  return 0;
}

}  // namespace qorv::launcher
