// The program entry and the one pass over the sequence: first picture INTRA, then P
// pictures (or INTRA refresh pictures) at the fixed or rate-controlled step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"

namespace qorv::encoder::driver {

// Statistics of the run, kept for the final report.
struct SequenceTotals {
  codec::Bits picture_bits;
  codec::Bits running_bits;  // all pictures after the first
  codec::Bits first_bits;
  codec::Results picture_results;
  codec::Results running_results;
  int step = 0;
  int first_skip = 0;
  int buffer_bits = 0;
  // The input picture after the last coded one; 64 bits, as a huge step may pass INT_MAX.
  std::int64_t next_frame = 0;
  // Sees each finished reconstruction, in coding order (tests compare a decoder with it).
  std::function<void(const codec::Image&)> reconstruction_tap;
};

// Runs the whole encoder in a context of its own, with its reports on `out` and warnings on
// `err`; returns the exit status: 0 for a complete run, 255 after a fatal error (its message
// on `out`), 0 after a help text.
int RunEncoder(int argc, const char* const* argv, std::FILE* out = stdout, std::FILE* err = stderr);

// Codes every selected picture; the stream sink and trace file are already set up.
void CodeSequence(EncoderContext& e, SequenceTotals& totals);

// The "==== TOTAL ====" block.
void PrintFinalReport(EncoderContext& e, const SequenceTotals& totals);

}  // namespace qorv::encoder::driver
