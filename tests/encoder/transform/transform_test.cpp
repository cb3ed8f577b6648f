// Forward and inverse transform, quantizers and the macroblock routines around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "codec/inverse_transform.h"
#include "codec/picture_geometry.h"
#include "encoder/transform/transform.h"

namespace qorv::encoder {
namespace {

using Block = std::array<std::int32_t, 64>;

// As samples, such a block has only a DC coefficient, equal to 8 times the value.
Block Flat(int value) {
  Block b;
  b.fill(value);
  return b;
}

// The exact orthonormal 8x8 DCT of a raster block, in raster order.
std::array<double, 64> ExactDct(const Block& x) {
  // Summed straight from the definition, with no shared factors or fast steps, so it can serve as
  // an independent reference. Here u is the vertical and v the horizontal frequency.
  std::array<double, 64> out{};
  const double pi = std::acos(-1.0);
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      double s = 0;
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
          s += x[i * 8 + j] * std::cos((2 * i + 1) * u * pi / 16) * std::cos((2 * j + 1) * v * pi / 16);
      // These factors give the transform unit scale: a flat block of 100 has DC 64 * 100 / 8 =
      // 800.
      const double cu = u == 0 ? std::sqrt(0.125) : 0.5;
      const double cv = v == 0 ? std::sqrt(0.125) : 0.5;
      out[u * 8 + v] = cu * cv * s;
    }
  return out;
}

class TransformTest : public ::testing::Test {};

TEST_F(TransformTest, ZigzagIsAPermutationStartingAlongTheFirstRowAndColumn) {
  std::array<bool, 64> seen{};
  for (int k = 0; k < 64; ++k) seen[codec::ZIGZAG[k]] = true;
  // With 64 entries and 64 places, each place can be marked only if no value occurs twice.
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
  EXPECT_EQ(codec::ZIGZAG[1], 1);   // first horizontal frequency
  // The table maps a raster index to its scan position: index 8, the start of the second row, is
  // third in the scan. A table for the opposite direction would have 8 at entry 2.
  EXPECT_EQ(codec::ZIGZAG[8], 2);   // first vertical frequency
  EXPECT_EQ(codec::ZIGZAG[63], 63);
}

// Flat intra blocks: DC coefficient, DC level after the clamp, and the flat reconstruction.
TEST_F(TransformTest, FlatIntraBlocksRoundTrip) {
  struct Case {
    int sample, dc, level, reconstructed;
  };
  // The DC level is dc / 8 held within 1 to 254, so only the two ends change: 0 comes back as 1,
  // and 255 as 254. 100 goes through 800 and 100 and returns exactly.
  for (const Case& c : {Case{0, 0, 1, 1}, Case{128, 1024, 128, 128}, Case{255, 2040, 254, 254},
                        Case{100, 800, 100, 100}}) {
    SCOPED_TRACE(c.sample);
    Block coefficients, levels, back, samples;
    ForwardDct(Flat(c.sample).data(), coefficients.data());
    EXPECT_EQ(coefficients[0], c.dc);
    EXPECT_TRUE(std::all_of(coefficients.begin() + 1, coefficients.end(), [](int v) { return v == 0; }));
    // QP 10 has no part in the result, since the intra DC has its own fixed step of 8 and the
    // other coefficients are zero.
    Quantize(coefficients.data(), 10, codec::INTRA, levels.data());
    EXPECT_EQ(levels[0], c.level);
    Dequantize(levels.data(), 10, codec::INTRA, back.data());
    EXPECT_EQ(back[0], 8 * c.level);
    codec::InverseDct(back.data(), samples.data());
    EXPECT_EQ(samples, Flat(c.reconstructed));
  }
}

// The butterfly equals the exact transform truncated toward zero, in scan order, except for
// values that fall within float noise of an integer.
TEST_F(TransformTest, ForwardDctMatchesTheExactTransformTruncated) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> sample(-255, 255);
  int compared = 0;
  for (int trial = 0; trial < 200; ++trial) {
    Block x;
    for (auto& v : x) v = sample(random);
    Block coefficients;
    ForwardDct(x.data(), coefficients.data());
    const auto exact = ExactDct(x);
    for (int k = 0; k < 64; ++k) {
      // Truncation jumps at integers: an exact 3 that float arithmetic makes 2.9999999 would give
      // 2. Such values say nothing about the transform and are left out.
      if (std::abs(exact[k] - std::round(exact[k])) < 1e-3) continue;
      // The tested output is in scan order and the reference in raster order, so the index goes
      // through the table.
      ASSERT_EQ(coefficients[codec::ZIGZAG[k]], static_cast<int>(std::trunc(exact[k]))) << "raster " << k;
      ++compared;
    }
  }
  // 200 blocks of 64 give 12800 values; this bound keeps the exclusion above from emptying the
  // test.
  EXPECT_GT(compared, 12000);
}

TEST_F(TransformTest, NegativeCoefficientsTruncateTowardZero) {
  Block x{};
  Block coefficients;
  // -7 / 8 must become 0, where rounding down would give -1. The flat block below sums to -64 and
  // gives exactly -8.
  x[0] = -7;  // DC -0.875
  ForwardDct(x.data(), coefficients.data());
  EXPECT_EQ(coefficients[0], 0);
  x = Flat(-1);  // DC -8
  ForwardDct(x.data(), coefficients.data());
  EXPECT_EQ(coefficients[0], -8);
}

struct QuantCase {
  int type, qp, coefficient, level;
};

TEST_F(TransformTest, QuantizerRoundsAndClamps) {
  // Inter levels are (|v| - QP / 2) / (2 QP) in integer division, with the sign put back. For QP
  // 5, 11 gives 9 / 10 = 0 and 12 gives 10 / 10 = 1. For QP 10, 24 gives 19 / 20 = 0 and 25 gives
  // 20 / 20 = 1.
  const QuantCase cases[] = {
      // Inter: QP 1 subtracts nothing.
      {codec::INTER, 1, 1, 0}, {codec::INTER, 1, 2, 1}, {codec::INTER, 1, -2, -1},
      // Inter: odd and even QP at 3 x QP, and below QP/2 the negative numerator gives 0.
      {codec::INTER, 5, 15, 1}, {codec::INTER, 5, 11, 0}, {codec::INTER, 5, 12, 1}, {codec::INTER, 5, -15, -1},
      {codec::INTER, 10, 30, 1}, {codec::INTER, 10, 24, 0}, {codec::INTER, 10, 25, 1}, {codec::INTER, 10, 4, 0}, {codec::INTER, 10, -4, 0},
      {codec::INTER_Q, 5, 15, 1},
      // Clamp to -127..127.
      {codec::INTER, 1, 1000, 127}, {codec::INTER, 1, -1000, -127}, {codec::INTRA, 1, 300, 127}, {codec::INTRA, 1, -300, -127},
      // Intra AC: plain division by 2 QP.
      {codec::INTRA, 5, 19, 1}, {codec::INTRA, 5, 9, 0}, {codec::INTRA, 5, -19, -1}, {codec::INTRA_Q, 10, 20, 1},
  };
  for (const QuantCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " qp " << c.qp << " v " << c.coefficient);
    Block coefficients{};
    Block levels;
    // Any place but 0 will do: there the intra types follow the AC rule, while place 0 has the
    // separate DC rule.
    coefficients[5] = c.coefficient;
    Quantize(coefficients.data(), c.qp, c.type, levels.data());
    EXPECT_EQ(levels[5], c.level);
    if (c.type == codec::INTER || c.type == codec::INTER_Q) {
      // Cleared first, so that the DC is the only coefficient in the second pass.
      coefficients = {};
      coefficients[0] = c.coefficient;  // the inter DC follows the same rule
      Quantize(coefficients.data(), c.qp, c.type, levels.data());
      EXPECT_EQ(levels[0], c.level);
    }
  }
}

TEST_F(TransformTest, IntraDcLevelIsClampedTo1Through254) {
  // The level is dc / 8 before the clamp: 7 gives 0 and is raised to 1, 2047 gives 255 and is
  // lowered to 254, and -40 gives -5 and is raised to 1. QP 31 plays no part, or 16 would not give
  // 2.
  for (auto [dc, level] : {std::pair{0, 1}, {7, 1}, {8, 1}, {16, 2}, {2040, 254}, {2047, 254}, {-40, 1}}) {
    Block coefficients{};
    Block levels;
    coefficients[0] = dc;
    Quantize(coefficients.data(), 31, codec::INTRA, levels.data());
    EXPECT_EQ(levels[0], level) << dc;
  }
}

TEST_F(TransformTest, DequantizerReconstructsOddAndEvenQp) {
  struct Case {
    int qp, level, coefficient;
  };
  // The magnitude is QP * (2 |level| + 1), less 1 when QP is even; level 0 stays 0. For QP 5 and
  // level 2 that is 5 * 5 = 25, and for QP 10 and level -2 it is 50 - 1 = 49 with the sign put
  // back.
  for (const Case& c : {Case{5, 1, 15}, Case{5, -1, -15}, Case{5, 2, 25}, Case{1, 1, 3}, Case{10, 1, 29},
                        Case{10, -2, -49}, Case{31, 127, 7905}, Case{7, 0, 0}}) {
    Block levels{};
    Block coefficients;
    levels[0] = c.level;
    // Both ends of the block are set, so the intra pass below can tell the DC rule at 0 from the
    // AC rule at 63.
    levels[63] = c.level;
    Dequantize(levels.data(), c.qp, codec::INTER, coefficients.data());
    EXPECT_EQ(coefficients[0], c.coefficient) << c.qp << " " << c.level;
    EXPECT_EQ(coefficients[63], c.coefficient) << c.qp << " " << c.level;
    Dequantize(levels.data(), c.qp, codec::INTRA, coefficients.data());
    EXPECT_EQ(coefficients[0], 8 * c.level);  // the intra DC is the level times 8
    EXPECT_EQ(coefficients[63], c.coefficient);
  }
}

TEST_F(TransformTest, QpZeroPassesValuesThrough) {
  Block values;
  // Magnitudes reach 63 * 37 + 3 = 2334, far past 127, and the DC of 3 would become 1 under the
  // intra rule. Equality thus shows that QP 0 skips division, clamps and DC rule alike.
  for (int k = 0; k < 64; ++k) values[k] = (k % 2 ? -1 : 1) * (k * 37 + 3);
  for (int type : {codec::INTER, codec::INTRA}) {
    Block out;
    Quantize(values.data(), 0, type, out.data());
    EXPECT_EQ(out, values);
    codec::Dequantize(values.data(), 0, type, out.data());
    EXPECT_EQ(out, values);
  }
}

TEST_F(TransformTest, InverseDctOfZerosIsZeroAndOutputIsClipped) {
  Block coefficients{};
  Block samples;
  codec::InverseDct(coefficients.data(), samples.data());
  EXPECT_EQ(samples, Flat(0));
  // A DC of 8 * 300 means flat samples of 300, which are cut to 255. The lower limit is -256, not
  // 0, because the output may also be a prediction error.
  coefficients[0] = 8 * 300;
  codec::InverseDct(coefficients.data(), samples.data());
  EXPECT_EQ(samples, Flat(255));
  coefficients[0] = -8 * 300;
  codec::InverseDct(coefficients.data(), samples.data());
  EXPECT_EQ(samples, Flat(-256));
  coefficients[0] = 2'000'000'000;  // far outside any level, still no overflow
  codec::InverseDct(coefficients.data(), samples.data());
  EXPECT_EQ(samples, Flat(255));
}

// The inverse equals the exact transform rounded half up, except for sums within float noise
// of a half.
TEST_F(TransformTest, InverseDctMatchesTheExactTransformRounded) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> level(-60, 60);
  const double pi = std::acos(-1.0);
  for (int trial = 0; trial < 100; ++trial) {
    Block scan{};
    // Only the first 20 scan places are filled, with multiples of 9 up to 540 in magnitude; the
    // higher frequencies stay zero.
    for (int k = 0; k < 20; ++k) scan[k] = level(random) * 9;
    Block samples;
    codec::InverseDct(scan.data(), samples.data());
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        double s = 0;
        for (int u = 0; u < 8; ++u)
          for (int v = 0; v < 8; ++v) {
            const double cu = u == 0 ? std::sqrt(0.125) : 0.5;
            const double cv = v == 0 ? std::sqrt(0.125) : 0.5;
            s += cu * cv * scan[codec::ZIGZAG[u * 8 + v]] * std::cos((2 * i + 1) * u * pi / 16) *
                 std::cos((2 * j + 1) * v * pi / 16);
          }
        // At a sum such as 2.5, float noise decides between 2 and 3, so these samples are skipped.
        if (std::abs(s - std::floor(s) - 0.5) < 1e-6) continue;
        // Adding a half and rounding down sends 2.6 to 3 and -2.6 to -3. The clamp then applies
        // the same range as the inverse transform.
        ASSERT_EQ(samples[i * 8 + j], std::clamp(static_cast<int>(std::floor(s + 0.5)), -256, 255));
      }
  }
}

// A macroblock with six distinct flat blocks: the block order of encode and decode, the
// chrominance planes of load and store, and an exact round trip.
TEST_F(TransformTest, MacroblockBlocksKeepTheirPlacesThroughLoadEncodeDecodeStore) {
  const codec::PictureGeometry qcif = GeometryOf(codec::QCIF);
  codec::Image source;
  // The background of 7 is also put into the target picture, so a sample stored outside the
  // macroblock would break the comparison of whole planes at the end.
  source.lum.assign(176 * 144, 7);
  source.cr.assign(88 * 72, 7);
  source.cb.assign(88 * 72, 7);
  const int column = 10;
  const int row = 8;  // the last macroblock: no overrun at the picture's end
  // The four 8x8 quarters get 10, 20, 30 and 40 in reading order, so that blocks put in the wrong
  // place show up.
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) source.lum[(16 * row + r) * 176 + 16 * column + k] = 10 + 10 * ((r / 8) * 2 + k / 8);
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 8; ++k) {
      source.cr[(8 * row + r) * 88 + 8 * column + k] = 50;
      source.cb[(8 * row + r) * 88 + 8 * column + k] = 60;
    }

  codec::MacroblockSamples samples;
  LoadMacroblock(qcif, column, row, source, samples);
  EXPECT_EQ(samples[0], 10);
  EXPECT_EQ(samples[8], 20);
  // Luminance lies in rows of 16, so index 8 * 16 is the first sample of the third block.
  EXPECT_EQ(samples[8 * 16], 30);
  EXPECT_EQ(samples[255], 40);
  EXPECT_EQ(samples[256], 50);  // Cr
  EXPECT_EQ(samples[320], 60);  // Cb

  codec::MacroblockCoefficients levels;
  EncodeMacroblock(samples, 8, codec::INTRA, levels);
  // Coefficients hold Cb before Cr, while the samples hold Cr at 256 and Cb at 320. Encode and
  // decode both have to swap the two.
  const int dc[6] = {10, 20, 30, 40, 60, 50};  // Y1..Y4, Cb, Cr
  for (int b = 0; b < 6; ++b) {
    EXPECT_EQ(levels[64 * b], dc[b]) << b;
    EXPECT_TRUE(std::all_of(levels.begin() + 64 * b + 1, levels.begin() + 64 * b + 64, [](int v) { return v == 0; }));
  }

  codec::MacroblockSamples decoded;
  // No sample of the macroblock is -1, so one that decoding fails to write would be noticed.
  decoded.fill(-1);
  DecodeMacroblock(levels, 8, codec::INTRA, decoded);
  // Exact equality is possible because the blocks are flat and their values lie within 1 to 254:
  // the DC level times 8 gives back the same DC.
  EXPECT_EQ(decoded, samples);

  codec::Image target;
  target.lum.assign(176 * 144, 7);
  target.cr.assign(88 * 72, 7);
  target.cb.assign(88 * 72, 7);
  StoreMacroblock(qcif, column, row, decoded, target);
  EXPECT_EQ(target.lum, source.lum);
  EXPECT_EQ(target.cr, source.cr);
  EXPECT_EQ(target.cb, source.cb);
}

TEST_F(TransformTest, ClipMacroblockLimitsEverySampleTo0Through255) {
  codec::MacroblockSamples samples;
  // The samples run from -64 to 319. Index 64 holds 0 and index 319 holds 255, the two limits,
  // which must stay as they are; index 100 holds 36, well inside.
  for (int k = 0; k < 384; ++k) samples[k] = k - 64;
  codec::ClipMacroblock(samples);
  EXPECT_EQ(samples[0], 0);
  EXPECT_EQ(samples[64], 0);
  EXPECT_EQ(samples[100], 36);
  EXPECT_EQ(samples[319], 255);
  EXPECT_EQ(samples[383], 255);
}

}  // namespace
}  // namespace qorv::encoder
