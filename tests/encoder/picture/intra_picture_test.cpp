// INTRA pictures in process: a flat grey picture, GOB headers, the report fields, slices.
#include <gtest/gtest.h>

#include <string>

#include "encoder/common/encoder_context.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/transform/transform.h"
#include "encoder/syntax/bit_writer.h"
#include "support/encoder_context.h"
#include "support/stream_capture.h"

namespace qorv::encoder {
namespace {

using qorv_test::BitString;
using qorv_test::CapturedStream;

// Sizes come from the context at the time of the call, so a test that changes the format has to
// call ChangeSettings before this. A QCIF context gives 176 x 144 luminance samples and a quarter
// as many in each chrominance plane.
codec::Image FlatPicture(const EncoderContext& e, int value) {
  codec::Image image;
  image.lum.assign(static_cast<std::size_t>(e.settings.pels) * e.settings.lines, value);
  image.cr.assign(static_cast<std::size_t>(e.settings.chroma_pels) * e.settings.chroma_lines, value);
  image.cb.assign(static_cast<std::size_t>(e.settings.chroma_pels) * e.settings.chroma_lines, value);
  return image;
}

// One flat intra macroblock: MCBPC 1, CBPY 0011, six INTRADC of 128 sent as all ones.
const std::string kGreyMacroblock = "1" "0011" + std::string(48, '1');

class IntraPictureTest : public qorv_test::EncoderTest {
 protected:
  IntraPictureTest() : EncoderTest(codec::QCIF) {}
  // Bits still pending in the writer would shift whatever the test writes next, so they are
  // dropped before the coding type is set.
  void SetUp() override {
    e.bit_writer.ClearPending();
    e.picture.coding_type = codec::PICTURE_INTRA;
  }
  // Flushes first, since bits that do not yet fill a byte are still held by the writer. The tail
  // may then hold stuffing, which is why the tests compare substrings at computed offsets.
  std::string Written() {
    FlushBits(e);
    return BitString(stream_.Bytes());
  }
  // A fresh context with other settings, set up as SetUp does, its stream captured as before.
  void ChangeSettings(const CoderSettings& settings) {
    Remake(settings);
    // The capture is attached again after Remake because the writer belongs to the context that
    // was just replaced.
    stream_.Attach();
    SetUp();
  }
  CapturedStream stream_{e};
  // Reused from picture to picture: the coder overwrites the counts, so each check sees the
  // figures of one picture alone.
  codec::Bits bits_;
};

TEST_F(IntraPictureTest, FlatGreyPictureReconstructsItsSource) {
  for (int format : {codec::SQCIF, codec::QCIF, codec::CIF}) {
    SCOPED_TRACE(format);
    ChangeSettings(qorv_test::SettingsFor(format));
    stream_.Clear();
    const codec::Image source = FlatPicture(e, 128);
    bits_.cod = 99;  // cleared by the coder
    const codec::ImagePtr reconstruction = CodeIntraPicture(e, source, 10, bits_);
    // Equality is exact because a flat block has only a DC coefficient, and INTRADC has a fixed
    // step of 8 whatever the quantizer: 128 is a multiple that survives the round trip.
    EXPECT_EQ(reconstruction->lum, source.lum);
    EXPECT_EQ(reconstruction->cr, source.cr);
    EXPECT_EQ(reconstruction->cb, source.cb);

    const int macroblocks = e.settings.mb_columns * e.settings.mb_rows;
    EXPECT_EQ(bits_.no_intra, macroblocks);
    EXPECT_EQ(bits_.cod, 0);
    EXPECT_EQ(bits_.dquant_bits, 0);
    EXPECT_EQ(bits_.vectors, 0);
    // The counts follow the 53 bits of kGreyMacroblock: 1 for MCBPC, 4 for CBPY, 4 x 8 for
    // luminance and 2 x 8 for chrominance. On QCIF that is 99, 396, 3168 and 1584.
    EXPECT_EQ(bits_.mcbpc, macroblocks);
    EXPECT_EQ(bits_.cbpy, 4 * macroblocks);
    EXPECT_EQ(bits_.coeff_y, 32 * macroblocks);
    EXPECT_EQ(bits_.coeff_c, 16 * macroblocks);
    EXPECT_EQ(e.picture.quant, 10);
    EXPECT_EQ(e.picture.mean_quant, 10.0f);
    EXPECT_EQ(e.picture.mb_number, macroblocks - 1);

    std::string expected;
    for (int m = 0; m < macroblocks; ++m) expected += kGreyMacroblock;
    // bits_.header works as the offset of the first macroblock only because this picture has no
    // GOB headers, so every header bit comes before the macroblock data.
    EXPECT_EQ(Written().substr(bits_.header, expected.size()), expected);
  }
}

TEST_F(IntraPictureTest, EveryGobAfterTheFirstGetsAHeaderWhateverTheInterval) {
  const codec::Image source = FlatPicture(e, 128);
  CodeIntraPicture(e, source, 10, bits_);
  // Coded with the default settings as a reference: the length of a picture header with no GOB
  // headers added to it.
  const int picture_header = bits_.header;
  EXPECT_EQ(picture_header, 50);

  for (int interval : {1, 3}) {
    SCOPED_TRACE(interval);
    e.bit_writer.ClearPending();
    stream_.Clear();
    CoderSettings settings = e.settings;
    settings.sync_interval = interval;
    ChangeSettings(settings);
    CodeIntraPicture(e, source, 7, bits_);
    EXPECT_EQ(bits_.header, picture_header + 8 * 30);
    EXPECT_EQ(bits_.no_intra, 99);
    EXPECT_EQ(e.picture.mean_quant, 7.0f);
    const std::string stream = Written();
    // A GOB of QCIF is one row of 11 macroblocks, 11 x 53 = 583 bits.
    const int row_bits = 11 * static_cast<int>(kGreyMacroblock.size());
    for (int gob = 1; gob < 9; ++gob) {
      // Skips the picture header, the rows before this GOB and the GOB headers already passed: GOB
      // 1 starts at 50 + 583 = 633, GOB 2 at 50 + 1166 + 30 = 1246.
      const int at = picture_header + gob * row_bits + (gob - 1) * 30;
      // The 30 bits are a 17-bit start code, the GOB number in 5, two zeros, quantizer 7 in 5 and
      // a closing zero.
      EXPECT_EQ(stream.substr(at, 30), "00000000000000001" + BitString(gob, 5) + "00" "00111" "0") << gob;
    }
  }
}

TEST_F(IntraPictureTest, ExtremeSamplesReconstructThroughTheDcClamp) {
  // Flat 0 and 255 come back as 1 and 254: the INTRADC codes 0 and 255 do not exist.
  for (auto [value, reconstructed] : {std::pair{0, 1}, {255, 254}}) {
    const codec::ImagePtr reconstruction = CodeIntraPicture(e, FlatPicture(e, value), 31, bits_);
    EXPECT_EQ(reconstruction->lum, FlatPicture(e, reconstructed).lum);
    EXPECT_EQ(reconstruction->cb, FlatPicture(e, reconstructed).cb);
  }
}

TEST_F(IntraPictureTest, SliceModeCodesEveryMacroblockThroughTheSliceWalk) {
  CoderSettings settings = e.settings;
  settings.slice_mode = true;
  // H.263 signals the slice structured mode in the extended PTYPE, so the two settings go
  // together.
  settings.extended_ptype = true;
  settings.slice_shape = FREE_RUNNING;
  // The macroblocks alone take 99 x 53 = 5247 bits, so a limit of 500 makes the walk open many
  // slices.
  settings.slice_bit_limit = 500;
  ChangeSettings(settings);
  const codec::Image source = FlatPicture(e, 128);
  const codec::ImagePtr reconstruction = CodeIntraPicture(e, source, 10, bits_);
  EXPECT_EQ(reconstruction->lum, source.lum);
  EXPECT_EQ(bits_.no_intra, 99);
  EXPECT_GT(bits_.header, 77);  // the picture header and slice headers
}

}  // namespace
}  // namespace qorv::encoder
