// End to end: the first picture of each sample sequence coded INTRA by qorv, decoded by
// ffmpeg as an independent H.263 decoder, must give the SNR that qorv reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/program_run.h"

namespace {

using qorv_test::ProgramResult;
using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

const std::string kQorv = QORV_BIN_DIR "/qorv";

struct Format {
  const char* extension;
  const char* code;
  int pels, lines;
};
const Format kFormats[] = {{"sqcif", "1", 128, 96}, {"qcif", "2", 176, 144}, {"cif", "3", 352, 288}};

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

double ReportValue(const std::string& out, const std::string& label) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex(label + ": (-?[0-9.]+)"))) return NAN;
  return std::stod(match[1]);
}

double Psnr(const std::string& a, const std::string& b, std::size_t offset, std::size_t size) {
  std::int64_t sum = 0;
  for (std::size_t k = offset; k < offset + size; ++k) {
    const int d = static_cast<unsigned char>(a[k]) - static_cast<unsigned char>(b[k]);
    sum += d * d;
  }
  if (sum == 0) return 99.99;
  return 10 * std::log10(65025.0 / (static_cast<double>(sum) / size));
}

TEST(IntraStreamTest, FfmpegDecodesTheIntraPictureToTheReportedSnr) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH";
  for (const Format& format : kFormats) {
    for (const char* quant : {"2", "10", "31"}) {
      SCOPED_TRACE(std::string(format.extension) + " -I " + quant);
      ScratchDir dir;
      const std::string input = std::string(QORV_SOURCE_DIR "/samples/vtest.") + format.extension;
      const std::string stream = (dir / "s.263").string();
      const ProgramResult coded = RunProgram(kQorv, {"-i", input, "-x", format.code, "-I", quant, "-B", stream}, dir.path());
      ASSERT_EQ(coded.status, 0) << coded.out;

      const std::string decoded = (dir / "out.yuv").string();
      const ProgramResult ffmpeg = RunProgram("/bin/sh", {"-c", "ffmpeg -v error -f h263 -i s.263 -fps_mode passthrough "
                                                                "-f rawvideo -pix_fmt yuv420p out.yuv"}, dir.path());
      EXPECT_EQ(ffmpeg.status, 0);
      EXPECT_EQ(ffmpeg.err, "");

      const std::size_t luma = static_cast<std::size_t>(format.pels) * format.lines;
      const std::size_t chroma = luma / 4;
      const std::string picture = ReadWholeFile(decoded);
      ASSERT_EQ(picture.size(), luma + 2 * chroma);
      const std::string source = ReadWholeFile(input).substr(0, picture.size());
      // File order Y, Cb, Cr.
      EXPECT_NEAR(Psnr(source, picture, 0, luma), ReportValue(coded.out, "SNR_Y"), 0.05);
      EXPECT_NEAR(Psnr(source, picture, luma, chroma), ReportValue(coded.out, "SNR_Cb"), 0.05);
      EXPECT_NEAR(Psnr(source, picture, luma + chroma, chroma), ReportValue(coded.out, "SNR_Cr"), 0.05);
    }
  }
}

// The INTRA report of a QCIF picture with a GOB header on every GOB after the first.
TEST(IntraStreamTest, ReportOfAQcifPictureWithGobHeaders) {
  ScratchDir dir;
  const std::string stream = (dir / "s.263").string();
  const ProgramResult coded =
      RunProgram(kQorv, {"-i", QORV_SOURCE_DIR "/samples/vtest.qcif", "-I", "12", "-g", "1", "-B", stream}, dir.path());
  ASSERT_EQ(coded.status, 0) << coded.out;
  EXPECT_EQ(ReportValue(coded.out, "# intra"), 99);
  EXPECT_EQ(ReportValue(coded.out, "COD"), 0);
  EXPECT_EQ(ReportValue(coded.out, "DQUANT"), 0);
  EXPECT_EQ(ReportValue(coded.out, "Vectors"), 0);
  // The picture header, eight GOB headers, and the stuffing that completes the last byte.
  const int total = static_cast<int>(ReportValue(coded.out, "Total"));
  const int stuffing = static_cast<int>(ReportValue(coded.out, "header")) - (50 + 8 * 30);
  EXPECT_EQ(stuffing, (8 - (total - stuffing) % 8) % 8);
  // Every bit of the file is counted once.
  EXPECT_EQ(total, 8 * static_cast<int>(std::filesystem::file_size(stream)));
}

}  // namespace
