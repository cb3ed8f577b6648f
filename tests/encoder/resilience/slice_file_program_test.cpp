// The real qorv binary with slice files that are no scheme: a device, a FIFO, a file without
// line ends. Each must end the run at once with its message, before any output is made
// (a FIFO would block the open, /dev/zero and the endless line would fill memory).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/qorv_run.h"

namespace qorv_test {
namespace {

const std::string kRows = QORV_SOURCE_DIR "/data/slices/qcif_rows.sds";

struct SliceFileCase {
  const char* title;
  std::vector<std::string> options;  // run in a folder holding zero.sds, pipe.ord, endless.sds
  std::string message;               // the last line of standard output
};

class SliceFileProgramTest : public ::testing::TestWithParam<SliceFileCase> {};

TEST_P(SliceFileProgramTest, RefusesBeforeAnyOutput) {
  const SliceFileCase& c = GetParam();
  ScratchDir dir;
  std::filesystem::create_symlink("/dev/zero", dir / "zero.sds");
  ASSERT_EQ(mkfifo((dir / "pipe.ord").c_str(), 0600), 0);
  std::ofstream(dir / "endless.sds") << "9" << std::string(100000, ' ');
  const QorvRun run = RunQorv(c.options, dir);
  EXPECT_EQ(run.result.status, 255);
  const std::string& out = run.result.out;
  const std::size_t last = out.rfind('\n', out.size() - 2);
  EXPECT_EQ(out.substr(last + 1), c.message);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.263"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.263.psnr"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliceFileProgramTest,
    ::testing::Values(
        SliceFileCase{"SchemeLinkedToDevZero", {"-K", "rs", "zero.sds"},
                      "The SliceDivisionScheme file zero.sds is not a regular file\n"},
        SliceFileCase{"OrderIsAFifo", {"-K", "ra", kRows, "pipe.ord"}, "The SliceOrder file pipe.ord is not a regular file\n"},
        SliceFileCase{"SchemeWithoutLineEnds", {"-K", "rs", "endless.sds"},
                      "endless.sds: line 1 is longer than 4096 characters\n"}),
    [](const ::testing::TestParamInfo<SliceFileCase>& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace qorv_test
