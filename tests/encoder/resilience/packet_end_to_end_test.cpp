// The qorv program with data partitioning: complete, reproducible runs, trace positions at
// every picture start code, and a whole-picture packet that an independent decoder reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/qorv_run.h"

namespace qorv_test {
namespace {

const std::vector<std::string> kRange = {"-a", "0", "-b", "30"};

std::vector<std::string> WithRange(std::vector<std::string> options) {
  options.insert(options.begin(), kRange.begin(), kRange.end());
  return options;
}

bool StartsWithPictureStartCode(const std::string& stream, std::int64_t at) {
  if (at < 0 || at + 3 > static_cast<std::int64_t>(stream.size())) return false;
  return stream[at] == 0 && stream[at + 1] == 0 && (static_cast<unsigned char>(stream[at + 2]) & 0x80) != 0;
}

TEST(PacketEndToEndTest, EveryModeRunsToTheEndReproducibly) {
  const std::vector<std::vector<std::string>> kExtras = {{}, {"-C"}, {"-r", "32000"}, {"-K", "fs", "1000"}};
  for (const char* submode : {"0", "4", "5"}) {
    for (const std::vector<std::string>& extra : kExtras) {
      std::vector<std::string> options = WithRange({"-9", submode});
      options.insert(options.end(), extra.begin(), extra.end());
      SCOPED_TRACE("-9 " + std::string(submode) + (extra.empty() ? "" : " " + extra[0]));
      ScratchDir folder;
      const QorvRun first = RunQorv(options, folder, "a.263");
      const QorvRun second = RunQorv(options, folder, "b.263");
      ASSERT_EQ(first.result.status, 0) << first.result.out.substr(first.result.out.size() > 400 ? first.result.out.size() - 400 : 0);
      EXPECT_NE(first.result.out.find("==== TOTAL ===="), std::string::npos);
      EXPECT_FALSE(first.stream.empty());
      EXPECT_TRUE(first.stream == second.stream);
      EXPECT_EQ(first.trace.substr(first.trace.find('\n')), second.trace.substr(second.trace.find('\n')));
      // The trace line of every picture gives the byte at which its start code begins.
      const std::vector<std::int64_t> positions = TracePositions(first.trace);
      EXPECT_GE(positions.size(), 2u);
      for (std::int64_t at : positions) EXPECT_TRUE(StartsWithPictureStartCode(first.stream, at)) << at;
    }
  }
}

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// -g 0 after -9: a whole QCIF picture (99 macroblocks) in one submode-0 packet. It decodes
// to exactly the pictures of the stream written without data partitioning.
TEST(PacketEndToEndTest, WholePicturePacketDecodesLikeThePlainStream) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH";
  ScratchDir folder;
  ASSERT_EQ(RunQorv(WithRange({"-9", "0", "-g", "0"}), folder, "dp.263").result.status, 0);
  ASSERT_EQ(RunQorv(kRange, folder, "plain.263").result.status, 0);
  for (const char* name : {"dp", "plain"}) {
    const std::string command = "ffmpeg -v error -i " + (folder / (std::string(name) + ".263")).string() +
                                " -f rawvideo -y " + (folder / (std::string(name) + ".yuv")).string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const std::string decoded = ReadWholeFile(folder / "dp.yuv");
  EXPECT_EQ(decoded.size(), 11u * 176 * 144 * 3 / 2);
  EXPECT_TRUE(decoded == ReadWholeFile(folder / "plain.yuv"));
}

}  // namespace
}  // namespace qorv_test
