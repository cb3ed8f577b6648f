// The qorvdec program on inputs it cannot use: a message and exit status 255, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

struct InputCase {
  std::string name;
  std::vector<std::string> args;
  std::string err;
};

class UnreadableInput : public testing::TestWithParam<InputCase> {};

TEST_P(UnreadableInput, ReportsAndFails) {
  const InputCase& c = GetParam();
  qorv_test::ScratchDir dir;
  // The folder carries the very name the first case passes to -I, so the decoder meets a path that
  // exists but holds no bytes to read. Nothing creates absent.263.
  std::filesystem::create_directory(dir / "folder.263");
  const qorv_test::ProgramResult result = qorv_test::RunProgram(QORV_BIN_DIR "/qorvdec", c.args, dir.path());
  // The whole of stderr is compared, so one extra line of output fails the case too.
  EXPECT_EQ(result.err, c.err);
  // An exit status keeps eight bits, so 255 is also how a status of -1 arrives.
  EXPECT_EQ(result.status, 255);
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadableInput,
                         testing::Values(InputCase{"StreamIsAFolder", {"-I", "folder.263"},
                                                   "qorvdec: cannot read the stream folder.263\n"},
                                         InputCase{"StreamMissing", {"-I", "absent.263"},
                                                   "qorvdec: cannot read the stream absent.263\n"}),
                         [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

}  // namespace
