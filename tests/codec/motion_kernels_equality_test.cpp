// The fast motion search's kernel tables of every SIMD level against the plain table: sums of
// absolute differences, deviations and block sums at every position of odd-sized planes, the
// reference-view builders on sizes that leave ragged ends, and the candidate scan over shifted
// texture, noise and flat 0 and 255 pictures with full, narrow and single-position windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "codec/prediction.h"
#include "encoder/motion/candidate_scan.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/motion/motion_kernels.h"
#include "kernel_levels.h"
#include "support/scan_cases.h"

namespace qorv::codec {
namespace {

using qorv_test::RandomBytes;

// Runs each kernel of a SIMD table and its plain counterpart on the same input and demands
// identical results, so the plain table defines what is right. Pictures come from Flat, Noise and
// Texture, and blocks from SourceBlocks, all with fixed seeds so that a failure can be repeated.
// The block kernels and view builders are compared directly; the scans go through
// ExpectScansEqual, which prepares the views once and hands the same ones to both tables.
class MotionKernelsEqual : public qorv_test::KernelLevelTest {};

// Rows follow each other without padding: sample (x, y) is lum[y * w + x], and the line length
// handed to the kernels is w.
struct Plane {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> lum;
};

Plane Flat(int w, int h, int value) { return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, value)}; }
Plane Noise(int w, int h, std::uint32_t seed) { return {w, h, RandomBytes(static_cast<std::size_t>(w) * h, seed)}; }

// Smooth content with some noise, moved by (dx, dy): what motion search meets in real pictures.
Plane Texture(int w, int h, int dx, int dy, std::uint32_t seed) {
  Plane p = Flat(w, h, 0);
  std::mt19937 random(seed);
  // The standard fixes the numbers of mt19937 but not how this distribution maps them, so the
  // texture may differ between standard libraries. Both tables still see the same picture.
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Position (x, y) takes the pattern's value at (x + dx, y + dy). With (3, -2), sample (10,
      // 10) shows what the unmoved picture has at (13, 8), apart from the noise.
      const double u = x + dx;
      const double v = y + dy;
      // The waves stay within 128 plus or minus 110, that is 18 to 238; with noise of up to 6 the
      // samples lie in 12 to 244, so the clamp does not flatten the texture.
      const int value = static_cast<int>(128 + 70 * std::sin(u / 5.0) * std::cos(v / 7.0) + 40 * std::sin((u + v) / 11.0));
      p.lum[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(std::clamp(value + noise(random), 0, 255));
    }
  return p;
}

// 16x16 source blocks, line length 16, 16-byte aligned: random, 0 and 255.
struct alignas(16) SourceBlock {
  std::uint8_t samples[256];
};

std::vector<SourceBlock> SourceBlocks() {
  std::vector<SourceBlock> blocks(5);
  for (int n = 0; n < 3; ++n) {
    const std::vector<std::uint8_t> bytes = RandomBytes(256, 40 + n);
    std::copy(bytes.begin(), bytes.end(), blocks[n].samples);
  }
  std::fill_n(blocks[3].samples, 256, 0);
  // Against a plane of zeros this block gives the largest possible sum of differences, 256 * 255 =
  // 65280. That fits 16 unsigned bits but not 16 signed ones, so it shows a kernel that adds up in
  // too narrow a type.
  std::fill_n(blocks[4].samples, 256, 255);
  return blocks;
}

TEST_P(MotionKernelsEqual, SadDeviationAndBlockSum) {
  const encoder::MotionKernels& plain = encoder::MotionKernelsFor(CpuLevel::PLAIN);
  const encoder::MotionKernels& fast = encoder::MotionKernelsFor(Level());
  const std::vector<SourceBlock> sources = SourceBlocks();
  // Line length 43: rows start at every alignment; the last position ends on the last sample.
  for (const Plane& p : {Noise(43, 37, 1), Flat(43, 37, 0), Flat(43, 37, 255)}) {
    // On the 43x37 planes y runs from 0 to 21 and x from 0 to 27. At the last position the block
    // ends on sample 36 * 43 + 42 = 1590, the final element of the vector, so a kernel reading
    // further would leave the buffer.
    for (int y = 0; y + 16 <= p.h; ++y) {
      for (int x = 0; x + 16 <= p.w; ++x) {
        const std::uint8_t* at = p.lum.data() + y * p.w + x;
        SCOPED_TRACE(::testing::Message() << "at " << x << "," << y << " of a plane starting " << int{p.lum[0]});
        for (const SourceBlock& s : sources) ASSERT_EQ(fast.sad_full(at, p.w, s.samples), plain.sad_full(at, p.w, s.samples));
        const int sum = plain.block_sum(at, p.w);
        ASSERT_EQ(fast.block_sum(at, p.w), sum);
        // The two extremes, the block's own mean, and a value that changes with the position: at x
        // 10, y 5 it is 375 % 256 = 119.
        for (int value : {0, 255, sum / 256, (x * 37 + y) % 256})
          ASSERT_EQ(fast.deviation(at, p.w, value), plain.deviation(at, p.w, value)) << "value " << value;
      }
    }
  }
}

TEST_P(MotionKernelsEqual, BlockSums4x4) {
  const encoder::MotionKernels& plain = encoder::MotionKernelsFor(CpuLevel::PLAIN);
  const encoder::MotionKernels& fast = encoder::MotionKernelsFor(Level());
  // The three noise blocks and both flat extremes, followed by 200 more noise blocks with seeds of
  // their own.
  std::vector<SourceBlock> blocks = SourceBlocks();
  for (int n = 0; n < 200; ++n) {
    const std::vector<std::uint8_t> bytes = RandomBytes(256, 100 + n);
    SourceBlock b;
    std::copy(bytes.begin(), bytes.end(), b.samples);
    blocks.push_back(b);
  }
  for (const SourceBlock& b : blocks) {
    // Neither array is initialised, so the comparison relies on both kernels writing all sixteen
    // sums.
    int expected[4][4];
    int got[4][4];
    plain.block_sums_4x4(b.samples, expected);
    fast.block_sums_4x4(b.samples, got);
    for (int q = 0; q < 4; ++q)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(got[q][c], expected[q][c]) << "strip " << q << " quarter " << c;
  }
}

// Widths that leave tails for the scalar ends of the vector loops, pictures too small for one
// 4x4 block, and every entry written (the outputs start as different garbage).
TEST_P(MotionKernelsEqual, ReferenceViews) {
  const encoder::MotionKernels& plain = encoder::MotionKernelsFor(CpuLevel::PLAIN);
  const encoder::MotionKernels& fast = encoder::MotionKernelsFor(Level());
  // Widths such as 9, 23 and 31 are no multiple of 8 or 16 and leave a rest at the end of each
  // row. 7x3 and 3x2 have fewer than four rows, while 4x4 has room for a block at exactly one
  // position.
  const int sizes[][2] = {{8, 4},  {9, 5},  {16, 16}, {18, 6}, {23, 7}, {31, 12},
                          {40, 9}, {50, 5}, {7, 3},   {3, 2},  {4, 4},  {176, 144}};
  for (const auto& size : sizes) {
    const int w = size[0];
    const int h = size[1];
    for (const Plane& p : {Noise(w, h, 5u + w), Flat(w, h, 255), Flat(w, h, 0)}) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " starting " << int{p.lum[0]});
      const std::size_t size_of = static_cast<std::size_t>(w) * h;
      // Computed once and shared by both builds, so a difference in the phases can only come from
      // the phase builders.
      const std::vector<std::uint8_t> interpolated = InterpolateImage(p.lum.data(), w, h);
      // Fills the outputs with garbage that depends on the argument, then lets the given table
      // overwrite them. The sums start as 1 for the plain table and 77 for the fast one, so an
      // entry that both leave unwritten still compares as different.
      auto build = [&](const encoder::MotionKernels& kernels, std::uint32_t garbage) {
        std::vector<std::vector<std::uint8_t>> phases(4);
        for (int k = 0; k < 4; ++k) phases[k] = RandomBytes(size_of, garbage + k);
        std::vector<std::uint16_t> sums(size_of, static_cast<std::uint16_t>(garbage));
        std::uint8_t* const out[4] = {phases[0].data(), phases[1].data(), phases[2].data(), phases[3].data()};
        kernels.build_phases(interpolated.data(), w, h, out);
        kernels.build_sums_4x4(p.lum.data(), w, h, sums.data());
        return std::pair{phases, sums};
      };
      const auto [expected_phases, expected_sums] = build(plain, 1);
      const auto [phases, sums] = build(fast, 77);
      for (int k = 0; k < 4; ++k) ASSERT_EQ(phases[k], expected_phases[k]) << "phase " << k;
      ASSERT_EQ(sums, expected_sums);
    }
  }
}

// The views a scan reads, built by the plain builders.
struct ScanViews {
  std::vector<std::uint8_t> luma;  // followed by LUMA_PADDING zero bytes
  std::vector<std::uint16_t> sums;
};

ScanViews ViewsOf(const Plane& reference) {
  ScanViews views;
  views.luma = reference.lum;
  // Enlarging keeps the picture at the front and appends the zero bytes, so offsets into the
  // picture stay valid in the padded copy.
  views.luma.resize(reference.lum.size() + encoder::LUMA_PADDING, 0);
  views.sums.resize(reference.lum.size());
  // The plain builder serves both scans, so a wrong SIMD builder fails in ReferenceViews and does
  // not blur the scan results.
  encoder::BuildSums4x4Plain(reference.lum.data(), reference.w, reference.h, views.sums.data());
  return views;
}

void ExpectScansEqual(const std::string& what, const Plane& reference, const Plane& source, CpuLevel level) {
  SCOPED_TRACE(what);
  // Must live until ForEachScanCase returns, since the scans read it through raw pointers.
  const ScanViews views = ViewsOf(reference);
  const encoder::MotionKernels& plain = encoder::MotionKernelsFor(CpuLevel::PLAIN);
  const encoder::MotionKernels& fast = encoder::MotionKernelsFor(level);
  qorv_test::ForEachScanCase(reference.lum.data(), source.lum.data(), reference.w, reference.h, views.luma.data(),
                             views.sums.data(), encoder::SPIRAL_ORDER.rank.data(),
                             [&](const encoder::ScanInput& in, encoder::ScanBest from) {
                               // The scan updates the best candidate in place, so each table gets
                               // its own copy of the same starting point; sharing one would let
                               // the first result steer the second scan.
                               encoder::ScanBest expected = from;
                               encoder::ScanBest got = from;
                               plain.scan_candidates(in, expected);
                               fast.scan_candidates(in, got);
                               qorv_test::ExpectSameBest(got, expected);
                             });
}

TEST_P(MotionKernelsEqual, ScanCandidates) {
  for (const auto& [w, h] : {std::pair{176, 144}, std::pair{64, 48}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    ExpectScansEqual("texture moved " + size, Texture(w, h, 0, 0, 1), Texture(w, h, 3, -2, 2), Level());
    // With flat pictures every full block differs by the same amount, here 65280 and in the flat
    // on flat case 0. The tables then agree only if they settle ties alike.
    ExpectScansEqual("bright on dark " + size, Flat(w, h, 0), Flat(w, h, 255), Level());
    ExpectScansEqual("dark on bright " + size, Flat(w, h, 255), Flat(w, h, 0), Level());
    ExpectScansEqual("flat on flat " + size, Flat(w, h, 77), Flat(w, h, 77), Level());
    // Different seeds, so no position is a true match and the best candidate is decided by chance
    // differences.
    ExpectScansEqual("noise on noise " + size, Noise(w, h, 8), Noise(w, h, 11), Level());
  }
}

QORV_INSTANTIATE_KERNEL_LEVELS(MotionKernelsEqual);

}  // namespace
}  // namespace qorv::codec
