#pragma once

// What the launcher can tell about the encoder it starts and the source it
// gives it, before anything runs.

#include <optional>
#include <string>
#include <string_view>

#include "launcher/model/platform_style.h"

namespace qorv::launcher {

// The kit's own encoder, told by its program name (qorv, qorv.exe in any case).
bool NamesKitEncoder(const PlatformStyle& style, const std::string& program);
// ... or, whatever the program is called, by the usage line of its -h text,
// which its program file holds. The file is read, not run: an outside encoder
// given -h at start-up might do more than print.
inline constexpr std::string_view kKitEncoderUsage = "Usage:\tqorv [options] -i <filename>";

// The Encoder page controls of options the kit's encoder refuses ("Illegal
// option"): they are there for other reference encoders.
struct KitRefusedControl {
  std::string_view control;
  char option;              // the option letter it emits
  std::string_view hint;    // the hint it has while the option can be given
};
inline constexpr KitRefusedControl kKitRefusedControls[] = {
    {"O_Key_Check", 'o', ""},  {"Rec_FNAME", 'o', "Reconstructed frames FileNAME"},
    {"W_Key_Check", 'w', ""},  {"Diff_FNAME", 'w', "Difference images FileNAME"},
    {"T_Key_Check", 't', ""},  {"TRACE_FNAME", 't', "Trace file  FileNAME"},
    {"F_But", 'F', ""},        {"F_Label", 'F', ""},
};
// The hint of such a control while the encoder is the kit's.
std::string KitRefusedHint(char option);

// Bytes of one planar 4:2:0 picture of the coding format (list index 0..4:
// SQCIF .. 16CIF); 0 for an index outside the list.
long long PictureBytes(int format_index);
// Whole pictures in a raw file of that size; nothing when the format is unknown.
std::optional<long long> PicturesInFile(long long file_size, int format_index);

}  // namespace qorv::launcher
