// H.263 from another encoder (ffmpeg): baseline streams and version 2 streams (PLUSPTYPE with
// a custom picture clock, slices, the rounding type alternating) decode picture by picture to
// within 0.1 dB of ffmpeg's own decode, measured against the original; streams with modes the
// decoder does not implement are refused by the mode's name. And the other way round: which
// of qorv's modes ffmpeg decodes, as the table in docs/qorv.md says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "decoder/driver/psnr_trace.h"
#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "support/encoder_reconstructions.h"
#include "support/program_run.h"

namespace {

using qorv::codec::Image;
using qorv_test::ScratchDir;

// The source path is joined at compile time, so the tests find the sample whatever directory they
// run from.
const std::string kSample = QORV_SOURCE_DIR "/samples/vtest.qcif";
// Both the number of pictures ffmpeg is told to encode and the number each decode must account
// for, so the checks below follow when it changes.
constexpr int kPictures = 20;
// One 4:2:0 picture: 25344 luminance bytes and two chrominance planes of 6336 each, 38016 in all.
constexpr std::size_t kPictureBytes = 176 * 144 * 3 / 2;

// Picture `index` of a raw yuv420p sequence. The file holds Y, U, V, with the chrominance planes
// at offsets 25344 and 31680, but the initializer passes the second one first, because Image takes
// them in that order; swapping the two ranges would exchange the colours and leave every luminance
// check passing. There is no bounds check: `bytes` must hold at least (index + 1) * 38016 bytes.
Image PictureAt(const std::string& bytes, std::size_t index) {
  const std::size_t at = index * kPictureBytes;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
  return Image{
      {p, p + 176 * 144}, {p + 176 * 144 + 88 * 72, p + kPictureBytes}, {p + 176 * 144, p + 176 * 144 + 88 * 72}};
}

// `options` is pasted as it stands into a shell command, so one string can carry several options;
// `name` becomes part of the test's name, which gtest wants unique and without spaces or hyphens.
struct FfmpegCase {
  std::string name;
  std::string options;
};

// The raw input has no header, so its format and size must come before -i; `options` stand after
// it and therefore apply to the output. -f h263 sets the container for the h263p encoder's streams
// too.
std::string EncodeCommand(const std::string& options, const std::string& stream) {
  return "ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 176x144 -i " + kSample + " -frames:v " +
         std::to_string(kPictures) + " " + options + " -f h263 -y " + stream;
}

// Asks the shell, whose exit status is 0 only if it finds the program; the tests then skip instead
// of failing on a machine without it.
bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

class FfmpegBaseline : public testing::TestWithParam<FfmpegCase> {};

// Both decodes are measured against the same source picture and only the two luminance PSNRs are
// compared, so small rounding differences between the decoders are tolerated: 34.25 dB against
// 34.31 passes, against 34.40 fails.
TEST_P(FfmpegBaseline, EveryPictureWithinATenthOfADecibel) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
  ScratchDir folder;
  const std::string stream = (folder / "s.263").string();
  const std::string reference = (folder / "ffmpeg.yuv").string();
    ASSERT_EQ(std::system(EncodeCommand(GetParam().options, stream).c_str()), 0);
  // Passthrough keeps ffmpeg from repeating or dropping pictures to even out the frame rate;
  // otherwise picture i of its output might not be picture i of ours.
  const std::string decode = "ffmpeg -v error -f h263 -i " + stream +
                             " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p -y " + reference;
  ASSERT_EQ(std::system(decode.c_str()), 0);

  const std::string bytes = qorv_test::ReadWholeFile(stream);
  const std::string theirs = qorv_test::ReadWholeFile(reference);
  const std::string original = qorv_test::ReadWholeFile(kSample);
  qorv::decoder::DecoderContext context;
  std::vector<Image> ours;
  qorv::decoder::DecodeStream(context, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                        [&ours](const qorv::decoder::DecodedPicture& p) { ours.push_back(*p.image); });
  // These two sizes must hold before the loop, which indexes both sequences up to kPictures;
  // ffmpeg's output has to be exactly 20 * 38016 = 760320 bytes.
  ASSERT_EQ(ours.size(), static_cast<std::size_t>(kPictures));
  ASSERT_EQ(theirs.size(), kPictures * kPictureBytes);
  // Checked apart from the PSNR, since a few concealed macroblocks might cost less than the
  // tolerance.
  EXPECT_FALSE(context.damage.Any());
  for (int i = 0; i < kPictures; ++i) {
    const Image source = PictureAt(original, static_cast<std::size_t>(i));
    const double mine = qorvdec::PicturePsnr(source, ours[static_cast<std::size_t>(i)]).y;
    const double ffmpeg = qorvdec::PicturePsnr(source, PictureAt(theirs, static_cast<std::size_t>(i))).y;
    EXPECT_NEAR(mine, ffmpeg, 0.1) << "picture " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, FfmpegBaseline,
                         testing::Values(FfmpegCase{"FineQuantizer", "-c:v h263 -qscale:v 3"},
                                         FfmpegCase{"CoarseQuantizer", "-c:v h263 -qscale:v 20"},
                                         FfmpegCase{"GobHeaders", "-c:v h263 -qscale:v 8 -ps 300"},
                                         FfmpegCase{"RateControlled", "-c:v h263 -b:v 64k"},
                                         // Version 2: the default h263p stream has no mode the decoder lacks.
                                         FfmpegCase{"PlusSlices", "-c:v h263p -umv 0 -aiv 0 -obmc 0 -structured_slices 1 -slices 4"},
                                         FfmpegCase{"PlusCoarseSlices", "-c:v h263p -qscale:v 20 -structured_slices 1 -slices 2"},
                                         FfmpegCase{"PlusGobs", "-c:v h263p -qscale:v 6 -ps 300"}),
                         [](const testing::TestParamInfo<FfmpegCase>& info) { return info.param.name; });

struct RefusedCase {
  std::string name;
  std::string options;
  // Compared as a whole string, so rewording the decoder's text for a mode means changing it here
  // as well.
  std::string mode;  // as the decoder names it
};

class FfmpegRefused : public testing::TestWithParam<RefusedCase> {};

// A refusal has to cover the whole stream: the callback never runs, and the count of refused
// pictures equals the number encoded, not just the first one.
TEST_P(FfmpegRefused, NoPictureAndTheModeNamed) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
  ScratchDir folder;
  const std::string stream = (folder / "s.263").string();
  ASSERT_EQ(std::system(EncodeCommand(GetParam().options, stream).c_str()), 0);
  const std::string bytes = qorv_test::ReadWholeFile(stream);
  qorv::decoder::DecoderContext context;
  int decoded = 0;
  qorv::decoder::DecodeStream(context, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                        [&decoded](const qorv::decoder::DecodedPicture&) { ++decoded; });
  EXPECT_EQ(decoded, 0);
  // Must stop the test on null, because the next line builds a std::string from this pointer.
  ASSERT_NE(context.refused_mode, nullptr);
  EXPECT_EQ(std::string(context.refused_mode), GetParam().mode);
  EXPECT_EQ(context.refused_pictures, kPictures);
}

// Advanced prediction is tried through both the h263p and the h263 encoder and must be refused
// under the same name.
INSTANTIATE_TEST_SUITE_P(Modes, FfmpegRefused,
                         testing::Values(RefusedCase{"AdvancedIntra", "-c:v h263p -structured_slices 1 -slices 4 -flags +aic", "advanced INTRA coding"},
                                         RefusedCase{"Deblocking", "-c:v h263p -structured_slices 1 -slices 4 -flags +loop", "deblocking filter"},
                                         RefusedCase{"UnrestrictedVectors", "-c:v h263p -structured_slices 1 -slices 4 -umv 1", "unrestricted motion vectors"},
                                         RefusedCase{"AdvancedPrediction", "-c:v h263p -structured_slices 1 -slices 4 -obmc 1", "advanced prediction"},
                                         RefusedCase{"AlternativeInterVlc", "-c:v h263p -structured_slices 1 -slices 4 -aiv 1", "alternative INTER VLC"},
                                         RefusedCase{"BaselineAdvancedPrediction", "-c:v h263 -obmc 1", "advanced prediction"}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The table in docs/qorv.md: the streams without GOB or slice headers are plain H.263; a GOB or slice
// header of qorv carries the header extension flag (and partitioned packets reorder the
// macroblock data), which ffmpeg reads as macroblock data.
struct QorvModeCase {
  std::string name;
  // One element per argument, unlike the single strings above, since these go to qorv's encoder as
  // a list.
  std::vector<std::string> options;
  bool ffmpeg_reads;
};

class FfmpegOnQorv : public testing::TestWithParam<QorvModeCase> {};

// Encodes with qorv, lets ffmpeg decode the stream and judges by the worst picture, so a single
// broken one decides: 66, 67 and 25 dB count as 25.
TEST_P(FfmpegOnQorv, DecodesAsTheReadmeSays) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
  std::vector<std::string> options = {"-a", "0", "-b", "30"};
  options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
  const qorv_test::EncodedPictures encoded = qorv_test::EncodeWithReconstructions(kSample, options);
  ScratchDir folder;
  const std::string stream = (folder / "q.263").string();
  const std::string pictures = (folder / "ffmpeg.yuv").string();
  {
    // The inner scope closes the file, and so flushes it, before ffmpeg opens it.
    std::ofstream file(stream, std::ios::binary);
    file.write(reinterpret_cast<const char*>(encoded.stream.data()), static_cast<std::streamsize>(encoded.stream.size()));
  }
  const std::string decode = "ffmpeg -v quiet -f h263 -i " + stream +
                             " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p -y " + pictures;
  std::system(decode.c_str());  // ffmpeg may give up on a stream it cannot read
  const std::string theirs = qorv_test::ReadWholeFile(pictures);
  // The division drops an incomplete picture at the end of the output.
  const std::size_t count = theirs.size() / kPictureBytes;
  // Against the encoder's own pictures: the inverse transforms differ by about 67 dB.
  double worst = count == encoded.reconstructions.size() ? 100.0 : 0.0;
  // A differing picture count has already set `worst` to 0, which counts as not readable; the
  // second bound keeps the loop inside the shorter sequence in that case.
  for (std::size_t i = 0; i < count && i < encoded.reconstructions.size(); ++i)
    worst = std::min(worst, qorvdec::PicturePsnr(encoded.reconstructions[i], PictureAt(theirs, i)).y);
  // The two limits leave a gap on purpose: a worst picture of 40 dB fails whichever way the case
  // is marked, so a half-readable stream cannot pass for either.
  if (GetParam().ffmpeg_reads)
    EXPECT_GT(worst, 50.0);
  else
    EXPECT_LT(worst, 30.0);
}

// The cases marked readable are those without -g, -K or -9. -C appears on both sides: alone it
// stays readable, together with -g 1 it does not.
INSTANTIATE_TEST_SUITE_P(
    Modes, FfmpegOnQorv,
    testing::Values(QorvModeCase{"Defaults", {}, true}, QorvModeCase{"HeaderExtension", {"-C"}, true},
                    QorvModeCase{"IntraRefresh", {"-U", "3"}, true},
                    QorvModeCase{"RateControl", {"-S", "0", "-r", "64000"}, true},
                    QorvModeCase{"GobHeaders", {"-g", "1"}, false}, QorvModeCase{"GobPairs", {"-g", "2"}, false},
                    QorvModeCase{"GobHeadersExtension", {"-g", "1", "-C"}, false},
                    QorvModeCase{"FreeSlices", {"-K", "fs", "500"}, false},
                    QorvModeCase{"RectangularSlices", {"-K", "rs", QORV_SOURCE_DIR "/data/slices/qcif_rows.sds"}, false},
                    QorvModeCase{"IndependentSegments", {"-g", "1", "-Y"}, false},
                    QorvModeCase{"PacketsInOrder", {"-9", "0"}, false},
                    QorvModeCase{"PartitionedReversible", {"-9", "5"}, false}),
    [](const testing::TestParamInfo<QorvModeCase>& info) { return info.param.name; });

}  // namespace
