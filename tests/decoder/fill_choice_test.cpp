// The test `best` makes per damaged picture, temporal or spatial fill, on small streams cut by
// hand: after a scene cut the previous picture is the wrong source for an INTRA picture and
// for a P picture the encoder coded mostly INTRA, and spatial fill comes closer; in a
// continuous scene an INTRA update is still filled from the previous picture, which beats
// interpolation there. And a spatial fill leaves no macroblock grey however much is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "decoder/conceal/fill_choice.h"
#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "support/encoder_reconstructions.h"
#include "support/program_run.h"
#include "support/stream_cuts.h"

using qorv::codec::Image;
using qorv::decoder::ConcealMethod;
using qorv::decoder::DecodedPicture;
using qorv::decoder::FillKind;
using qorv::decoder::FillReason;

namespace {

constexpr int kPels = 176;
constexpr int kLines = 144;
constexpr std::size_t kLuma = static_cast<std::size_t>(kPels) * kLines;
constexpr std::size_t kPictureBytes = kLuma * 3 / 2;
constexpr int kCut = 3;  // the picture the scene changes at, and the damaged one

std::vector<std::uint8_t> SamplePictures(int count) {
  std::ifstream file(QORV_SOURCE_DIR "/samples/vtest.qcif", std::ios::binary);
  std::vector<std::uint8_t> bytes(kPictureBytes * static_cast<std::size_t>(count));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Content nothing like the sample: bright diagonal bands over a ramp, in strong colours,
// moving one pel right per picture.
std::vector<std::uint8_t> OtherScene(int count) {
  std::vector<std::uint8_t> bytes;
  for (int n = 0; n < count; ++n) {
    for (int y = 0; y < kLines; ++y)
      for (int x = 0; x < kPels; ++x) bytes.push_back(static_cast<std::uint8_t>(((x - n + y) / 24) % 2 ? 230 - y / 2 : 40 + x / 4));
    for (int plane = 0; plane < 2; ++plane)
      for (int y = 0; y < kLines / 2; ++y)
        for (int x = 0; x < kPels / 2; ++x) bytes.push_back(static_cast<std::uint8_t>(plane ? 60 + x : 200 - y));
  }
  return bytes;
}

// Flat black pictures, as a clip's lead-in.
std::vector<std::uint8_t> Black(int count) {
  std::vector<std::uint8_t> bytes;
  for (int n = 0; n < count; ++n) {
    bytes.insert(bytes.end(), kLuma, 16);
    bytes.insert(bytes.end(), kLuma / 2, 128);
  }
  return bytes;
}

enum class Content { CUT, CONTINUOUS, BLACK };

std::vector<std::uint8_t> Pictures(Content content) {
  if (content == Content::CONTINUOUS) return SamplePictures(2 * kCut);
  std::vector<std::uint8_t> bytes = content == Content::CUT ? SamplePictures(kCut) : Black(kCut);
  const std::vector<std::uint8_t> other = OtherScene(kCut);
  bytes.insert(bytes.end(), other.begin(), other.end());
  return bytes;
}

std::string WriteRaw(const qorv_test::ScratchDir& folder, const std::vector<std::uint8_t>& raw) {
  std::ofstream(folder / "in.qcif", std::ios::binary)
      .write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  return (folder / "in.qcif").string();
}

// Luminance PSNR of the rows of GOBs [first, last] against the clean decode.
double RowsPsnr(const Image& decoded, const Image& clean, int first, int last) {
  double sum = 0;
  const std::size_t from = static_cast<std::size_t>(16 * first) * kPels;
  const std::size_t to = static_cast<std::size_t>(16 * last + 16) * kPels;
  for (std::size_t i = from; i < to; ++i) sum += (decoded.lum[i] - clean.lum[i]) * (decoded.lum[i] - clean.lum[i]);
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * static_cast<double>(to - from) / sum);
}

struct Decoded {
  std::vector<Image> images;
  std::vector<qorv::decoder::FillDecision> fills;
};

Decoded DecodeWith(const std::vector<std::uint8_t>& stream, ConcealMethod method) {
  qorv::decoder::DecoderContext context;
  context.conceal_method = method;
  Decoded out;
  qorv::decoder::DecodeStream(context, stream, [&](const DecodedPicture& p) {
    out.images.push_back(*p.image);
    out.fills.push_back(p.fill);
  });
  return out;
}

struct ChoiceCase {
  const char* name;
  Content content;
  const char* refresh;  // -U: every n-th picture INTRA ("0": only the first)
  int first_lost, last_lost;  // GOBs of picture kCut cut out
  FillKind fill;
  FillReason reason;
  // The fill that loses: `best` must beat it in the lost rows by this many dB (0: match it).
  ConcealMethod other;
  double margin;
};

class FillChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(FillChoice, TakesTheFillThatComesCloser) {
  const ChoiceCase& c = GetParam();
  qorv_test::ScratchDir folder;
  const qorv_test::EncodedPictures encoded = qorv_test::EncodeWithReconstructions(
      WriteRaw(folder, Pictures(c.content)), {"-a", "0", "-b", std::to_string(2 * kCut - 1), "-S", "0", "-g", "1", "-U", c.refresh});
  const std::vector<std::size_t> starts = qorv::decoder::FindPictureStarts(encoded.stream);
  ASSERT_EQ(starts.size(), static_cast<std::size_t>(2 * kCut));
  const std::vector<std::size_t> gobs = qorv_test::SegmentStarts(encoded.stream, starts[kCut], 8 * starts[kCut + 1]);
  ASSERT_EQ(gobs.size(), 8u);  // GOBs 1..8 (-g 1); GOB 0 follows the picture header
  const std::size_t from =
      c.first_lost == 0 ? qorv_test::PictureDataStart(encoded.stream, starts[kCut]) : gobs[c.first_lost - 1];
  const std::size_t to = c.last_lost == 8 ? 8 * starts[kCut + 1] : gobs[c.last_lost];
  const std::vector<std::uint8_t> damaged = qorv_test::WithoutBits(encoded.stream, from, to);

  const Decoded best = DecodeWith(damaged, ConcealMethod::BEST);
  const Decoded other = DecodeWith(damaged, c.other);
  ASSERT_EQ(best.images.size(), encoded.reconstructions.size());
  ASSERT_EQ(other.images.size(), encoded.reconstructions.size());
  EXPECT_EQ(best.fills[kCut].fill, c.fill);
  EXPECT_EQ(best.fills[kCut].reason, c.reason) << qorv::decoder::FillReasonName(best.fills[kCut].reason);
  for (int k = 0; k < kCut; ++k) EXPECT_EQ(best.fills[static_cast<std::size_t>(k)].fill, FillKind::NONE);
  const Image& clean = encoded.reconstructions[kCut];
  const double best_psnr = RowsPsnr(best.images[kCut], clean, c.first_lost, c.last_lost);
  const double other_psnr = RowsPsnr(other.images[kCut], clean, c.first_lost, c.last_lost);
  EXPECT_GE(best_psnr, other_psnr + c.margin) << best_psnr << " dB against " << other_psnr;
}

using K = FillKind;
using R = FillReason;
using M = ConcealMethod;
INSTANTIATE_TEST_SUITE_P(
    Pictures, FillChoice,
    testing::Values(
        // INTRA pictures: the cut's against an update of the same scene.
        ChoiceCase{"IntraPictureAfterACut", Content::CUT, "3", 3, 5, K::SPATIAL, R::UNLIKE_PREVIOUS, M::MOTION, 1},
        ChoiceCase{"IntraPictureAfterBlack", Content::BLACK, "3", 2, 6, K::SPATIAL, R::UNLIKE_PREVIOUS, M::MOTION, 3},
        ChoiceCase{"IntraUpdateOfAContinuousScene", Content::CONTINUOUS, "3", 3, 5, K::TEMPORAL, R::LIKE_PREVIOUS,
                   M::SPATIAL, 1},
        // A P picture at the cut, which the encoder codes mostly INTRA.
        ChoiceCase{"MostlyIntraPPictureAfterACut", Content::CUT, "0", 3, 5, K::SPATIAL, R::MOSTLY_INTRA, M::MOTION, 1},
        // Nothing decoded: the previous picture is the best guess left (a spatial fill from
        // nothing copies it as well, instead of showing grey).
        ChoiceCase{"IntraPictureWithNothingLeft", Content::CUT, "3", 0, 8, K::TEMPORAL, R::FEW_DECODED, M::SPATIAL, 0}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The first picture, without a reference, with most of its GOB rows lost: the spatial fill
// reaches every macroblock, none stays mid grey, and the picture lands far closer to its
// clean decode than grey: a black one from its last row nearly exactly, the sample's from
// the rows above and below the gap.
TEST(SpatialFill, LeavesNoMacroblockGrey) {
  struct Case {
    const char* name;
    Content content;
    int first_lost, last_lost;  // GOB rows of picture 0
    double above_grey;          // dB of the whole picture against its clean decode, over grey's
  };
  const Case cases[] = {{"BlackFromItsLastRow", Content::BLACK, 0, 7, 30}, {"SampleAcrossAGap", Content::CONTINUOUS, 2, 6, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qorv_test::ScratchDir folder;
    const qorv_test::EncodedPictures encoded =
        qorv_test::EncodeWithReconstructions(WriteRaw(folder, Pictures(c.content)), {"-a", "0", "-b", "1", "-S", "0", "-g", "1"});
    const std::vector<std::size_t> starts = qorv::decoder::FindPictureStarts(encoded.stream);
    ASSERT_EQ(starts.size(), 2u);
    const std::vector<std::size_t> gobs = qorv_test::SegmentStarts(encoded.stream, starts[0], 8 * starts[1]);
    ASSERT_EQ(gobs.size(), 8u);
    const std::size_t from = c.first_lost == 0 ? qorv_test::PictureDataStart(encoded.stream, 0) : gobs[c.first_lost - 1];
    const std::vector<std::uint8_t> damaged = qorv_test::WithoutBits(encoded.stream, from, gobs[c.last_lost]);

    qorv::decoder::DecoderContext context;
    std::vector<DecodedPicture> decoded;
    qorv::decoder::DecodeStream(context, damaged, [&](const DecodedPicture& p) { decoded.push_back(p); });
    ASSERT_FALSE(decoded.empty());
    const DecodedPicture& first = decoded[0];
    const int lost = 11 * (c.last_lost - c.first_lost + 1);
    EXPECT_EQ(first.fill.fill, FillKind::SPATIAL);
    EXPECT_EQ(first.fill.reason, FillReason::NO_REFERENCE);
    EXPECT_EQ(first.concealed, lost);
    EXPECT_EQ(first.concealing.spatial, lost);
    for (const qorv::decoder::ConcealedMacroblock& mb : first.concealed_at) {
      const int column = mb.address % 11;
      const int row = mb.address / 11;
      int grey = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) grey += first.image->lum[static_cast<std::size_t>(16 * row + y) * kPels + 16 * column + x] == 128;
      EXPECT_LT(grey, 256) << "macroblock " << mb.address << " left grey";
    }
    Image grey = *first.image;
    std::fill(grey.lum.begin(), grey.lum.end(), 128);
    const Image& clean = encoded.reconstructions[0];
    EXPECT_GT(RowsPsnr(*first.image, clean, 0, 8), RowsPsnr(grey, clean, 0, 8) + c.above_grey);
  }
}

}  // namespace
