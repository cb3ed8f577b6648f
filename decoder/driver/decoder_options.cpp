/*
 * Turns the argument vector into a DecoderOptions in one pass from left to right, and holds the
 * usage text. Each argument is tried against the options that take a file name, then the other
 * forms in turn, and the first that fits consumes it along with its value. The two lookup helpers
 * return a pointer into the caller's struct, so the parser stores through it without knowing which
 * option matched. Checks on the options as a whole wait until the last argument is read.
 */
#include "decoder/driver/decoder_options.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "base/number_text.h"

namespace qorvdec {

namespace {

// A number of the command line: one to three digits (no sign, no space), within low..high.
std::optional<int> ReadNumber(const std::string& text, int low, int high) {
  // Three digits cannot overflow an int32_t; leading zeros count towards the three, so "025"
  // passes and "0025" does not.
  if (text.empty() || text.size() > 3) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const std::optional<int32_t> value = qorv::base::ParseInt32(text.c_str());
  if (!value || *value < low || *value > high) return std::nullopt;
  return *value;
}

// The options followed by a file name; null for any other argument.
std::string* FileOption(const std::string& arg, DecoderOptions* options) {
  // The match is exact and the caller overwrites the field, so a repeated option keeps its last
  // value.
  if (arg == "-I") return &options->stream;
  if (arg == "-PA") return &options->psnr_summary;
  if (arg == "-PD") return &options->display_summary;
  if (arg == "-csv") return &options->csv;
  if (arg == "-json") return &options->json;
  if (arg == "-O") return &options->original;
  return nullptr;
}

// The options that only switch something on; null for any other argument.
bool* SwitchOption(const std::string& arg, DecoderOptions* options) {
  if (arg == "-q") return &options->quiet;
  if (arg == "-r") return &options->double_precision;
  if (arg == "-display") return &options->display;
  if (arg == "-t") return &options->trace;
  if (arg == "-x") return &options->double_size;
  if (arg == "-l") return &options->loop;
  return nullptr;
}

}  // namespace

// Starts from the defaults, whatever `options` held before. After a failure the fields set by the
// arguments before the bad one remain, so the struct is usable only when the result is true.
bool ParseDecoderOptions(int argc, const char* const* argv, DecoderOptions* options, std::string* error) {
  *options = DecoderOptions{};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Guards each read of argv[i + 1]. The value is taken as it stands, even with a leading dash:
    // "-I -q" names a stream "-q".
    const bool has_next = i + 1 < argc;
    if (std::string* file = FileOption(arg, options)) {
      if (!has_next) {
        *error = "option " + arg + " needs a file name";
        return false;
      }
      *file = argv[++i];
    } else if (arg == "-o1" || arg == "-o2") {
      if (!has_next) {
        *error = "option " + arg + " needs an output name";
        return false;
      }
      // Format and name change together, so the last of several -o1 and -o2 wins whole.
      options->output = arg == "-o1" ? OutputFormat::RAW : OutputFormat::TGA;
      options->output_name = argv[++i];
    } else if (arg == "-conceal") {
      // The name is looked up before i moves on; the test of has_next must come first, as it keeps
      // the lookup inside argv.
      if (!has_next || !ConcealMethodNamed(argv[i + 1], &options->conceal)) {
        *error = "option -conceal needs a method: copy, motion, best or spatial";
        return false;
      }
      ++i;
    } else if (arg == "-o6") {
      options->output = OutputFormat::NONE;
    } else if (arg.size() == 3 && arg.compare(0, 2, "-v") == 0 && arg[2] >= '0' && arg[2] <= '2') {
      // "-v2" gives '2' - '0' = 2, while "-v3" fits no branch and ends as an unknown option.
      options->verbose = arg[2] - '0';
    } else if (bool* on = SwitchOption(arg, options)) {
      *on = true;
    } else if (arg.size() > 2 && arg.compare(0, 2, "-f") == 0) {
      // "-f25" gives 25; "-f100" has valid digits but exceeds 99. A bare "-f" is too short for
      // this branch and is reported as unknown.
      const std::optional<int> rate = ReadNumber(arg.substr(2), 0, 99);
      if (!rate) {
        *error = "bad frame rate in " + arg + " (0..99)";
        return false;
      }
      options->frame_rate = *rate;
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  if (options->stream.empty()) {
    *error = "no stream given (-I <stream>)";
    return false;
  }
  // Done after the loop so that -PD implies -display wherever it stands on the line.
  if (!options->display_summary.empty()) options->display = true;
  return true;
}

// Goes to standard error, leaving standard output to the run's result line; RunDecoder prints the
// specific error after it.
void PrintDecoderUsage() {
  std::fprintf(stderr,
               "Usage:\tqorvdec [options] -I <stream> [-o1 <file> | -o2 <prefix> | -o6] [-PA <file>]\n"
               "\t-v0 -v1 -v2  per-picture log in <stream>.log (v2: also segments and concealment)\n"
               "\t-q  no warnings on standard error\n"
               "\t-r  double precision IDCT (always on)\n"
               "\t-t  low level tracing: the log lists every segment and concealment\n"
               "\t-x  pictures written at twice the size\n"
               "\t-l  loop sequence (no effect on file output)\n"
               "\t-f<n>  frame rate (99: from the stream, 0: as fast as possible; no effect on file output)\n"
               "\t-PA <file>  append the average PSNR against the original named in <stream>.psnr\n"
               "\t-display  score at display time: every input picture from the first coded to the last, one the\n"
               "\t\tencoder skipped scored against the picture shown before it (lines of state skipped in -csv,\n"
               "\t\t\"display\" in -json; needs the trace)\n"
               "\t-PD <file>  append -PA's line at display time (implies -display)\n"
               "\t-csv <file>  one line per picture: state, damage, PSNR and SSIM (with a trace)\n"
               "\t-json <file>  the run's summary as one JSON object\n"
               "\t-O <file>  the original sequence (default: the one <stream>.psnr names)\n"
               "\t-conceal <method>  how lost macroblocks are filled: copy (the previous picture's, in place),\n"
               "\t\tmotion (the previous picture's, along the vector that fits the edges best),\n"
               "\t\tbest (motion, or interpolated from the edges where the picture's decoded macroblocks\n"
               "\t\tshow the previous picture is unlike it or there is none; default),\n"
               "\t\tspatial (always interpolated from the edges)\n");
}

}  // namespace qorvdec
