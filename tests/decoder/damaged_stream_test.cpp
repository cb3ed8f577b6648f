// Streams damaged by zekra decode with exit status 0, one picture per coded picture in the
// output, and (in the sanitized build of this test) no sanitizer report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/decode_in_process.h"
#include "support/qorv_run.h"
#include "support/test_name.h"

namespace {

using qorv_test::ScratchDir;

struct DamageCase {
  std::string name;
  std::vector<std::string> options;
};

// Defined ahead of `kModes`, whose initializer reads it: within one source file such objects are
// initialized in order of definition.
const std::string kSlices = QORV_SOURCE_DIR "/data/slices/";
// Each mode runs with each rate and seed, 8 * 4 * 2 = 64 tests. The names become part of the test
// names, so they must stay unique and hold only letters and digits.
const DamageCase kModes[] = {
    {"Defaults", {}},
    {"GobSync", {"-g", "1"}},
    {"HeaderExtension", {"-C", "-g", "1"}},
    {"Slices", {"-K", "fs", "500", "-C"}},
    {"RectangularSlices", {"-K", "rs", kSlices + "qcif_rings.sds"}},
    {"Submode0", {"-9", "0", "-C"}},
    {"Submode4", {"-9", "4"}},
    {"Submode5", {"-9", "5", "-C"}},
};
const char* const kRates[] = {"1e-5", "1e-4", "1e-3", "1e-2"};
const char* const kSeeds[] = {"3", "11"};

using Param = std::tuple<DamageCase, const char*, const char*>;
class DamagedStream : public testing::TestWithParam<Param> {};

TEST_P(DamagedStream, DecodesEveryCodedPicture) {
  const auto& [mode, rate, seed] = GetParam();
  ScratchDir folder;
  std::vector<std::string> options = {"-a", "0", "-b", "27"};
  options.insert(options.end(), mode.options.begin(), mode.options.end());
  const qorv_test::QorvRun clean = qorv_test::RunQorv(options, folder);
  ASSERT_EQ(clean.result.status, 0) << clean.result.out;
  const std::string damaged = (folder / "damaged.263").string();
  const qorv_test::ProgramResult zekra =
      qorv_test::RunProgram(QORV_BIN_DIR "/zekra", {seed, "64000", rate, "out.263", "damaged.263"}, folder.path());
  ASSERT_EQ(zekra.status, 0) << zekra.err;
  // The trace of the undamaged stream goes beside the damaged one, under that stream's name plus
  // `.psnr`.
  std::filesystem::copy_file(folder / "out.263.psnr", damaged + ".psnr");

  const std::string output = (folder / "out.yuv").string();
  const std::string summary = (folder / "summary.txt").string();
  // Called in this process, not started as a program like zekra, so that a sanitizer built into
  // the test also watches the decoder.
  ASSERT_EQ(qorv_test::DecodeInProcess({"-I", damaged, "-o1", output, "-PA", summary, "-v2", "-q"}), 0);
  // The expected count comes from the clean encoding, since damage can hide pictures in the stream
  // itself.
  const std::size_t coded = qorv_test::TracePositions(clean.trace).size();
  // A QCIF picture takes 176 * 144 * 3 / 2 = 38016 bytes, luminance plus two quarter-size
  // chrominance planes; a dropped or doubled picture changes the file size.
  EXPECT_EQ(std::filesystem::file_size(output), coded * 176 * 144 * 3 / 2);
  const std::string line = qorv_test::ReadWholeFile(summary);
  ASSERT_GE(line.size(), 8u);
  EXPECT_GT(std::stod(line.substr(0, 8)), 5.0);
}

INSTANTIATE_TEST_SUITE_P(Zekra, DamagedStream,
                         testing::Combine(testing::ValuesIn(kModes), testing::ValuesIn(kRates), testing::ValuesIn(kSeeds)),
                         [](const testing::TestParamInfo<Param>& info) {
                           // gtest allows no `-` or `.` in a test name, so a rate such as 1e-5
                           // passes through TestName; the seeds are plain digits.
                           return std::get<0>(info.param).name + "_Ber" + qorv_test::TestName(std::get<1>(info.param)) +
                                  "_Seed" + std::get<2>(info.param);
                         });

}  // namespace
