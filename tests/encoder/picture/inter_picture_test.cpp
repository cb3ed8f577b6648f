// P pictures in process: skipping, coded vectors without levels, DQUANT spreading and its
// withdrawal by a skipped macroblock, GOB headers, the unknown-type guard.
#include <gtest/gtest.h>

#include <optional>

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_coders.h"
#include "encoder/common/report_error.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/picture/picture_coders.h"
#include "codec/prediction.h"
#include "encoder/transform/transform.h"
#include "codec/vector_field.h"
#include "encoder/syntax/bit_writer.h"
#include "support/bit_capture.h"
#include "support/encoder_context.h"
#include "support/picture_fixture.h"

namespace qorv::encoder {
namespace {

// Codes P pictures in process and checks the bit counters, the captured bits, the reconstruction
// and the quantizer state. Tests either code a whole picture through CodePicture, or call Estimate
// and then CodeMacroblock on chosen macroblocks, which need the vector field and interpolated
// planes that Estimate leaves behind. Both routes work on the one context held by capture_, so
// quantizer values in e.scan carry over from one macroblock to the next.
class InterPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMotionEstimation(e.motion_search);
    e.picture.coding_type = codec::PICTURE_INTER;
    reference_ = qorv_test::NoiseImage(e.settings.geometry(), 3);
    // Starts at zero, so a reconstruction equal to the noise reference can only come from the
    // coder writing it.
    reconstruction_ = qorv_test::FlatImage(e.settings.geometry(), 0);
  }
  void TearDown() override { FreeVectorField(e.picture.vectors); }
  // A fresh context with other settings, set up as SetUp does.
  void Remake(const CoderSettings& settings) {
    // The old capture is destroyed before the new one is built in the same storage. The reference
    // e therefore names the new context afterwards, but the settings passed in must be a copy, not
    // e.settings itself.
    capture_.emplace(settings);
    SetUp();
  }

  void CodePicture(const codec::Image& source, int qp = 10) {
    ::testing::internal::CaptureStdout();
    CodeInterPicture(e, source, reference_, qp, bits_, reconstruction_);
    printed_ = ::testing::internal::GetCapturedStdout();
  }
  // Motion estimation only, leaving the field and the interpolated reference for macroblock calls.
  void Estimate(const codec::Image& source) {
    interpolated_ = codec::InterpolateImage(reference_.lum.data(), e.settings.pels, e.settings.lines);
    MotionEstimatePicture(e, source.lum.data(), reference_.lum.data(), interpolated_.data());
  }
  // Holds pointers into the fixture's planes, so Estimate must run first, and a result taken
  // before a later Estimate goes stale.
  InterReference Reference() const { return {&reference_, interpolated_.data()}; }
  // Overwrites the luminance of macroblock (column, row) with noise, so that it must be coded.
  void Disturb(codec::Image& image, int column, int row) {
    // The seed differs for each macroblock of a QCIF picture and from the reference's seed 3; (2,
    // 0) gives 102. Chrominance stays equal to the reference.
    const codec::Image noise = qorv_test::NoiseImage(e.settings.geometry(), 100 + column + 20 * row);
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 16; ++k) {
        const int at = (16 * row + r) * e.settings.pels + 16 * column + k;
        image.lum[at] = noise.lum[at];
      }
  }

  std::optional<qorv_test::BitCapture> capture_{std::in_place, codec::QCIF};  // first: the fresh context the picture is coded on
  // Members are initialised in declaration order, so capture_ has to stay above this reference.
  EncoderContext& e = capture_->e;
  codec::Image reference_;
  std::vector<std::uint8_t> interpolated_;
  codec::Image reconstruction_;
  codec::Bits bits_;
  std::string printed_;
};

TEST_F(InterPictureTest, PictureEqualToItsReferenceSkipsEveryMacroblock) {
  CodePicture(reference_);
  EXPECT_EQ(printed_, "Coding P frame 0... done\n");
  // A skipped macroblock still costs its one COD bit, so QCIF counts 11 * 9 = 99.
  EXPECT_EQ(bits_.cod, e.settings.mb_columns * e.settings.mb_rows);
  EXPECT_EQ(bits_.no_inter, 0);
  EXPECT_EQ(bits_.no_intra, 0);
  EXPECT_EQ(bits_.vectors + bits_.coeff_y + bits_.coeff_c + bits_.mcbpc + bits_.cbpy, 0);
  EXPECT_EQ(bits_.dquant_bits, 0);
  EXPECT_EQ(reconstruction_.lum, reference_.lum);
  EXPECT_EQ(reconstruction_.cr, reference_.cr);
  EXPECT_EQ(reconstruction_.cb, reference_.cb);
  EXPECT_FLOAT_EQ(e.picture.mean_quant, 10.0f);
  EXPECT_TRUE(e.picture.vectors.entries.empty());  // freed after the picture
}

TEST_F(InterPictureTest, VectorWithoutLevelsIsCoded) {
  // The whole picture moved by (2, 2) pels, its chrominance by (1, 1): interior macroblocks
  // predict exactly.
  codec::Image source = reference_;
  // Each output sample comes from d columns right and d lines down, clamped to the last column and
  // line. Macroblock (3, 3) covers 48 to 63 and reads up to 65, well clear of the repeated border.
  auto shift = [](const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int w, int h, int d) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out[y * w + x] = in[std::min(y + d, h - 1) * w + std::min(x + d, w - 1)];
  };
  shift(reference_.lum, source.lum, e.settings.pels, e.settings.lines, 2);
  shift(reference_.cr, source.cr, e.settings.chroma_pels, e.settings.chroma_lines, 1);
  shift(reference_.cb, source.cb, e.settings.chroma_pels, e.settings.chroma_lines, 1);
  Estimate(source);
  // The field is indexed from 1, row first, so At(4, 4) is macroblock (3, 3).
  const codec::MotionVector& v = e.picture.vectors.At(4, 4);
  ASSERT_EQ(v.dx, 2);
  ASSERT_EQ(v.dy, 2);
  ASSERT_EQ(v.sad, 0);
  // Equal quantizers leave no step pending, so the vector alone is the reason to code the
  // macroblock.
  e.scan.requested_quant = e.scan.previous_quant = e.scan.current_quant = 10;
  // Makes this macroblock's COD the first captured bit, which the substr check below relies on.
  capture_->Clear();
  // Starts at a value the test does not expect, so the 0 below proves that the call stored the
  // pattern.
  int cbp = -1;
  CodeMacroblock(e, 3, 3, codec::INTER, source, Reference(), bits_, reconstruction_, &cbp);
  EXPECT_EQ(cbp, 0);
  EXPECT_EQ(bits_.cod, 1);
  EXPECT_EQ(bits_.no_inter, 1);
  EXPECT_GT(bits_.vectors, 0);
  EXPECT_EQ(bits_.coeff_y + bits_.coeff_c, 0);
  EXPECT_EQ(capture_->Bits().substr(0, 1), "0");  // COD 0
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) {
      const int at = (48 + r) * e.settings.pels + 48 + k;
      ASSERT_EQ(reconstruction_.lum[at], source.lum[at]);
    }
}

TEST(QuantizerChange, LargeChangeIsSpreadOverCodedMacroblocks) {
  EncoderContext e = qorv_test::ContextFor(codec::QCIF);
  const struct {
    int from, to;
    int steps[4];
  } cases[] = {{10, 15, {2, 2, 1, 0}}, {10, 5, {-2, -2, -1, 0}}, {10, 11, {1, 0, 0, 0}}, {7, 7, {0, 0, 0, 0}}};
  // Each call moves current_quant by at most 2 towards the requested value: 10 to 15 goes through
  // 12, 14 and 15, then stays with a step of 0.
  for (const auto& c : cases) {
    e.scan.previous_quant = e.scan.current_quant = c.from;
    e.scan.requested_quant = c.to;
    int quant = c.from;
    for (int step : c.steps) {
      e.picture.dquant = ComputeDquant(e.scan);
      quant += step;
      EXPECT_EQ(e.picture.dquant, step) << c.from << " -> " << c.to;
      EXPECT_EQ(e.scan.current_quant, quant);
      EXPECT_EQ(ApplyQuantChange(e.picture.dquant, codec::INTER), step != 0 ? codec::INTER_Q : codec::INTER);
      EXPECT_EQ(ApplyQuantChange(e.picture.dquant, codec::INTRA), step != 0 ? codec::INTRA_Q : codec::INTRA);
      // INTER4V keeps its type even when a step is pending.
      EXPECT_EQ(ApplyQuantChange(e.picture.dquant, codec::INTER4V), codec::INTER4V);
      e.scan.previous_quant = e.scan.current_quant;  // what coding the macroblock does
    }
  }
}

TEST_F(InterPictureTest, SkippedMacroblockWithdrawsItsStep) {
  // Row 0: columns 0, 2, 3 must be coded, column 1 is static and skipped.
  codec::Image source = reference_;
  for (int column : {0, 2, 3}) Disturb(source, column, 0);
  Estimate(source);
  e.scan.previous_quant = e.scan.current_quant = 10;
  e.scan.requested_quant = 15;
  // Column 0 steps 10 to 12. Column 1 tries 14, but its skip takes the step back and leaves 12, so
  // column 2 makes that step again to 14 and column 3 needs only 1 to reach 15.
  const int expected_dquant[] = {2, 0, 2, 1};
  const int expected_quant[] = {12, 12, 14, 15};
  for (int column = 0; column < 4; ++column) {
    // A reference, because CodeMacroblock changes the field's entry: column 1 goes in with a
    // pending step and must come out as INTER.
    codec::MotionVector& v = e.picture.vectors.At(1, column + 1);
    e.picture.dquant = ComputeDquant(e.scan);
    v.type = ApplyQuantChange(e.picture.dquant, v.type);
    int cbp = 0;
    const int cod_before = bits_.cod;
    CodeMacroblock(e, column, 0, v.type, source, Reference(), bits_, reconstruction_, &cbp);
    EXPECT_EQ(e.picture.dquant, expected_dquant[column]) << "column " << column;
    EXPECT_EQ(e.scan.current_quant, expected_quant[column]) << "column " << column;
    EXPECT_EQ(e.scan.previous_quant, expected_quant[column]) << "column " << column;
    EXPECT_EQ(bits_.cod, cod_before + 1);
    if (column == 1) {
      EXPECT_EQ(v.type, codec::INTER);  // treated as INTER once skipped
    }
  }
  // Only the three coded macroblocks send a DQUANT, two bits each.
  EXPECT_EQ(bits_.dquant_bits, 3 * 2);
}

// The GN field after every 17-bit start prefix (the picture start code shows as GN 0).
std::vector<int> GroupNumbers(const std::string& bits) {
  std::vector<int> numbers;
  const std::string prefix = std::string(16, '0') + "1";
  // The prefix is 16 zeros and a 1, so the five bits from at + 17 are read in base 2: 00011 gives
  // 3. Extra zeros before it do no harm, since a match has to end at the 1.
  for (std::size_t at = bits.find(prefix); at != std::string::npos; at = bits.find(prefix, at + 1))
    numbers.push_back(std::stoi(bits.substr(at + 17, 5), nullptr, 2));
  return numbers;
}

TEST_F(InterPictureTest, GobHeadersEveryThirdRow) {
  CoderSettings settings = e.settings;
  settings.sync_interval = 3;
  Remake(settings);
  CodePicture(reference_);
  FlushBits(e);
  // The nine QCIF rows get headers at rows 3 and 6; row 0 is opened by the picture start code. An
  // interval of 0 below leaves only that one.
  EXPECT_EQ(GroupNumbers(capture_->Bits()), (std::vector<int>{0, 3, 6}));
  settings.sync_interval = 0;
  Remake(settings);
  CodePicture(reference_);
  FlushBits(e);
  EXPECT_EQ(GroupNumbers(capture_->Bits()), (std::vector<int>{0}));
}

TEST_F(InterPictureTest, UnknownTypeEndsTheRun) {
  Estimate(reference_);
  int cbp = 0;
  try {
    // INTER4V is a type CodeMacroblock refuses, and the refusal arrives as a RunEnd exception, so
    // the next line runs only if nothing was thrown.
    CodeMacroblock(e, 0, 0, codec::INTER4V, reference_, Reference(), bits_, reconstruction_, &cbp);
    ADD_FAILURE() << "no error";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 255);
    EXPECT_EQ(end.message, "Unknown Mode: EncodeCurrentFrame().\n");
  }
}

}  // namespace
}  // namespace qorv::encoder
