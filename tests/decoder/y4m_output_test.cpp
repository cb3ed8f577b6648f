// qorvdec -o1 NAME.y4m: ffmpeg reads back the samples -o1 writes raw, at the trace's rate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

const std::string kSample = QORV_SOURCE_DIR "/samples/vtest.qcif";

// ASSERT_EQ inside this helper returns from the helper alone, so after a failed decode the calling
// test still goes on to its file comparisons.
void Decode(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-I", "s.263"};
  all.insert(all.end(), args.begin(), args.end());
  const qorv_test::ProgramResult run = RunProgram(QORV_BIN_DIR "/qorvdec", all, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
}

// Text without a newline comes back whole, since find then yields npos and substr takes
// everything.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(Y4mOutput, FfmpegReadsBackTheRawSamplesAtTheTraceRate) {
  struct Case {
    std::vector<std::string> encoder;
    std::vector<std::string> decoder;
    const char* header;
  };
  // With -S 2 the trace steps by 3 pictures, so the header says 30 / 3 = 10:1; -x on the decoder
  // side goes with the 352x288 size. A null header leaves the text unchecked, and the rate is then
  // compared through ffprobe alone.
  const Case cases[] = {
      {{"-b", "18", "-S", "2"}, {}, "YUV4MPEG2 W176 H144 F10:1 Ip A1:1 C420jpeg"},
      {{"-b", "10", "-S", "0", "-9", "5", "-C"}, {"-x"}, "YUV4MPEG2 W352 H288 F30:1 Ip A1:1 C420jpeg"},
      {{"-b", "40", "-S", "0", "-r", "32000"}, {}, nullptr},  // skipped pictures: the mean step
      // Input at half the reference rate: TR steps of 2 for trace steps of 1.
      {{"-b", "20", "-S", "0", "-O", "1"}, {}, "YUV4MPEG2 W176 H144 F15:1 Ip A1:1 C420jpeg"},
  };
  const bool have_ffmpeg = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
  for (const Case& c : cases) {
    ScratchDir dir;
    std::vector<std::string> encode = {"-i", kSample, "-B", "s.263"};
    encode.insert(encode.end(), c.encoder.begin(), c.encoder.end());
    ASSERT_EQ(RunProgram(QORV_BIN_DIR "/qorv", encode, dir.path()).status, 0);
    // Both runs share the case's decoder options and differ in the output name, so any difference
    // in samples comes from the y4m path.
    std::vector<std::string> raw = c.decoder, y4m = c.decoder;
    raw.insert(raw.end(), {"-o1", "out.yuv"});
    y4m.insert(y4m.end(), {"-o1", "out.y4m"});
    Decode(dir, raw);
    Decode(dir, y4m);
    const std::string written = ReadWholeFile(dir / "out.y4m");
    if (c.header) {
      EXPECT_EQ(FirstLine(written), c.header);
    }
    if (!have_ffmpeg) continue;
    const std::string back = "cd " + dir.path().string() +
                             " && ffmpeg -v error -i out.y4m -f rawvideo -pix_fmt yuv420p -y back.yuv"
                             " && ffprobe -v error -select_streams v -show_entries stream=r_frame_rate -of csv=p=0 "
                             "out.y4m > rate.txt";
    // The commands are chained with &&, so a failure of cd, ffmpeg or ffprobe makes the status
    // nonzero.
    ASSERT_EQ(std::system(back.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(dir / "back.yuv"), ReadWholeFile(dir / "out.yuv"));
    const std::string header = FirstLine(written);
    const std::size_t f = header.find(" F");
    // The field after " F" is cut at the next blank and its colon turned into the slash ffprobe
    // prints: "F10:1" becomes "10/1".
    EXPECT_EQ(FirstLine(ReadWholeFile(dir / "rate.txt")), header.substr(f + 2, header.find(' ', f + 1) - f - 2).replace(
                                                              header.substr(f + 2).find(':'), 1, "/"));
  }
  // The skip comes after the loop so that the header checks have already run for the cases that
  // have one.
  if (!have_ffmpeg) GTEST_SKIP() << "ffmpeg not installed: the headers only";
}

TEST(Y4mOutput, WithoutATraceTheUsualRate) {
  ScratchDir dir;
  ASSERT_EQ(RunProgram(QORV_BIN_DIR "/qorv", {"-i", kSample, "-B", "s.263", "-b", "6"}, dir.path()).status, 0);
  // The encoder leaves its trace beside the stream under this name; removing it takes away the
  // decoder's source for the rate, and the header must then say 30000:1001.
  std::filesystem::remove(dir / "s.263.psnr");
  Decode(dir, {"-o1", "out.y4m"});
  EXPECT_EQ(FirstLine(ReadWholeFile(dir / "out.y4m")), "YUV4MPEG2 W176 H144 F30000:1001 Ip A1:1 C420jpeg");
}

}  // namespace
