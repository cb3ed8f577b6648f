// Streams of every qorv mode after volmar's packet losses decode in process with exit status 0
// and one picture per coded picture, and (in the sanitized build of this test) with no
// sanitizer report; volmar's output is read as the channel leaves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/decode_in_process.h"
#include "support/qorv_run.h"
#include "support/resilience_modes.h"
#include "support/test_name.h"

namespace {

using qorv_test::ScratchDir;

// One setting of volmar. The rate stays text because it goes straight onto the command line.
struct Channel {
  std::string name;
  std::vector<std::string> options;  // before the five arguments
  std::string rate;
};
const Channel CHANNELS[] = {
    {"Loss20", {"-m", "loss"}, "0.2"},
    {"Gilbert10", {"-m", "gilbert", "-b", "3"}, "0.1"},
    {"BerPieces", {"-s", "100"}, "1e-3"},
};

using qorv_test::ResilienceMode;
using Param = std::tuple<ResilienceMode, Channel>;
class PacketLoss : public testing::TestWithParam<Param> {};

TEST_P(PacketLoss, DecodesEveryCodedPicture) {
  const auto& [mode, channel] = GetParam();
  ScratchDir folder;
  std::vector<std::string> options = {"-a", "0", "-b", "27"};
  options.insert(options.end(), mode.options.begin(), mode.options.end());
  const qorv_test::QorvRun clean = qorv_test::RunQorv(options, folder);
  ASSERT_EQ(clean.result.status, 0) << clean.result.out;
  // Counted from the trace of the undamaged run, so pictures lost in the channel still count
  // towards the expected output.
  const std::size_t coded = qorv_test::TracePositions(clean.trace).size();
  for (const char* seed : {"1", "2"}) {
    SCOPED_TRACE(std::string("volmar seed ") + seed);
    // A fresh copy for each seed, because the five positional arguments are appended to it.
    std::vector<std::string> args = channel.options;
    args.insert(args.end(), {seed, "64000", channel.rate, "out.263", "lost.263"});
    const qorv_test::ProgramResult volmar = qorv_test::RunProgram(QORV_BIN_DIR "/volmar", args, folder.path());
    ASSERT_EQ(volmar.status, 0) << volmar.err;
    // The decoder gets the encoder's trace under the damaged stream's name. The second seed finds
    // the first one's copy in the folder, and without overwrite_existing copy_file would fail
    // there.
    std::filesystem::copy_file(folder / "out.263.psnr", folder / "lost.263.psnr",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string output = (folder / "lost.yuv").string();
    const std::string summary = (folder / "summary.txt").string();
    // Removes the previous seed's summary, so that the figure checked below can only come from
    // this decode.
    std::filesystem::remove(summary);
    ASSERT_EQ(qorv_test::DecodeInProcess({"-I", (folder / "lost.263").string(), "-o1", output, "-PA", summary, "-v2", "-q"}), 0);
    // A QCIF picture takes 176 * 144 * 3 / 2 = 38016 bytes, so ten coded pictures must give 380160
    // bytes, however many arrived.
    EXPECT_EQ(std::filesystem::file_size(output), coded * 176 * 144 * 3 / 2);
    const std::string line = qorv_test::ReadWholeFile(summary);
    ASSERT_GE(line.size(), 8u);
    // The line opens with the average luminance PSNR. The floor of 5 dB is low: it catches a
    // ruined output, not a modest loss of quality.
    EXPECT_GT(std::stod(line.substr(0, 8)), 5.0);
  }
}

// Each mode runs over each channel, so the mode titles must differ from one another for the joined
// names to stay unique.
INSTANTIATE_TEST_SUITE_P(Volmar, PacketLoss, testing::Combine(testing::ValuesIn(qorv_test::EveryResilienceMode()),
                                                                      testing::ValuesIn(CHANNELS)),
                         [](const testing::TestParamInfo<Param>& info) {
                           return std::get<0>(info.param).title + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
