// Half-pel interpolation, chrominance vectors and the motion-compensated predictions.
#include "codec/prediction.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/inter_prediction.h"
#include "encoder/motion/motion_estimation.h"
#include "codec/vector_field.h"
#include "support/encoder_context.h"
#include "support/picture_fixture.h"

namespace qorv::encoder {
namespace {

// The rows and columns of the output alternate between samples taken as they are and averages.
// Output row 1 lies between the two input rows, so its second value is (10 + 21 + 13 + 30 + 2) >>
// 2 = 19, and its fourth is (21 + 40 + 30 + 90 + 2) >> 2 = 45.
TEST(InterpolateImage, InteriorAveragesRoundUpAndEdgesRepeat) {
  // 3 x 2 picture: every position class (interior, last column, last row, corner) occurs.
  const std::uint8_t in[6] = {10, 21, 40,  //
                              13, 30, 90};
  // The result has twice the width and height, here 6 x 4, with input sample (x, y) at column 2x
  // of row 2y.
  const std::vector<std::uint8_t> j = codec::InterpolateImage(in, 3, 2);
  const std::vector<std::uint8_t> expected = {
      10, 16, 21, 31, 40, 40,  // (10+21+1)>>1, last column repeats 40
      12, 19, 26, 45, 65, 65,  // (10+13+1)>>1, (10+21+13+30+2)>>2, ...
      13, 22, 30, 60, 90, 90,  // last row: horizontal averages only
      13, 22, 30, 60, 90, 90,  // ... repeated downward, corner 90
  };
  EXPECT_EQ(j, expected);
}

// Both reference forms come from one noise picture: luminance prediction reads the interpolated
// plane, chrominance prediction the planes of the picture itself. The expected values are worked
// out from the plain samples, so they don't depend on the interpolated plane under test.
class PredictionTest : public qorv_test::EncoderTest {
 protected:
  PredictionTest() : EncoderTest(codec::QCIF) {}
  void SetUp() override {
    // SetVector writes into this field, so it has to be prepared before a test body runs; TearDown
    // releases it.
    PrepareMV(e.settings, e.picture.vectors);
    reference_ = qorv_test::NoiseImage(e.settings.geometry(), 7);
    interpolated_ = codec::InterpolateImage(reference_.lum.data(), e.settings.pels, e.settings.lines);
  }
  void TearDown() override { FreeVectorField(e.picture.vectors); }

  // Sets the vector of the macroblock at (column, row) in half-pel units.
  void SetVector(int column, int row, int hx, int hy, int type = codec::INTER) {
    // At takes the row first, and both indices are shifted by one, so macroblock (0, 0) is At(1,
    // 1). A horizontal vector of -3 is stored as dx = -2 with half_dx = 1, which is -1.5 samples.
    codec::MotionVector& v = e.picture.vectors.At(row + 1, column + 1);
    v.dx = hx >> 1;  // floor, so the half offset is 0 or +1
    v.half_dx = hx & 1;
    v.dy = hy >> 1;
    v.half_dy = hy & 1;
    v.type = type;
  }
  // The vector of the macroblock whose top-left luminance sample is (x, y).
  const codec::MotionVector& VectorAt(int x, int y) const { return e.picture.vectors.At(y / 16 + 1, x / 16 + 1); }
  // Holds pointers into the fixture's members, so it must not be kept after either of them is
  // replaced.
  InterReference Reference() const { return {&reference_, interpolated_.data()}; }
  int Luma(int x, int y) const { return reference_.lum[y * e.settings.pels + x]; }
  int Cr(int x, int y) const { return reference_.cr[y * e.settings.chroma_pels + x]; }
  int Cb(int x, int y) const { return reference_.cb[y * e.settings.chroma_pels + x]; }

  codec::Image reference_;
  std::vector<std::uint8_t> interpolated_;
};

// Chrominance has half the resolution, so luminance vectors of 1 and 3 are 1/4 and 3/4 of a
// chrominance sample, and both go to 1/2. Likewise -5 is -1 1/4 samples and goes to -1 1/2, which
// is -3; an integer division by 2 would give -2.
TEST_F(PredictionTest, ChromaVectorRounding) {
  // Luminance half-pel units -> chrominance half-sample units.
  const int cases[][2] = {{0, 0},  {1, 1},   {2, 1},   {3, 1},   {4, 2},   {6, 3},
                          {-1, -1}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -3}, {-6, -3}};
  for (const auto& c : cases) {
    SetVector(2, 3, c[0], c[0]);
    // 99 is none of the expected results, so an output left unwritten fails the test.
    int cvx = 99;
    int cvy = 99;
    EXPECT_TRUE(ChromaVector(e.picture.vectors.At(4, 3), &cvx, &cvy));
    EXPECT_EQ(cvx, c[1]) << "vx " << c[0];
    EXPECT_EQ(cvy, c[1]) << "vy " << c[0];
  }
}

TEST_F(PredictionTest, ChromaVectorOfIntraMacroblockWarnsAndUsesZero) {
  SetVector(0, 0, 5, 3, codec::INTRA);
  int cvx = 7;
  int cvy = 7;
  // The false return still comes with both outputs set: they start at 7 and must end at 0.
  EXPECT_FALSE(ChromaVector(e.picture.vectors.At(1, 1), &cvx, &cvy));
  EXPECT_EQ(cvx, 0);
  EXPECT_EQ(cvy, 0);
  // The encoder's prediction warns on its run's error output and predicts with zero.
  codec::MacroblockSamples warned{};
  ::testing::internal::CaptureStderr();
  PredictInterMacroblock(e.settings.geometry(), VectorAt(0, 0), Reference(), 0, 0, warned, e.err);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Illegal Mode in Predict_MB (pred.c)\n");
  // The default type makes this an inter macroblock again, so the second prediction has a true
  // zero vector to compare with.
  SetVector(0, 0, 0, 0);
  codec::MacroblockSamples zero{};
  PredictInterMacroblock(e.settings.geometry(), VectorAt(0, 0), Reference(), 0, 0, zero, e.err);
  // Only the values from 256 on, the two chrominance blocks, are compared; the luminance values
  // are left out because the zero replaces the chrominance vector.
  EXPECT_TRUE(std::equal(warned.begin() + 256, warned.end(), zero.begin() + 256));
}

TEST_F(PredictionTest, ZeroVectorGivesColocatedSamples) {
  // Macroblock (4, 2) starts at luminance sample (64, 32) and chrominance sample (32, 16).
  SetVector(4, 2, 0, 0);
  codec::MacroblockSamples p{};
  PredictLuma(VectorAt(64, 32), e.settings.pels, 64, 32, interpolated_.data(), p.data());
  PredictChroma(e.settings.geometry(), VectorAt(64, 32), 64, 32, reference_, p);
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) ASSERT_EQ(p[r * 16 + k], Luma(64 + k, 32 + r));
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      // The prediction holds 256 luminance values, then 64 of Cr from 256 and 64 of Cb from 320.
      ASSERT_EQ(p[256 + r * 8 + k], Cr(32 + k, 16 + r));
      ASSERT_EQ(p[320 + r * 8 + k], Cb(32 + k, 16 + r));
    }
  }
}

TEST_F(PredictionTest, HalfPelRightAveragesHorizontallyInBothComponents) {
  SetVector(4, 2, 1, 0);  // +0.5 pel: cvx = 1
  codec::MacroblockSamples p{};
  PredictLuma(VectorAt(64, 32), e.settings.pels, 64, 32, interpolated_.data(), p.data());
  PredictChroma(e.settings.geometry(), VectorAt(64, 32), 64, 32, reference_, p);
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k)
      ASSERT_EQ(p[r * 16 + k], (Luma(64 + k, 32 + r) + Luma(65 + k, 32 + r) + 1) >> 1);
  // Half a luminance sample is a quarter of a chrominance sample, but the rounding to 1/2 makes
  // this a full two-sample average.
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 8; ++k)
      ASSERT_EQ(p[256 + r * 8 + k], (Cr(32 + k, 16 + r) + Cr(33 + k, 16 + r) + 1) >> 1);
}

TEST_F(PredictionTest, MinusOneAndAHalfPelStartsChromaOneSampleLeft) {
  SetVector(4, 2, -3, 0);  // vx = -3: luminance at -1.5, cvx = -1
  codec::MacroblockSamples p{};
  PredictLuma(VectorAt(64, 32), e.settings.pels, 64, 32, interpolated_.data(), p.data());
  PredictChroma(e.settings.geometry(), VectorAt(64, 32), 64, 32, reference_, p);
  // -1.5 from column 64 is 62.5, between samples 62 and 63. In chrominance, -1/2 from column 32 is
  // 31.5, so the average starts at sample 31.
  EXPECT_EQ(p[0], (Luma(62, 32) + Luma(63, 32) + 1) >> 1);
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 8; ++k)
      ASSERT_EQ(p[320 + r * 8 + k], (Cb(31 + k, 16 + r) + Cb(32 + k, 16 + r) + 1) >> 1);
}

TEST_F(PredictionTest, DiagonalHalfSampleInChromaAveragesFour) {
  SetVector(1, 1, 2, 2);  // one pel right and down: cv = (1, 1)
  codec::MacroblockSamples p{};
  PredictChroma(e.settings.geometry(), VectorAt(16, 16), 16, 16, reference_, p);
  // A whole-sample luminance vector still falls between chrominance samples, here at (8.5, 8.5),
  // with 2 added to round the sum of four.
  EXPECT_EQ(p[256], (Cr(8, 8) + Cr(9, 8) + Cr(8, 9) + Cr(9, 9) + 2) >> 2);
}

TEST_F(PredictionTest, ErrorPlusPredictionRebuildsTheSource) {
  const codec::Image source = qorv_test::NoiseImage(e.settings.geometry(), 99);
  SetVector(10, 8, -5, -7);  // last column and row, pointing up and left
  codec::MacroblockSamples error{};
  Predict_MB(e.settings.geometry(), VectorAt(160, 128), source, Reference(), 160, 128, error, e.err);
  codec::MacroblockSamples rebuilt{};
  // The source comes back whatever the prediction is, provided both calls form the same one from
  // the same vector and reference.
  ReconstructInterMacroblock(e.settings.geometry(), VectorAt(160, 128), Reference(), error, 160, 128, rebuilt, e.err);
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) ASSERT_EQ(rebuilt[r * 16 + k], source.lum[(128 + r) * 176 + 160 + k]);
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      ASSERT_EQ(rebuilt[256 + r * 8 + k], source.cr[(64 + r) * 88 + 80 + k]);
      ASSERT_EQ(rebuilt[320 + r * 8 + k], source.cb[(64 + r) * 88 + 80 + k]);
    }
  }
}

// The encoder predicts once per macroblock: error and reconstruction from that prediction
// equal Predict_MB and ReconstructInterMacroblock, for every vector class on real pictures.
TEST_F(PredictionTest, PredictionOnceEqualsPredictMbAndReconstruction) {
  const codec::Image reference = qorv_test::SamplePicture(e.settings.geometry(), "vtest.qcif", 40);
  const codec::Image source = qorv_test::SamplePicture(e.settings.geometry(), "vtest.qcif", 43);
  ASSERT_FALSE(source.lum.empty()) << "samples/vtest.qcif missing";
  const std::vector<std::uint8_t> interpolated = codec::InterpolateImage(reference.lum.data(), 176, 144);
  const InterReference from{&reference, interpolated.data()};
  const codec::Image residual_source = qorv_test::NoiseImage(e.settings.geometry(), 12);
  int compared = 0;
  for (int row = 0; row < e.settings.mb_rows; ++row) {
    for (int column = 0; column < e.settings.mb_columns; ++column) {
      const int x = 16 * column;
      const int y = 16 * row;
      for (int hx = -7; hx <= 7; ++hx) {
        for (int hy = -6; hy <= 6; hy += 3) {
          // Vectors stay inside the picture, as the search keeps them.
          if (2 * x + hx < 0 || 2 * y + hy < 0 || 2 * x + hx > 2 * (176 - 16) || 2 * y + hy > 2 * (144 - 16))
            continue;
          // An odd sum of the components selects INTER_Q, an even one INTER, so both types meet
          // many vectors; -7 and -6 give -13, which is odd.
          SetVector(column, row, hx, hy, (hx + hy) & 1 ? codec::INTER_Q : codec::INTER);
          codec::MacroblockSamples expected_error{};
          Predict_MB(e.settings.geometry(), VectorAt(x, y), source, from, x, y, expected_error, e.err);
          codec::MacroblockSamples prediction{};
          codec::MacroblockSamples error{};
          PredictInterMacroblock(e.settings.geometry(), VectorAt(x, y), from, x, y, prediction, e.err);
          SubtractPrediction(e.settings.geometry(), source, x, y, prediction, error);
          ASSERT_EQ(error, expected_error) << column << "," << row << " " << hx << "," << hy;
          codec::MacroblockSamples residual{};
          // Residuals run from -128 to 127 and depend on the column only; the highest index, 384 *
          // 10 + 383 = 4223, is well inside the QCIF luminance plane.
          for (int i = 0; i < 384; ++i) residual[i] = residual_source.lum[i + 384 * column] - 128;
          codec::MacroblockSamples expected_out{};
          ReconstructInterMacroblock(e.settings.geometry(), VectorAt(x, y), from, residual, x, y, expected_out, e.err);
          // Adds in place, so it must follow SubtractPrediction, which needs the bare prediction.
          // The sums aren't clipped and may leave 0 to 255; ReconstructInterMacroblock has to
          // return them unclipped too.
          for (int i = 0; i < 384; ++i) prediction[i] += residual[i];
          ASSERT_EQ(prediction, expected_out) << column << "," << row << " " << hx << "," << hy;
          ++compared;
        }
      }
    }
  }
  // Guards against a range check that skips nearly everything. The 11 columns allow 9 * 15 + 2 * 8
  // = 151 horizontal cases and the 9 rows 7 * 5 + 2 * 3 = 41 vertical ones, which makes 6191
  // comparisons.
  EXPECT_GT(compared, 3000);
}

}  // namespace
}  // namespace qorv::encoder
