// The real qorv binary warns about a raw input that does not fit the chosen format, and
// stays silent on the samples in their own formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using qorv_test::RunProgram;
using qorv_test::ScratchDir;

const std::string kQorv = QORV_BIN_DIR "/qorv";
const std::string kSamples = QORV_SOURCE_DIR "/samples/";

// Codes picture 0 only, in a scratch folder of its own that takes out.263 with it when it goes. A
// failed run is reported but does not stop the caller, which still gets the error text to compare.
std::string WarningsOf(const std::string& input, const std::string& format) {
  ScratchDir dir;
  const qorv_test::ProgramResult run = RunProgram(kQorv, {"-i", input, "-x", format, "-b", "0", "-B", "out.263"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.out;
  return run.err;
}

TEST(RawInputWarnings, NameTheFormatThatFits) {
  struct Case {
    const char* sample;
    const char* format;
    std::vector<std::string> warnings;  // none: the run is silent
  };
  // The file size and the look of the first picture are judged separately, so a run gives none,
  // one or both warnings. The size warning lists every format that fits: four QCIF pictures fill
  // one CIF picture, so vtest.qcif passes for both.
  const Case cases[] = {
      {"vtest.qcif", "2", {}},
      {"vtest.sqcif", "1", {}},
      {"vtest.cif", "3", {}},
      // A CIF file is a whole number of QCIF pictures: only its lines tell.
      {"vtest.cif", "2", {"the first picture looks like CIF (-x 3), not QCIF"}},
      {"vtest.qcif", "3", {"the first picture looks like QCIF (-x 2), not CIF"}},
      {"vtest.cif", "4", {"the first picture looks like CIF (-x 3), not 4CIF"}},
      {"vtest.qcif",
       "1",
       {"not a whole number of SQCIF pictures (18432 bytes each); whole pictures of QCIF (-x 2), CIF (-x 3)",
        "the first picture looks like QCIF (-x 2), not SQCIF"}},
      {"vtest.sqcif",
       "2",
       {"not a whole number of QCIF pictures (38016 bytes each); whole pictures of SQCIF (-x 1)",
        "the first picture looks like SQCIF (-x 1), not QCIF"}},
  };
  for (const Case& c : cases) {
    const std::string err = WarningsOf(kSamples + c.sample, c.format);
    if (c.warnings.empty()) {
      EXPECT_EQ(err, "") << c.sample << " -x " << c.format;
    }
    for (const std::string& warning : c.warnings)
      EXPECT_NE(err.find(warning), std::string::npos) << c.sample << " -x " << c.format << "\n" << err;
    // Each warning takes one line, so the line count catches a warning nobody expected, which the
    // searches above would miss.
    EXPECT_EQ(c.warnings.size(), static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n')));
  }
}

TEST(RawInputWarnings, NamesNoFormatWhenNoneFits) {
  ScratchDir dir;
  const std::filesystem::path cut = dir / "cut.qcif";
  std::filesystem::copy_file(kSamples + "vtest.qcif", cut);
  // Three whole pictures and 100 bytes: 3 x 38016 + 100 = 114148, which is no multiple of any
  // format's picture size. The cut is made on a copy, so the sample stays whole for other tests.
  std::filesystem::resize_file(cut, 176 * 144 * 3 / 2 * 3 + 100);
  EXPECT_NE(WarningsOf(cut.string(), "2").find("114148 bytes of pictures are not a whole number of QCIF pictures (38016 "
                                               "bytes each); no format fits"),
            std::string::npos);
}

}  // namespace
