// A run coded from a YUV4MPEG2 file is measured against that file: qorvdec reads the original
// the trace names as the encoder read it, so the PSNR equals the run from the same pictures raw.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/program_run.h"

namespace {

using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

// The first `pictures` QCIF pictures of the sample as y4m, FRAME lines with and without
// parameters in turn, each line ended by `end`.
void WriteY4m(const std::string& raw, const std::string& y4m, int pictures, const std::string& end = "\n") {
  const std::size_t bytes = 176 * 144 * 3 / 2;
  std::ifstream in(raw, std::ios::binary);
  std::ofstream out(y4m, std::ios::binary);
  out << "YUV4MPEG2 W176 H144 F30:1 Ip A1:1 C420jpeg" << end;
  std::string picture(bytes, '\0');
  for (int k = 0; k < pictures && in.read(picture.data(), static_cast<std::streamsize>(bytes)); ++k)
    out << (k % 2 ? "FRAME Ixyz" : "FRAME") << end << picture;
}

TEST(Y4mOriginal, PsnrEqualsTheRawRun) {
  ScratchDir folder;
  const std::string raw = QORV_SOURCE_DIR "/samples/vtest.qcif";
  WriteY4m(raw, (folder / "in.y4m").string(), 20);
  WriteY4m(raw, (folder / "crlf.y4m").string(), 20, "\r\n");  // lines ended as some writers do
  std::string lines[3];
  int k = 0;
  for (const std::string& input : {raw, (folder / "in.y4m").string(), (folder / "crlf.y4m").string()}) {
    const std::string stream = "s" + std::to_string(k) + ".263";
    ASSERT_EQ(RunProgram(QORV_BIN_DIR "/qorv", {"-i", input, "-a", "0", "-b", "18", "-B", stream}, folder.path()).status,
              0);
    const qorv_test::ProgramResult decoded =
        RunProgram(QORV_BIN_DIR "/qorvdec", {"-I", stream, "-PA", "p" + std::to_string(k) + ".txt"}, folder.path());
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    lines[k] = ReadWholeFile(folder / ("p" + std::to_string(k) + ".txt"));
    ++k;
  }
  EXPECT_FALSE(lines[0].empty());
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(lines[2], lines[0]);
}

}  // namespace
