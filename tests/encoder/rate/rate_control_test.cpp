/*
 * Checks the rate control arithmetic in three steps: how many input pictures to skip after a coded
 * one, the quantizer for a whole picture, and its correction as the picture's bits are spent. The
 * fixture holds the settings, the rate control state and the mean quantizer that the calls share.
 * A test stores the size of the last picture, then runs the picture routine, which leaves its
 * target and global adjustment in the state. The macroblock routine builds on those two figures,
 * so it is called only after the picture routine.
 */
#include "encoder/rate/rate_control.h"

#include <gtest/gtest.h>

#include <string>

#include "encoder/common/coder_state.h"
#include "support/test_name.h"

namespace qorv::encoder {
namespace {

// -r 900 at the defaults on QCIF: 90 target bits per picture, 30 bits per input picture period.
class RateControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPictureSize(settings, codec::QCIF);
    settings.bit_rate = 900;
    // 900 bits per second over 10 pictures per second gives the target of 90 bits. The source
    // period of 1/30 second gives 900 / 30 = 30 bits for each input picture.
    settings.target_rate = 10.0f;
    settings.source_period = 1.0f / 30.0f;
  }
  // The encoder:: qualifier is needed: inside the fixture the plain name finds this member, which
  // hides the function under test.
  int PictureQuantizer() { return encoder::PictureQuantizer(rc, settings, mean_quant, stdout); }
  // bits is passed by reference because the routine writes its total field.
  int MacroblockQuantizer(int coded_macroblocks, codec::Bits& bits) {
    return encoder::MacroblockQuantizer(rc, settings, mean_quant, coded_macroblocks, bits);
  }
  int ComputeFrameSkip(int& buffer, int picture_bits) {
    return encoder::ComputeFrameSkip(settings, buffer, picture_bits, stderr);
  }
  CoderSettings settings;
  // Carries the last picture's bits, the target and the global adjustment from one call to the
  // next. Each test gets a fresh one.
  RateControlState rc;
  float mean_quant = 0.0f;
};

TEST_F(RateControlTest, FrameSkipDrainsBufferByPeriodBudget) {
  EXPECT_EQ(BitsPerSourcePeriod(settings), 30);
  int buffer = 0;
  // The step is the number of whole 30-bit periods in the buffer, at least one, and the remainder
  // stays: 340 = 11 x 30 + 10. The next picture adds to that remainder, 10 + 90 = 100, giving 3
  // steps and again 10 left.
  EXPECT_EQ(ComputeFrameSkip(buffer, 340), 11);
  EXPECT_EQ(buffer, 10);
  EXPECT_EQ(ComputeFrameSkip(buffer, 90), 3);
  EXPECT_EQ(buffer, 10);
  // A cheap picture moves on by one and leaves credit, which is never cut off.
  EXPECT_EQ(ComputeFrameSkip(buffer, 0), 1);
  EXPECT_EQ(buffer, -20);
  EXPECT_EQ(ComputeFrameSkip(buffer, 0), 1);
  EXPECT_EQ(buffer, -50);
}

TEST_F(RateControlTest, FrameSkipBeyond256WarnsAndKeepsStep) {
  int buffer = 0;
  ::testing::internal::CaptureStderr();
  const int step = ComputeFrameSkip(buffer, 30 * 300);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: frameskip > 256\n");
  EXPECT_EQ(step, 300);
  EXPECT_EQ(buffer, 0);

  ::testing::internal::CaptureStderr();
  // The limit itself is still silent: 30 x 256 bits drain in exactly 256 steps, and the warning
  // needs one more.
  EXPECT_EQ(ComputeFrameSkip(buffer, 30 * 256), 256);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(RateControlTest, PictureQuantizerReportsItsFigures) {
  SetLastPictureBits(rc, 180);
  mean_quant = 10.0f;
  ::testing::internal::CaptureStdout();
  PictureQuantizer();
  // The adjustment is (180 - 90) / (2 x 90) = 0.5, so the new quantizer is 10 x 1.5 = 15.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Global adj = 0.50\nmeanQP = 10.00\tnewQP = 15\nTarget no. of bits: 90.00\n");
}

struct QuantizerCase {
  int last_bits;
  float mean_quant;
  // Expected (last_bits - 90) / 180, except that last_bits 0 means no previous picture and gives
  // 0.
  float global_adj;
  int quant;
};

class PictureQuantizerTest : public RateControlTest, public ::testing::WithParamInterface<QuantizerCase> {};

TEST_P(PictureQuantizerTest, AdjustsAroundMeanQuantizer) {
  const QuantizerCase& c = GetParam();
  SetLastPictureBits(rc, c.last_bits);
  mean_quant = c.mean_quant;
  ::testing::internal::CaptureStdout();
  const int quant = PictureQuantizer();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(quant, c.quant);
  EXPECT_FLOAT_EQ(rc.global_adj, c.global_adj);
  EXPECT_FLOAT_EQ(rc.target_bits, 90.0f);
  EXPECT_EQ(printed.substr(0, 13), "Global adj = ");

  // The first row of the picture, with nothing coded yet, asks for the same quantizer.
  codec::Bits empty;
  // With no macroblocks coded and no bits spent the local correction is zero, which leaves the
  // mean quantizer and the global adjustment that PictureQuantizer just stored.
  EXPECT_EQ(MacroblockQuantizer(0, empty), c.quant);
}

// Each quantizer is mean x (1 + adjustment) + 0.5, truncated and then clamped to 1..31.
INSTANTIATE_TEST_SUITE_P(Cases, PictureQuantizerTest,
                         ::testing::Values(QuantizerCase{0, 10.0f, 0.0f, 10},      // first P picture: no adjustment
                                           QuantizerCase{90, 10.0f, 0.0f, 10},     // exactly on target
                                           QuantizerCase{180, 10.0f, 0.5f, 15},    // twice the target
                                           QuantizerCase{45, 10.0f, -0.25f, 8},    // half: 7.5 + 0.5 truncated
                                           QuantizerCase{180, 30.0f, 0.5f, 31},    // 45 clamped
                                           QuantizerCase{1, 0.5f, -89.0f / 180.0f, 1},  // 0.75 truncates to 0, clamped
                                           QuantizerCase{90, 12.6f, 0.0f, 13}),    // rounds to nearest
                         [](const ::testing::TestParamInfo<QuantizerCase>& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores, so the fractional mean goes through NumberName.
                           return "LastBits" + std::to_string(info.param.last_bits) + "_MeanQuant" +
                                  qorv_test::NumberName(info.param.mean_quant);
                         });

// The expected quantizer is 10 x (1 + 12 x (spent - 90 x coded / 99) / 900) + 0.5, truncated and
// clamped. For 11 macroblocks and 200 bits the share is 10, the excess 190, and the result 35
// before the clamp.
struct RowCase {
  int coded_macroblocks;
  int spent_bits;
  int quant;
};

class MacroblockQuantizerTest : public RateControlTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(MacroblockQuantizerTest, FollowsBitsSpentInPicture) {
  const RowCase& c = GetParam();
  mean_quant = 10.0f;
  SetLastPictureBits(rc, 90);  // global_adj 0
  ::testing::internal::CaptureStdout();
  // Run for its effect on rc: without it there would be no target to share among the macroblocks.
  // The capture only keeps its report out of the test output.
  PictureQuantizer();
  ::testing::internal::GetCapturedStdout();

  codec::Bits bits;
  // The spent bits are split over two fields so that a sum that misses either one fails.
  bits.coeff_y = c.spent_bits - 8;
  bits.header = 8;
  bits.total = -1;  // stale: the routine must total the fields itself
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(MacroblockQuantizer(c.coded_macroblocks, bits), c.quant);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(bits.total, c.spent_bits);
}

// QCIF: 99 macroblocks share the 90 target bits.
INSTANTIATE_TEST_SUITE_P(Cases, MacroblockQuantizerTest,
                         ::testing::Values(RowCase{99, 90, 10},    // on budget at the end
                                           RowCase{0, 75, 20},     // 12 x 75 / 900 = 1 ahead: doubled
                                           RowCase{11, 200, 31},   // far ahead: 35 clamped at 31
                                           RowCase{99, 8, 1},      // far behind: clamped at 1
                                           RowCase{55, 20, 6}),    // 12 x (20 - 50) / 900 = -0.4: 6.5 truncated
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                           return "CodedMacroblocks" + std::to_string(info.param.coded_macroblocks) + "_SpentBits" +
                                  std::to_string(info.param.spent_bits);
                         });

}  // namespace
}  // namespace qorv::encoder
