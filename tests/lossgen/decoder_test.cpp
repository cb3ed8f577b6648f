// qorvdec over volmar's output of every qorv mode: exit status 0 and one picture per coded
// picture of the trace, lost ones included. In a sanitizer build (QORV_SANITIZE) the same
// run checks the decoder for memory and undefined behaviour faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "real_streams.h"
#include "support/program_run.h"

namespace {

using qorv_test::ProgramResult;
using qorv_test::ReadWholeFile;

TEST(DecoderOverLosses, EveryModeDecodesWithOnePicturePerTracePicture) {
  struct Damage {
    std::vector<std::string> options;
    std::string rate;
  };
  const Damage damages[] = {{{"-m", "loss"}, "0.2"}, {{"-m", "gilbert", "-b", "3"}, "0.1"},
                            {{"-s", "100"}, "1e-3"}, {{"-m", "loss", "-k", "1"}, "0.5"}};
  for (const volmar_test::EncoderMode& mode : volmar_test::EveryMode()) {
    const qorv_test::QorvRun& run = volmar_test::Encoded(mode);
    ASSERT_EQ(run.result.status, 0) << mode.name;
    const size_t pictures = qorv_test::TracePositions(run.trace).size();
    qorv_test::ScratchDir dir;
    std::ofstream(dir / "clean.263", std::ios::binary) << run.stream;
    std::ofstream(dir / "d.263.psnr", std::ios::binary) << run.trace;
    for (const Damage& damage : damages) {
      for (const char* seed : {"1", "2"}) {
        std::vector<std::string> args = damage.options;
        args.insert(args.end(), {seed, "64000", damage.rate, "clean.263", "d.263"});
        const std::string what = mode.name + " " + args[0] + " " + damage.rate + " seed " + seed;
        ASSERT_EQ(qorv_test::RunProgram(QORV_BIN_DIR "/volmar", args, dir.path()).status, 0) << what;
        std::filesystem::remove(dir / "psnr.txt");
        const ProgramResult decoded = qorv_test::RunProgram(
            QORV_BIN_DIR "/qorvdec", {"-I", "d.263", "-o6", "-q", "-PA", "psnr.txt"}, dir.path());
        EXPECT_EQ(decoded.status, 0) << what << "\n" << decoded.err;
        EXPECT_EQ(decoded.err.find("runtime error"), std::string::npos) << what << decoded.err;
        EXPECT_EQ(decoded.err.find("Sanitizer"), std::string::npos) << what << decoded.err;
        // The average PSNR line: Y, Cb, Cr, pictures, lost pictures.
        std::istringstream line(ReadWholeFile(dir / "psnr.txt"));
        double y = 0, cb = 0, cr = 0;
        size_t count = 0;
        line >> y >> cb >> cr >> count;
        EXPECT_EQ(count, pictures) << what;
        EXPECT_GT(y, 5.0) << what;
      }
    }
  }
}

}  // namespace
