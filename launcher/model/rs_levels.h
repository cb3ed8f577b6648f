#pragma once

#include <array>
#include <string_view>

namespace qorv::launcher {

// RS levels (bytes corrected per block) by slider position 0..5.
inline constexpr std::array<int, 6> RSLevels = {1, 2, 3, 5, 7, 9};
inline constexpr int kLastSliderPosition = 5;

int ClampSliderPosition(int position);

// The position whose level is RSLevels[base] + offset (clamped to 0..9), or 0
// when no level equals it.
int LevelIndex(int base_position, int offset);

// The six partition rows of the RS protection panel, in argument order.
struct RsRowNames {
  std::string_view check;   // partition check box
  std::string_view caption;
  std::string_view slider;
  std::string_view button;  // offset button
  int layout_case;          // SetDP4Layout case of its RS-coded look
};

inline constexpr std::array<RsRowNames, 6> kRsRows = {{
    {"RSA_Head", "Header", "Head_Slider", "Head_B", 1},
    {"RSA_1P", "1 Partition", "P1_Slider", "P1_B", 3},
    {"RSA_2P", "2 Partition", "P2_Slider", "P2_B", 5},
    {"RSA_3P", "3 Partition", "P3_Slider", "P3_B", 7},
    {"RSA_DCT0", "DCT low", "DCT0_Slider", "DCT0_B", 9},
    {"RSA_DCT1", "DCT hight", "DCT1_Slider", "DCT1_B", 9},
}};

// The six level labels under the base slider: their tags are positions 0..5.
inline constexpr std::array<std::string_view, 6> kRsLevelLabels = {"RSA_1", "RSA_2", "RSA_3",
                                                                    "RSA_5", "RSA_7", "RSA_9"};

inline constexpr std::string_view kFixedHint = "Fixed relative base level";
inline constexpr std::string_view kFreeHint = "Free relative base level";

}  // namespace qorv::launcher
