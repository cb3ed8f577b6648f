// The end-of-run report. The rate figures count input pictures from the first P picture
// (span) and, for the whole sequence, the first step as well.
#include <cstdint>
#include <cstdio>

#include "encoder/common/encoder_context.h"
#include "encoder/driver/reports.h"
#include "encoder/driver/sequence_loop.h"

namespace qorv::encoder::driver {

void PrintFinalReport(EncoderContext& e, const SequenceTotals& totals) {
  const int coded = e.sequence.coded_count;
  // Input pictures from the first P picture on: with start_frame 0, first_skip 3 and next_frame 30
  // the span is 27.
  const std::int64_t span = totals.next_frame - totals.first_skip - e.settings.start_frame;
  const float reference_rate = e.settings.reference_rate;
  const float source_step = static_cast<float>(e.settings.source_step);
  std::fprintf(e.out, "\n==== TOTAL ====\n");
  std::fprintf(e.out, "for %d images of %s\n", coded, e.settings.input_file.c_str());
  // Without a P picture the means and rates below would divide by zero, so the report stops at the
  // image count.
  if (coded == 0) return;

  std::fprintf(e.out, "--------------\n");
  std::fprintf(e.out, "SNR for %d P-frames:\n", coded);
  PrintSnr(e.out, totals.running_results, coded);
  PrintBits(e.out, "Final results:\n", totals.running_bits, coded, coded);
  // Those 3 + 27 input pictures at source_step 1 and 30 Hz last 1.00 s; the bracketed figure drops
  // the first step and gives 0.90 s.
  const float whole_time = static_cast<float>(totals.first_skip + span) * source_step / reference_rate;
  if (e.settings.bit_rate != 0)
    std::fprintf(e.out, "Original seq time: %.2f (%.2f) sec\n", whole_time,
                static_cast<float>(span) * source_step / reference_rate);
  std::fprintf(e.out, "Mean quantizer: %.2f\n", totals.running_results.quant_sum / coded);
  std::fprintf(e.out, "Encoded frames: %3d (%3d)\n", coded + 1, coded);
  // Nine P pictures over the span of 27 give 9 / 27 * 30 / 1 = 10 Hz.
  const float frame_rate = static_cast<float>(coded) / static_cast<float>(span) * reference_rate / source_step;
  std::fprintf(e.out, "Mean frame rate: %.2f Hz\n", frame_rate);
  if (e.settings.bit_rate != 0) std::fprintf(e.out, "Target bit rate: %.2f kbit/sec\n", e.settings.bit_rate * 0.001);
  const std::int64_t all_bits = static_cast<std::int64_t>(totals.first_bits.total) + totals.running_bits.total;
  // The first figure spreads all bits, the first picture's included, over the whole time; the
  // bracketed one is the mean P picture's bits times frame_rate, so 18000 bits in 9 pictures at 10
  // Hz print as 20.00.
  std::fprintf(e.out, "Obtained bit rate: %.2f (%.2f) kbit/sec\n",
              static_cast<float>(all_bits) / (static_cast<float>(totals.first_skip + span) / reference_rate * source_step) *
                  0.001f,
              static_cast<float>(totals.running_bits.total) / static_cast<float>(coded) * frame_rate * 0.001f);
  std::fprintf(e.out, "============================================\n");
}

}  // namespace qorv::encoder::driver
