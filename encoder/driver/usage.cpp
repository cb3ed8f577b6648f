// Help texts. -S and -O show their defaults as numbers of skipped pictures (2 and 0), not
// as the stored steps (3 and 1).
#include "encoder/driver/usage.h"

#include <cstdio>

namespace qorv::encoder::driver {

namespace {

// Prints the two help texts from shared pieces, so that options common to both read the same. Each
// piece ends on a chosen option, because the advanced text adds detail lines directly beneath it.
// The DEFAULT constants are only printed here and set nothing, so a changed default has to be
// changed here as well.
constexpr const char* DEFAULT_STREAM = "./stream.263";
constexpr int DEFAULT_START = 0;
constexpr int DEFAULT_STOP = 0;
// Format 2 is QCIF, 176x144, in the list of the advanced text.
constexpr int DEFAULT_FORMAT = 2;
constexpr int DEFAULT_QUANT = 10;
constexpr int DEFAULT_SKIP = 2;
constexpr int DEFAULT_SEARCH = 15;
constexpr float DEFAULT_TARGET_RATE = 10.0f;
constexpr float DEFAULT_REFERENCE_RATE = 30.0f;

// Ends with -x because PrintAdvancedUsage goes on with the list of format numbers and sizes.
void PrintHead(std::FILE* out) {
  std::fprintf(out, "Usage:\tqorv [options] -i <filename> [more options]\n");
  std::fprintf(out, "Options:\n");
  std::fprintf(out, "\t-i <filename> original sequence [required parameter]\n");
  std::fprintf(out, "\t-B <filename> filename for bitstream [%s]\n", DEFAULT_STREAM);
  std::fprintf(out, "\t-a <n> image to start at [%d]\n", DEFAULT_START);
  std::fprintf(out, "\t-b <n> image to stop at [%d]\n", DEFAULT_STOP);
  std::fprintf(out, "\t-x <n> coding format [%d]\n", DEFAULT_FORMAT);
}

// The same constant is shown for -q and -I, so giving them different defaults needs a second
// constant.
void PrintQuantAndRate(std::FILE* out) {
  std::fprintf(out, "\t-q <n> (1..31) quantization parameter QP [%d]\n", DEFAULT_QUANT);
  std::fprintf(out, "\t-I <n> (1..31) QP for first frame [%d]\n", DEFAULT_QUANT);
  std::fprintf(out, "\t-r <n> target bitrate in bits/s, default is variable bitrate\n");
}

void PrintSkip(std::FILE* out) { std::fprintf(out, "\t-S <n> frames to skip between each encoded frame [%d]\n", DEFAULT_SKIP); }

// Ends with -K because the advanced text follows it with the slice sub modes. The OFF values are
// fixed text, not read from the settings.
void PrintResilienceModes(std::FILE* out) {
  std::fprintf(out, "\t-Y use Independent Segment Decoding mode (annex R) [%s]\n", "OFF");
  std::fprintf(out, "\t-C use Header Extension Code mode [%s]\n", "OFF");
  std::fprintf(out, "\t-K use Slise mode (annex K) [%s]\n", "OFF");
}

void PrintTail(std::FILE* out) {
  std::fprintf(out, "\t-h Prints simple help\n");
  std::fprintf(out, "\t-H Prints advanced help\n");
  std::fprintf(out, "\n\tDefault filenames and other options in square brackets \n\tare chosen in config.h\n");
}

}  // namespace

// The data partitioning option comes after the shared tail and is listed in this text alone.
void PrintUsage(std::FILE* out) {
  PrintHead(out);
  PrintQuantAndRate(out);
  PrintSkip(out);
  PrintResilienceModes(out);
  PrintTail(out);
  std::fprintf(out, "DATA PARTITIONING MODES :\n");
  std::fprintf(out, "\t-9 <n> use DP-mode (n - DP submode) [0,3-6]\n");
}

// The order of calls is part of the text: the lines printed directly here explain the last option
// of the piece before them, so moving a shared call would put them under the wrong option.
void PrintAdvancedUsage(std::FILE* out) {
  PrintHead(out);
  // Numbers and sizes line up by tabs across these two lines, so a format added to one needs its
  // entry in the other.
  std::fprintf(out, "\t\tn=1: SQCIF\tn=2: QCIF\tn=3: CIF\tn=4:4CIF\tn=5: 16CIF\n");
  std::fprintf(out, "\t\t128x96\t\t176x144\t\t352x288\t\t704x576\t\t1408x1152\n");
  std::fprintf(out, "\t-s <n> (0..15) integer pel search window [%d]\n", DEFAULT_SEARCH);
  PrintQuantAndRate(out);
  std::fprintf(out, "\t-R <f> target frame rate [%.2f]\n", DEFAULT_TARGET_RATE);
  PrintSkip(out);
  std::fprintf(out, "\t-Z <n> reference frame rate (25 or 30 fps) [%.1f]\n", DEFAULT_REFERENCE_RATE);
  std::fprintf(out, "\t-O <n> frames skipped in original compared to reference frame rate [%d]\n", 0);
  std::fprintf(out, "\t-e <n> original sequence has n bytes header [%d]\n", 0);
  std::fprintf(out, "\t-g <n> insert sync after each n GOB (slice) [%d]\n", 0);
  std::fprintf(out, "\t zero above means no extra syncs inserted\n");
  PrintResilienceModes(out);
  // Continues the -K line that PrintResilienceModes printed last.
  std::fprintf(out, "\t   There are two sub mode:\n");
  std::fprintf(out, "\t\t  slice_shape can be either FREE_RUNNING or RECTANGULAR\n");
  std::fprintf(out, "\t\t  slice_order can be either SEQUENTIAL or ARBITRARY\n");
  std::fprintf(out, "\t   Now, two sub mode combinations are implemented\n");
  std::fprintf(out, "\t   and two kinds of command line are possible:\n");
  // The doubled backslashes print as single ones.
  std::fprintf(out, "\t   -K rs ..\\common\\Slice_data\\sds0.sds\n");
  std::fprintf(out, "\t\t   (slice_shape == RECTANGULAR  && slice_order == SEQUENTIAL)\n");
  std::fprintf(out, "\t\t   3rd parameter is a file name for slice division scheme\n");
  std::fprintf(out, "\t   -K fs 1000\n");
  std::fprintf(out, "\t\t   (slice_shape == FREE_RUNNING && slice_order == SEQUENTIAL)\n");
  std::fprintf(out, "\t\t   3rd parameter is a bit limit value for one slice packet\n");
  PrintTail(out);
}

}  // namespace qorv::encoder::driver
