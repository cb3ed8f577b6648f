/*
 * Measures how closely a reconstruction matches its source and prints the SNR and bit-count
 * blocks. One set of print functions serves single pictures and sums alike: the caller passes
 * divisors, 1 for a single picture or a count to get means. The SNRs of a picture go into its
 * Results, and AddResults then gathers them into a running sum that starts from ClearResults.
 */
#include "encoder/driver/reports.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "codec/squared_error.h"

namespace qorv::encoder::driver {

namespace {

// Both planes over their common length.
double PlaneSnr(const std::vector<std::uint8_t>& source, const std::vector<std::uint8_t>& reconstruction) {
  // The shorter length bounds the read, so planes of different sizes are compared without running
  // past either one.
  return codec::PlanePsnr(source.data(), reconstruction.data(), std::min(source.size(), reconstruction.size()));
}

}  // namespace

void ComputeSnr(std::FILE* out, const codec::Image& source, const codec::Image& reconstruction,
                codec::Results& results) {
  results.snr_y = PlaneSnr(source.lum, reconstruction.lum);
  results.snr_cr = PlaneSnr(source.cr, reconstruction.cr);
  results.snr_cb = PlaneSnr(source.cb, reconstruction.cb);
  // The results hold one picture here, so the divisor is 1.
  PrintSnr(out, results, 1);
}

void PrintSnr(std::FILE* out, const codec::Results& results, int n) {
  std::fprintf(out, "SNR_Y: %.2f\n", results.snr_y / n);
  std::fprintf(out, "SNR_Cb: %.2f\n", results.snr_cb / n);
  std::fprintf(out, "SNR_Cr: %.2f\n", results.snr_cr / n);
  std::fprintf(out, "****************\n");
}

// The title brings its own line break. These are integer divisions, so neither a nor b may be 0
// and each line is cut off separately: with b = 2, two counts of 5 print as 2 and 2 while their
// total of 10 prints as 5.
void PrintBits(std::FILE* out, const char* title, const codec::Bits& bits, int a, int b) {
  std::fprintf(out, "%s", title);
  std::fprintf(out, "# intra: %d\n", bits.no_intra / a);
  std::fprintf(out, "# inter: %d\n", bits.no_inter / a);
  std::fprintf(out, "# inter4v: %d\n", bits.no_inter4v / a);
  std::fprintf(out, "--------------\n");
  std::fprintf(out, "Coeff_Y: %d\n", bits.coeff_y / b);
  std::fprintf(out, "Coeff_C: %d\n", bits.coeff_c / b);
  std::fprintf(out, "Vectors: %d\n", bits.vectors / b);
  std::fprintf(out, "CBPY: %d\n", bits.cbpy / b);
  std::fprintf(out, "MCBPC: %d\n", bits.mcbpc / b);
  std::fprintf(out, "MODB: %d\n", bits.modb / b);
  std::fprintf(out, "COD: %d\n", bits.cod / b);
  std::fprintf(out, "DQUANT: %d\n", bits.dquant_bits / b);
  std::fprintf(out, "header: %d\n", bits.header / b);
  std::fprintf(out, "***************\n");
  std::fprintf(out, "Total: %d\n", bits.total / b);
  std::fprintf(out, "\n");
}

void ClearResults(codec::Results& results) { results = codec::Results{}; }

void AddResults(codec::Results& sum, const codec::Results& picture, float mean_quant) {
  sum.snr_y += picture.snr_y;
  sum.snr_cr += picture.snr_cr;
  sum.snr_cb += picture.snr_cb;
  sum.quant_sum += mean_quant;
}

}  // namespace qorv::encoder::driver
