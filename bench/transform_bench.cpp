// Block arithmetic per 8x8 block (forward DCT with quantizer, inverse quantizer with inverse
// DCT) and a whole CIF INTRA picture with its stream counted and dropped.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "codec/inverse_transform.h"
#include "encoder/common/encoder_context.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/transform/transform.h"
#include "encoder/syntax/bit_writer.h"

namespace {

// A fixed pattern, the same on every run, with the mask keeping samples in 0..255: k = 8 gives 296
// + 11 = 307, which becomes 51.
void FillBlock(std::int32_t block[64]) {
  for (int k = 0; k < 64; ++k) block[k] = (k * 37 + (k >> 3) * 11) & 255;
}

void BM_ForwardBlock(benchmark::State& bench) {
  std::int32_t block[64];
  std::int32_t coefficients[64];
  std::int32_t levels[64];
  FillBlock(block);
  for (auto _ : bench) {
    qorv::encoder::ForwardDct(block, coefficients);
    qorv::encoder::Quantize(coefficients, 8, qorv::codec::INTRA, levels);
    // Marks the levels as used, so the compiler cannot drop the work being timed.
    benchmark::DoNotOptimize(levels);
  }
}
BENCHMARK(BM_ForwardBlock);

// The levels are made once, ahead of the timed loop, so the forward steps stay out of the figure.
// The block is first the source and then receives the inverse DCT's output. Quantize and
// Dequantize must be given the same 8 and INTRA for the levels to be read back as they were made.
void BM_InverseBlock(benchmark::State& bench) {
  std::int32_t block[64];
  std::int32_t coefficients[64];
  std::int32_t levels[64];
  FillBlock(block);
  qorv::encoder::ForwardDct(block, coefficients);
  qorv::encoder::Quantize(coefficients, 8, qorv::codec::INTRA, levels);
  for (auto _ : bench) {
    qorv::codec::Dequantize(levels, 8, qorv::codec::INTRA, coefficients);
    qorv::codec::InverseDct(coefficients, block);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_InverseBlock);

void BM_IntraPictureCif(benchmark::State& bench) {
  qorv::encoder::CoderSettings settings;
  qorv::encoder::SetPictureSize(settings, qorv::codec::CIF);
  settings.source_format = qorv::codec::CIF;
  // The context and the source picture are built before the loop, so their setup is not timed.
  qorv::encoder::EncoderContext e(settings);
  qorv::codec::Image source;
  source.lum.resize(352 * 288);
  source.cr.resize(176 * 144);
  source.cb.resize(176 * 144);
  // The cast keeps the low eight bits: k = 352 gives 2464 + 3 = 2467, stored as 163.
  for (std::size_t k = 0; k < source.lum.size(); ++k) source.lum[k] = static_cast<std::uint8_t>(k * 7 + (k / 352) * 3);
  // One loop fills both chroma planes and is bounded by cr, so cb must not be smaller.
  for (std::size_t k = 0; k < source.cr.size(); ++k) source.cr[k] = source.cb[k] = static_cast<std::uint8_t>(k * 5);
  qorv::codec::Bits bits;
  for (auto _ : bench) {
    qorv::codec::ImagePtr reconstruction = qorv::encoder::CodeIntraPicture(e, source, 10, bits);
    benchmark::DoNotOptimize(reconstruction->lum.data());
  }
}
BENCHMARK(BM_IntraPictureCif);

}  // namespace

BENCHMARK_MAIN();
