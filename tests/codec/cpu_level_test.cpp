// The choice of the kernel level: QORV_CPU forces a level, a level above what the processor
// and build run is lowered with a warning, an unknown name keeps the detected level with an
// error message; and the programs write the same bytes at every level.
#include "codec/cpu_level.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "kernel_levels.h"
#include "support/program_run.h"
#include "support/qorv_run.h"

namespace qorv::codec {
namespace {

// Tests the choice of the kernel level twice over: as plain function calls on a table of requests,
// and through whole encoder and decoder runs. The program tests pass their level in the
// environment of the test process, which RunWithLevel changes for one run and then puts back, so
// two such runs must not overlap. Within a test the encoder runs first, because the decoder reads
// the stream it leaves in the same scratch folder.
TEST(CpuLevel, ChoiceFollowsTheRequestWithinWhatRuns) {
  struct Case {
    const char* requested;
    CpuLevel detected;
    CpuLevel chosen;
    const char* message;  // empty: none
  };
  // Null and the empty string both count as no request. Names match exactly, so capitals or a
  // leading space make a name unknown. A known name can only lower the level: avx2 asked for where
  // SSE2 was detected gives SSE2 and a warning.
  const Case cases[] = {
      {nullptr, CpuLevel::AVX2, CpuLevel::AVX2, ""},
      {"", CpuLevel::SSE2, CpuLevel::SSE2, ""},
      {"plain", CpuLevel::AVX2, CpuLevel::PLAIN, ""},
      {"sse2", CpuLevel::AVX2, CpuLevel::SSE2, ""},
      {"avx2", CpuLevel::AVX2, CpuLevel::AVX2, ""},
      {"avx2", CpuLevel::SSE2, CpuLevel::SSE2,
       "Warning: QORV_CPU=avx2 is above what this processor and build run; using sse2"},
      {"sse2", CpuLevel::PLAIN, CpuLevel::PLAIN,
       "Warning: QORV_CPU=sse2 is above what this processor and build run; using plain"},
      {"AVX2", CpuLevel::AVX2, CpuLevel::AVX2, "Error: QORV_CPU=AVX2 is not plain, sse2 or avx2; using avx2"},
      {"sse4", CpuLevel::SSE2, CpuLevel::SSE2, "Error: QORV_CPU=sse4 is not plain, sse2 or avx2; using sse2"},
      {" plain", CpuLevel::PLAIN, CpuLevel::PLAIN, "Error: QORV_CPU= plain is not plain, sse2 or avx2; using plain"},
  };
  for (const Case& c : cases) {
    // Not empty at the start, so the rows without a message also check that the call clears the
    // string instead of leaving it alone.
    std::string message = "left over";
    EXPECT_EQ(ChooseCpuLevel(c.requested, c.detected, message), c.chosen) << (c.requested ? c.requested : "unset");
    EXPECT_EQ(message, c.message);
  }
}

TEST(CpuLevel, NamesReadBack) {
  // The program test below puts the text of CpuLevelName into QORV_CPU; a name that did not read
  // back would run the detected level instead of the one under test.
  for (CpuLevel level : CPU_LEVELS) EXPECT_EQ(ParseCpuLevel(CpuLevelName(level)), level);
  EXPECT_FALSE(ParseCpuLevel("none"));
}

// QORV_CPU for one program run; the test's own value comes back after it.
qorv_test::ProgramResult RunWithLevel(const char* level, const std::string& program, const std::vector<std::string>& args,
                                      const qorv_test::ScratchDir& folder) {
  const char* outer = getenv("QORV_CPU");
  // Copied before setenv, which may change or free the text that getenv pointed to.
  const std::string kept = outer ? outer : "";
  setenv("QORV_CPU", level, 1);
  qorv_test::ProgramResult result = qorv_test::RunProgram(program, args, folder.path());
  // The old pointer is only compared with null here, its text no longer read. A variable that was
  // set but empty thus comes back as empty, not as unset.
  if (outer)
    setenv("QORV_CPU", kept.c_str(), 1);
  else
    unsetenv("QORV_CPU");
  return result;
}

// The encoder's stream, trace and report, and the decoder's pictures and report, are those of
// the plain level.
class ProgramLevels : public qorv_test::KernelLevelTest {};

TEST_P(ProgramLevels, EncodeAndDecodeAsThePlainLevel) {
  struct Output {
    std::string report, stream, trace, decoded, decoder_report;
  };
  // One encode and one decode at the given level in a folder of their own. The checks inside are
  // EXPECTs because a fatal ASSERT returns without a value, which a lambda returning Output cannot
  // do.
  auto run = [](const char* level) {
    qorv_test::ScratchDir folder;
    const std::vector<std::string> options = {"-i", QORV_SOURCE_DIR "/samples/vtest.qcif", "-B", "s.263",
                                              "-a", "0", "-b", "24", "-S", "1", "-9", "5", "-C"};
    Output out;
    const qorv_test::ProgramResult encoded = RunWithLevel(level, QORV_BIN_DIR "/qorv", options, folder);
    EXPECT_EQ(encoded.status, 0) << encoded.out;
    EXPECT_EQ(encoded.err, "");
    // Times differ between two runs of the same level, so their lines are taken out before reports
    // are compared.
    out.report = qorv_test::WithoutTimeLines(encoded.out);
    out.stream = qorv_test::ReadWholeFile(folder / "s.263");
    out.trace = qorv_test::ReadWholeFile(folder / "s.263.psnr");
    const qorv_test::ProgramResult decoded =
        RunWithLevel(level, QORV_BIN_DIR "/qorvdec", {"-I", "s.263", "-o1", "d.yuv"}, folder);
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    out.decoder_report = decoded.out + decoded.err;
    out.decoded = qorv_test::ReadWholeFile(folder / "d.yuv");
    return out;
  };
  const Output plain = run("plain");
  // Two runs that both produced nothing would compare as equal, so the plain stream must have real
  // content before the second run starts.
  ASSERT_GT(plain.stream.size(), 1000u) << "samples/vtest.qcif missing?";
  // The fixture has already skipped levels above the detected one, so this request is not lowered
  // and the encoder's error output stays empty as run expects.
  const Output level = run(CpuLevelName(Level()));
  EXPECT_EQ(level.report, plain.report);
  EXPECT_EQ(level.stream, plain.stream);
  EXPECT_EQ(level.trace, plain.trace);
  EXPECT_EQ(level.decoder_report, plain.decoder_report);
  EXPECT_EQ(level.decoded, plain.decoded);
}

QORV_INSTANTIATE_KERNEL_LEVELS(ProgramLevels);

TEST(CpuLevel, ProgramsReportAnUnknownLevelOnceAndRunOn) {
  qorv_test::ScratchDir folder;
  // The level fallen back to depends on the machine, so the expected text is built from the
  // detected level.
  const std::string expected =
      std::string("Error: QORV_CPU=fast is not plain, sse2 or avx2; using ") + CpuLevelName(DetectedCpuLevel()) + "\n";
  const qorv_test::ProgramResult encoder = RunWithLevel(
      "fast", QORV_BIN_DIR "/qorv", {"-i", QORV_SOURCE_DIR "/samples/vtest.qcif", "-B", "s.263", "-b", "3"}, folder);
  EXPECT_EQ(encoder.status, 0);
  EXPECT_EQ(encoder.err, expected);
  const qorv_test::ProgramResult decoder = RunWithLevel("fast", QORV_BIN_DIR "/qorvdec", {"-I", "s.263"}, folder);
  EXPECT_EQ(decoder.status, 0);
  // Only the beginning is compared, which leaves room for further decoder output on the same
  // stream; the encoder's error output above must be this one line exactly.
  EXPECT_EQ(decoder.err.substr(0, expected.size()), expected);
}

}  // namespace
}  // namespace qorv::codec
