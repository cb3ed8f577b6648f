#include "encoder/driver/reports.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "codec/squared_error.h"

namespace qorv {

namespace {

// Both planes over their common length.
double PlaneSnr(const std::vector<std::uint8_t>& source, const std::vector<std::uint8_t>& reconstruction) {
  return PlanePsnr(source.data(), reconstruction.data(), std::min(source.size(), reconstruction.size()));
}

}  // namespace

void ComputeSnr(EncoderContext& e, const Image& source, const Image& reconstruction, Results& results) {
  results.snr_y = PlaneSnr(source.lum, reconstruction.lum);
  results.snr_cr = PlaneSnr(source.cr, reconstruction.cr);
  results.snr_cb = PlaneSnr(source.cb, reconstruction.cb);
  PrintSnr(e, results, 1);
}

void PrintSnr(EncoderContext& e, const Results& results, int n) {
  std::fprintf(e.out, "SNR_Y: %.2f\n", results.snr_y / n);
  std::fprintf(e.out, "SNR_Cb: %.2f\n", results.snr_cb / n);
  std::fprintf(e.out, "SNR_Cr: %.2f\n", results.snr_cr / n);
  std::fprintf(e.out, "****************\n");
}

void PrintBits(EncoderContext& e, const char* title, const Bits& bits, int a, int b) {
  std::fprintf(e.out, "%s", title);
  std::fprintf(e.out, "# intra: %d\n", bits.no_intra / a);
  std::fprintf(e.out, "# inter: %d\n", bits.no_inter / a);
  std::fprintf(e.out, "# inter4v: %d\n", bits.no_inter4v / a);
  std::fprintf(e.out, "--------------\n");
  std::fprintf(e.out, "Coeff_Y: %d\n", bits.coeff_y / b);
  std::fprintf(e.out, "Coeff_C: %d\n", bits.coeff_c / b);
  std::fprintf(e.out, "Vectors: %d\n", bits.vectors / b);
  std::fprintf(e.out, "CBPY: %d\n", bits.cbpy / b);
  std::fprintf(e.out, "MCBPC: %d\n", bits.mcbpc / b);
  std::fprintf(e.out, "MODB: %d\n", bits.modb / b);
  std::fprintf(e.out, "COD: %d\n", bits.cod / b);
  std::fprintf(e.out, "DQUANT: %d\n", bits.dquant_bits / b);
  std::fprintf(e.out, "header: %d\n", bits.header / b);
  std::fprintf(e.out, "***************\n");
  std::fprintf(e.out, "Total: %d\n", bits.total / b);
  std::fprintf(e.out, "\n");
}

void ClearResults(Results& results) { results = Results{}; }

void AddResults(EncoderContext& e, Results& sum, const Results& picture) {
  sum.snr_y += picture.snr_y;
  sum.snr_cr += picture.snr_cr;
  sum.snr_cb += picture.snr_cb;
  sum.quant_sum += e.picture.mean_quant;
}

}  // namespace qorv
