// I+P sequences end to end: qorv codes 100 pictures of a sample, ffmpeg decodes the stream
// without complaint, and every decoded picture is within 0.2 dB of the SNR qorv printed.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

struct SequenceRun {
  const char* name;
  const char* sample;  // file in samples/
  int format;          // -x
  int width;
  int height;
  // Appended after the arguments every run shares, so a row lists just what sets it apart.
  std::vector<std::string> options;
};

// A covering set rather than the cross product: each quantizer, window and format, both steps,
// and intra refresh.
const SequenceRun kRuns[] = {
    {"QcifStep0Q4Window15", "vtest.qcif", 2, 176, 144, {"-S", "0", "-q", "4", "-s", "15"}},
    {"QcifDefaultStepQ10Window7", "vtest.qcif", 2, 176, 144, {"-q", "10", "-s", "7"}},
    {"QcifDefaultStepQ4Window0", "vtest.qcif", 2, 176, 144, {"-q", "4", "-s", "0"}},
    {"QcifStep0Q31Window0", "vtest.qcif", 2, 176, 144, {"-S", "0", "-q", "31", "-s", "0"}},
    {"QcifStep0Q10Refresh10", "vtest.qcif", 2, 176, 144, {"-S", "0", "-q", "10", "-U", "10"}},
    {"CifStep0Q10Window15", "vtest.cif", 3, 352, 288, {"-S", "0", "-q", "10", "-s", "15"}},
    {"CifDefaultStepQ31Window7Refresh10", "vtest.cif", 3, 352, 288, {"-q", "31", "-s", "7", "-U", "10"}},
    {"CifStep0Q4Window0", "vtest.cif", 3, 352, 288, {"-S", "0", "-q", "4", "-s", "0"}},
};

struct Snr {
  double y, cb, cr;
};

// The per-picture SNR lines of the console report (the totals at the end are not followed by
// a picture's result heading).
std::vector<Snr> PrintedSnr(const std::string& out) {
  // All lines are gathered first because whether an SNR line counts depends on the heading four
  // lines below it.
  std::vector<std::string> lines;
  std::istringstream text(out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  std::vector<Snr> snr;
  // Adding 4 to i, rather than subtracting it from the unsigned size, keeps the bound from
  // wrapping when the output has fewer than four lines.
  for (std::size_t i = 0; i + 4 < lines.size(); ++i) {
    if (lines[i].rfind("SNR_Y: ", 0) != 0) continue;
    const std::string& heading = lines[i + 4];
    if (heading.rfind("Finished INTRA", 0) != 0 && heading.rfind("Results for P-frame", 0) != 0) continue;
    // The offsets skip the labels: 7 characters for "SNR_Y: ", 8 for each of the two chroma lines
    // below it. std::stod throws if no number follows.
    snr.push_back({std::stod(lines[i].substr(7)), std::stod(lines[i + 1].substr(8)), std::stod(lines[i + 2].substr(8))});
  }
  return snr;
}

// Input picture numbers in coding order, from the trace file.
std::vector<int> TracedPictures(const std::string& trace) {
  std::vector<int> numbers;
  std::istringstream text(trace);
  std::string line;
  std::getline(text, line);  // the input file name
  while (std::getline(text, line)) numbers.push_back(std::stoi(line));
  return numbers;
}

// Peak SNR in dB of size samples, starting at a_at in one buffer and b_at in the other. If every
// sample differs by 1, sum equals size and the result is 10 * log10(65025), about 48.13. Identical
// planes give a sum of 0 and so infinity, which is not near any finite printed value.
double PlaneSnr(const std::string& a, std::size_t a_at, const std::string& b, std::size_t b_at, std::size_t size) {
  double sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Plain char may be signed, so without the casts a sample of 200 could read as -56.
    const double d = static_cast<unsigned char>(a[a_at + i]) - static_cast<unsigned char>(b[b_at + i]);
    sum += d * d;
  }
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(size) / sum);
}

// "command -v" is built into the shell, hence the detour through /bin/sh.
bool HaveFfmpeg(const ScratchDir& dir) {
  return RunProgram("/bin/sh", {"-c", "command -v ffmpeg"}, dir.path()).status == 0;
}

class InterSequence : public ::testing::TestWithParam<SequenceRun> {};

TEST_P(InterSequence, FfmpegDecodesEveryPictureAtThePrintedSnr) {
  const SequenceRun& run = GetParam();
  ScratchDir dir;
  if (!HaveFfmpeg(dir)) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string input = std::string(QORV_SOURCE_DIR) + "/samples/" + run.sample;
  std::vector<std::string> args = {"-i", input, "-x", std::to_string(run.format), "-a", "0", "-b", "99", "-B", "s.263"};
  args.insert(args.end(), run.options.begin(), run.options.end());
  const qorv_test::ProgramResult coded = RunProgram(QORV_BIN_DIR "/qorv", args, dir.path());
  ASSERT_EQ(coded.status, 0) << coded.out;

  // Passthrough writes each decoded frame once, with no repeats or drops to even out the timing,
  // so frame k of out.yuv is coded picture k. With "-v error" stderr stays empty unless something
  // goes wrong.
  const qorv_test::ProgramResult decoded =
      RunProgram("/bin/sh", {"-c", "ffmpeg -v error -f h263 -i s.263 -fps_mode passthrough -f rawvideo -pix_fmt yuv420p out.yuv"},
                 dir.path());
  EXPECT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.err, "");

  const std::vector<Snr> printed = PrintedSnr(coded.out);
  const std::vector<int> pictures = TracedPictures(ReadWholeFile(dir / "s.263.psnr"));
  const std::string source = ReadWholeFile(input);
  const std::string output = ReadWholeFile(dir / "out.yuv");
  const std::size_t luma = static_cast<std::size_t>(run.width) * run.height;
  // 4:2:0 layout: at 176x144 luma is 25344 bytes, each chroma plane 6336, the picture 38016.
  const std::size_t picture = luma * 3 / 2;
  // Both sizes must hold before the loop, which indexes printed and output by coded picture.
  ASSERT_EQ(printed.size(), pictures.size());
  ASSERT_EQ(output.size(), pictures.size() * picture);
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    // The source is addressed by input number, the output by coding order: if coded picture 1 is
    // input 3, in is 114048 and out is 38016.
    const std::size_t in = static_cast<std::size_t>(pictures[k]) * picture;
    const std::size_t out = k * picture;
    SCOPED_TRACE(::testing::Message() << "coded picture " << k << " (input " << pictures[k] << ")");
    EXPECT_NEAR(PlaneSnr(source, in, output, out, luma), printed[k].y, 0.2);
    EXPECT_NEAR(PlaneSnr(source, in + luma, output, out + luma, luma / 4), printed[k].cb, 0.2);
    EXPECT_NEAR(PlaneSnr(source, in + luma * 5 / 4, output, out + luma * 5 / 4, luma / 4), printed[k].cr, 0.2);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, InterSequence, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
