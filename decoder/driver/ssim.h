// Structural similarity of one picture plane, as ffmpeg's ssim filter measures it: 8x8
// windows at every fourth sample in both directions, the standard constants, the mean over
// the windows. The figures of each 4x4 block are summed once and serve the four windows that
// hold the block; the kernels of the two steps come from one table per CPU level, each entry
// giving the plain entry's results to the last bit.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/cpu_level.h"

namespace qorvdec {

// The sums of one row of 4x4 blocks, an array per figure: samples of each plane, their
// squares (both planes together) and their products. Every sum fits 32 bits (at most
// 16 x 2 x 255^2).
struct SsimBlockRow {
  std::int32_t* a;
  std::int32_t* b;
  std::int32_t* squares;
  std::int32_t* products;
};

// The window kernels read up to SSIM_ROW_PADDING entries past a row's last block.
constexpr int SSIM_ROW_PADDING = 8;

struct SsimKernels {
  // The sums of `blocks` 4x4 blocks side by side, from four lines of `a` and `b` (line step
  // `stride`) into `row`.
  void (*block_row)(const std::uint8_t* a, const std::uint8_t* b, int stride, int blocks, const SsimBlockRow& row);
  // `total` plus the SSIM of each of `windows` 8x8 windows over two rows of blocks (window x
  // holds blocks x and x + 1 of both), added one by one from the left. The rows hold
  // SSIM_ROW_PADDING entries past block windows + 1, whatever their values.
  double (*window_row)(const SsimBlockRow& upper, const SsimBlockRow& lower, int windows, double total);
};

const SsimKernels& SsimKernelsFor(qorv::codec::CpuLevel level);

inline const SsimKernels& ActiveSsimKernels() { return qorv::codec::ActiveTable<SsimKernels, SsimKernelsFor>(); }

// The block sums of two rows and their padding: made for the first plane measured, reused for
// the next planes of the run (a plane of another width grows them).
class SsimBuffers {
 public:
  // Room for rows of `blocks` blocks; rows 0 and 1 take turns.
  void Reserve(int blocks);
  SsimBlockRow Row(int which);

 private:
  std::vector<std::int32_t> sums_;
  int length_ = 0;  // of each array
};

// `a` and `b`: planes of `width` x `height` samples, rows one after another. 1 for a plane
// smaller than one window. `squared_error`, when given, receives the planes' sum of squared
// differences (the PSNR's), read off the block sums (squares less twice the products) where the
// blocks cover the plane. `kernels`: the table of the level to run.
double PlaneSsim(const std::uint8_t* a, const std::uint8_t* b, int width, int height, SsimBuffers& buffers,
                 std::int64_t* squared_error = nullptr, const SsimKernels& kernels = ActiveSsimKernels());

// The entries.
void SsimBlockRowPlain(const std::uint8_t* a, const std::uint8_t* b, int stride, int blocks, const SsimBlockRow& row);
void SsimBlockRowSse2(const std::uint8_t* a, const std::uint8_t* b, int stride, int blocks, const SsimBlockRow& row);
void SsimBlockRowAvx2(const std::uint8_t* a, const std::uint8_t* b, int stride, int blocks, const SsimBlockRow& row);
double SsimWindowRowPlain(const SsimBlockRow& upper, const SsimBlockRow& lower, int windows, double total);
double SsimWindowRowSse2(const SsimBlockRow& upper, const SsimBlockRow& lower, int windows, double total);
double SsimWindowRowAvx2(const SsimBlockRow& upper, const SsimBlockRow& lower, int windows, double total);

// The constants, scaled to sums of 64 samples.
constexpr double SSIM_N = 64;
constexpr double SSIM_C1 = 0.01 * 0.01 * 255 * 255 * SSIM_N;
constexpr double SSIM_C2 = 0.03 * 0.03 * 255 * 255 * SSIM_N * (SSIM_N - 1);

// One window from the summed figures of its four blocks. Every SIMD path evaluates these
// operations in this order, lane by lane (doubling is exact, so ab + ab is 2 * a * b).
inline double WindowSsim(std::int32_t sum_a, std::int32_t sum_b, std::int32_t squares, std::int32_t products) {
  const double a = sum_a;
  const double b = sum_b;
  const double aa = a * a;
  const double bb = b * b;
  const double ab = a * b;
  const double variances = static_cast<double>(squares) * SSIM_N - aa - bb;
  const double covariance = static_cast<double>(products) * SSIM_N - ab;
  return (ab + ab + SSIM_C1) * (covariance + covariance + SSIM_C2) / ((aa + bb + SSIM_C1) * (variances + SSIM_C2));
}

}  // namespace qorvdec
