// The decoder's command line, in the form the launcher composes it.
#pragma once

#include <string>

#include "decoder/conceal/conceal_method.h"

namespace qorvdec {

enum class OutputFormat { NONE = 6, RAW = 1, TGA = 2 };

struct DecoderOptions {
  std::string stream;         // -I
  OutputFormat output = OutputFormat::NONE;
  std::string output_name;    // file (-o1) or prefix (-o2)
  int verbose = 0;            // -v0..-v2: the per-picture log <stream>.log
  bool quiet = false;         // -q
  bool double_precision = false;  // -r: the inverse DCT is always double precision
  bool trace = false;         // -t: the log lists every segment and concealment
  bool double_size = false;   // -x: pictures written at twice the size
  bool loop = false;          // -l: nothing to loop over in a file-to-file run
  int frame_rate = 99;        // -f<n>: 99 from the stream, 0 as fast as possible; noted in the log
  std::string psnr_summary;   // -PA
  bool display = false;       // -display: score every input picture from the first coded to the last
  std::string display_summary;  // -PD: -PA's line at display time (implies -display)
  std::string csv;            // -csv: one line per picture of the timeline
  std::string json;           // -json: the run's summary
  std::string original;       // -O: the original sequence, instead of the one the trace names
  qorv::decoder::ConcealMethod conceal = qorv::decoder::ConcealMethod::BEST;  // -conceal
};

// Fills `options`; false with a message in `error` for a bad command line.
bool ParseDecoderOptions(int argc, const char* const* argv, DecoderOptions* options, std::string* error);

void PrintDecoderUsage();

}  // namespace qorvdec
