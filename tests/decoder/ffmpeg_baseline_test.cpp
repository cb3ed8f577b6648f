// Plain baseline H.263 from another encoder (ffmpeg): every picture decodes to within 0.1 dB
// of ffmpeg's own decode, measured against the original.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "decoder/decoder_context.h"
#include "decoder/psnr_trace.h"
#include "decoder/stream_decoder.h"
#include "support/program_run.h"

namespace {

using qorv_test::ScratchDir;

const std::string kSample = QORV_SOURCE_DIR "/samples/vtest.qcif";
constexpr int kPictures = 20;
constexpr std::size_t kPictureBytes = 176 * 144 * 3 / 2;

qorv::Image PictureAt(const std::string& bytes, std::size_t index) {
  const std::size_t at = index * kPictureBytes;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
  return qorv::Image{{p, p + 176 * 144}, {p + 176 * 144 + 88 * 72, p + kPictureBytes}, {p + 176 * 144, p + 176 * 144 + 88 * 72}};
}

struct FfmpegCase {
  std::string name;
  std::string options;
};

class FfmpegBaseline : public testing::TestWithParam<FfmpegCase> {};

TEST_P(FfmpegBaseline, EveryPictureWithinATenthOfADecibel) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg not installed";
  ScratchDir folder;
  const std::string stream = (folder / "s.263").string();
  const std::string reference = (folder / "ffmpeg.yuv").string();
  const std::string encode = "ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 176x144 -i " + kSample + " -frames:v " +
                             std::to_string(kPictures) + " -c:v h263 " + GetParam().options + " -f h263 -y " + stream;
  ASSERT_EQ(std::system(encode.c_str()), 0);
  const std::string decode = "ffmpeg -v error -f h263 -i " + stream +
                             " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p -y " + reference;
  ASSERT_EQ(std::system(decode.c_str()), 0);

  const std::string bytes = qorv_test::ReadWholeFile(stream);
  const std::string theirs = qorv_test::ReadWholeFile(reference);
  const std::string original = qorv_test::ReadWholeFile(kSample);
  qorvdec::DecoderContext context;
  std::vector<qorv::Image> ours;
  qorvdec::DecodeStream(context, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                        [&ours](const qorvdec::DecodedPicture& p) { ours.push_back(*p.image); });
  ASSERT_EQ(ours.size(), static_cast<std::size_t>(kPictures));
  ASSERT_EQ(theirs.size(), kPictures * kPictureBytes);
  EXPECT_FALSE(context.damage.Any());
  for (int i = 0; i < kPictures; ++i) {
    const qorv::Image source = PictureAt(original, static_cast<std::size_t>(i));
    const double mine = qorvdec::PicturePsnr(source, ours[static_cast<std::size_t>(i)]).y;
    const double ffmpeg = qorvdec::PicturePsnr(source, PictureAt(theirs, static_cast<std::size_t>(i))).y;
    EXPECT_NEAR(mine, ffmpeg, 0.1) << "picture " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, FfmpegBaseline,
                         testing::Values(FfmpegCase{"FineQuantizer", "-qscale:v 3"},
                                         FfmpegCase{"CoarseQuantizer", "-qscale:v 20"},
                                         FfmpegCase{"GobHeaders", "-qscale:v 8 -ps 300"},
                                         FfmpegCase{"RateControlled", "-b:v 64k"}),
                         [](const testing::TestParamInfo<FfmpegCase>& info) { return info.param.name; });

}  // namespace
