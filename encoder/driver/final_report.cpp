// The end-of-run report. The rate figures count input pictures from the first P picture
// (span) and, for the whole sequence, the first step as well.
#include <cstdint>
#include <cstdio>

#include "encoder/common/coder_state.h"
#include "encoder/driver/reports.h"
#include "encoder/driver/sequence_loop.h"

namespace qorv {

void PrintFinalReport(const SequenceTotals& totals) {
  const int coded = settings.coded_count;
  const std::int64_t span = totals.next_frame - totals.first_skip - settings.start_frame;
  const float reference_rate = settings.reference_rate;
  const float source_step = static_cast<float>(settings.source_step);
  std::printf("\n==== TOTAL ====\n");
  std::printf("for %d images of %s\n", coded, settings.input_file.c_str());
  if (coded == 0) return;

  std::printf("--------------\n");
  std::printf("SNR for %d P-frames:\n", coded);
  PrintSnr(totals.running_results, coded);
  PrintBits("Final results:\n", totals.running_bits, coded, coded);
  const float whole_time = static_cast<float>(totals.first_skip + span) * source_step / reference_rate;
  if (pict.bit_rate != 0)
    std::printf("Original seq time: %.2f (%.2f) sec\n", whole_time,
                static_cast<float>(span) * source_step / reference_rate);
  std::printf("Mean quantizer: %.2f\n", totals.running_results.quant_sum / coded);
  std::printf("Encoded frames: %3d (%3d)\n", coded + 1, coded);
  const float frame_rate = static_cast<float>(coded) / static_cast<float>(span) * reference_rate / source_step;
  std::printf("Mean frame rate: %.2f Hz\n", frame_rate);
  if (pict.bit_rate != 0) std::printf("Target bit rate: %.2f kbit/sec\n", pict.bit_rate * 0.001);
  const std::int64_t all_bits = static_cast<std::int64_t>(totals.first_bits.total) + totals.running_bits.total;
  std::printf("Obtained bit rate: %.2f (%.2f) kbit/sec\n",
              static_cast<float>(all_bits) / (static_cast<float>(totals.first_skip + span) / reference_rate * source_step) *
                  0.001f,
              static_cast<float>(totals.running_bits.total) / static_cast<float>(coded) * frame_rate * 0.001f);
  std::printf("============================================\n");
}

}  // namespace qorv
