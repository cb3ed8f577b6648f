// End to end with rate control: the whole QCIF sample at three bit rates, decoded by ffmpeg
// as an independent H.263 decoder. Checks the pictures chosen by frame skipping, the SNR of
// every decoded picture against the report, the use of DQUANT and the rate reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using qorv_test::ProgramResult;
using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

const std::string kQorv = QORV_BIN_DIR "/qorv";
const std::string kSample = QORV_SOURCE_DIR "/samples/vtest.qcif";
constexpr std::size_t kLuma = 176 * 144;
constexpr std::size_t kChroma = kLuma / 4;
constexpr std::size_t kPicture = kLuma + 2 * kChroma;

// The shell's command -v exits with 0 when the program is found; its output is discarded.
bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// Collects the first capture group of each match in text order, so the pattern needs one group
// that reads as a number. Without a match the result is empty.
std::vector<double> AllValues(const std::string& text, const std::string& pattern) {
  std::vector<double> values;
  const std::regex expression(pattern);
  for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it)
    values.push_back(std::stod((*it)[1]));
  return values;
}

double Psnr(const std::string& a, std::size_t a_offset, const std::string& b, std::size_t b_offset, std::size_t size) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Samples go through unsigned char, otherwise values above 127 would turn negative and distort
    // the difference.
    const int d = static_cast<unsigned char>(a[a_offset + i]) - static_cast<unsigned char>(b[b_offset + i]);
    sum += d * d;
  }
  // Identical planes would divide by zero below, so they get a fixed high value. 65025 is 255
  // squared, the peak of an 8-bit sample.
  if (sum == 0) return 99.99;
  return 10.0 * std::log10(65025.0 / (static_cast<double>(sum) / static_cast<double>(size)));
}

TEST(RateControlStreamTest, FfmpegDecodesRateControlledSequencesToReportedSnr) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH";
  const std::string source = ReadWholeFile(kSample);
  for (const int rate : {16000, 32000, 64000}) {
    SCOPED_TRACE("-r " + std::to_string(rate));
    ScratchDir dir;
    const ProgramResult coded =
        RunProgram(kQorv, {"-i", kSample, "-b", "299", "-S", "0", "-r", std::to_string(rate), "-B", "s.263"}, dir.path());
    ASSERT_EQ(coded.status, 0) << coded.out;

    // Passthrough stops ffmpeg from duplicating or dropping pictures to even out the timing, so
    // decoded picture i is the i-th coded one.
    const ProgramResult ffmpeg = RunProgram(
        "/bin/sh", {"-c", "ffmpeg -v error -f h263 -i s.263 -fps_mode passthrough -f rawvideo -pix_fmt yuv420p out.yuv"},
        dir.path());
    EXPECT_EQ(ffmpeg.status, 0);
    EXPECT_EQ(ffmpeg.err, "");

    // The pictures read are the pictures coded, in the trace too.
    const std::vector<double> read = AllValues(coded.out, "Reading image no: ([0-9]+)\n");
    // The leading newline in the pattern passes over the first trace line, which holds the file
    // name.
    const std::vector<double> traced = AllValues(ReadWholeFile(dir / "s.263.psnr"), "\n([0-9]+)\t176\t144\t");
    ASSERT_EQ(traced, read);
    ASSERT_GT(read.size(), 20u);
    for (std::size_t i = 1; i < read.size(); ++i) EXPECT_GT(read[i], read[i - 1]);

    const std::string decoded = ReadWholeFile(dir / "out.yuv");
    // The offsets used below stay inside the decoded text only if this size is right.
    ASSERT_EQ(decoded.size(), read.size() * kPicture);
    const std::vector<double> snr_y = AllValues(coded.out, "SNR_Y: ([0-9.]+)\n");
    const std::vector<double> snr_cb = AllValues(coded.out, "SNR_Cb: ([0-9.]+)\n");
    const std::vector<double> snr_cr = AllValues(coded.out, "SNR_Cr: ([0-9.]+)\n");
    // Surplus matches are allowed; the loop uses the first ones, one per picture in coding order.
    ASSERT_GE(snr_y.size(), read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      // The source is indexed by picture number, the decoded file by coding order. If the third
      // coded picture is number 8, it is read at 8 * 38016 in the source and 2 * 38016 in the
      // output.
      const std::size_t at = static_cast<std::size_t>(read[i]) * kPicture;
      const std::size_t out = i * kPicture;
      EXPECT_NEAR(Psnr(source, at, decoded, out, kLuma), snr_y[i], 0.2) << "picture " << read[i];
      EXPECT_NEAR(Psnr(source, at + kLuma, decoded, out + kLuma, kChroma), snr_cb[i], 0.2) << "picture " << read[i];
      EXPECT_NEAR(Psnr(source, at + kLuma + kChroma, decoded, out + kLuma + kChroma, kChroma), snr_cr[i], 0.2)
          << "picture " << read[i];
    }

    std::vector<double> dquant = AllValues(coded.out, "DQUANT: ([0-9]+)\n");
    dquant.pop_back();  // the final report's average
    // At least one picture must have changed its quantizer, or DQUANT would go untested.
    EXPECT_GT(*std::max_element(dquant.begin(), dquant.end()), 0.0);
    // The first picture is INTRA and prints no such line.
    EXPECT_EQ(AllValues(coded.out, "Inter QP: ([0-9]+)\n").size(), read.size() - 1);

    const std::vector<double> obtained = AllValues(coded.out, "Obtained bit rate: ([0-9.]+) ");
    ASSERT_EQ(obtained.size(), 1u);
    // The tolerance is a tenth of the target: at 16000 bits/s, 16 plus or minus 1.6 kbit/s.
    EXPECT_NEAR(obtained[0], rate * 0.001, rate * 0.001 * 0.1);
  }
}

}  // namespace
