// Streams damaged by zekra decode with exit status 0, one picture per coded picture in the
// output, a JSON summary whose counts are the sums of the CSV's lines, and (in the sanitized
// build of this test) no sanitizer report. Slice streams at a heavy error rate leave headers
// that announce modes the decoder lacks: with the trace such pictures are unusable ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "decoder/syntax/damage_checks.h"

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

const DamageCase kSliceModes[] = {kModes[3], kModes[4]};
const char* const kHeavySeeds[] = {"1", "4", "6"};

using Param = std::tuple<DamageCase, const char*, const char*>;
class DamagedStream : public testing::TestWithParam<Param> {};

// The JSON's counts against the sums over the CSV's lines: the states, the concealed
// macroblocks and damaged segments, and both by method and by check.
void ExpectJsonIsTheCsvsSum(const std::string& json_text, const std::string& csv_text) {
  std::istringstream lines(csv_text);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  std::vector<std::string> header;
  std::istringstream names(line);
  for (std::string name; std::getline(names, name, ',');) header.push_back(name);
  std::map<std::string, long> sums;
  std::map<std::string, int> states;
  int slots = 0;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    std::string cell;
    for (std::size_t k = 0; k < header.size() && std::getline(cells, cell, ','); ++k) {
      if (header[k] == "state") ++states[cell];
      if (header[k] == "bits" || header[k] == "damaged_segments" || header[k] == "concealed_macroblocks" ||
          header[k].rfind("concealed_", 0) == 0 || header[k].rfind("found_", 0) == 0)
        sums[header[k]] += std::stol(cell);
    }
    ++slots;
  }
  const nlohmann::json j = nlohmann::json::parse(json_text);
  EXPECT_EQ(j["pictures"]["timeline"], slots);
  for (const char* state : {"decoded", "damaged", "unusable", "missing"}) EXPECT_EQ(j["pictures"][state], states[state]) << state;
  EXPECT_EQ(j["macroblocks_concealed"], sums["concealed_macroblocks"]);
  EXPECT_EQ(j["damaged_segments"], sums["damaged_segments"]);
  EXPECT_EQ(j["bits"], sums["bits"]);
  for (const char* method : {"copy", "motion", "spatial"})
    EXPECT_EQ(j["concealed_by"][method], sums[std::string("concealed_") + method]) << method;
  for (const char* check : qorv::decoder::CHECK_NAMES)
    EXPECT_EQ(j["damage_found_by"][check], sums[std::string("found_") + check]) << check;
}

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
  std::filesystem::copy_file(folder / "out.263.psnr", damaged + ".psnr");

  const std::string output = (folder / "out.yuv").string();
  const std::string summary = (folder / "summary.txt").string();
  const std::string csv = (folder / "d.csv").string(), json = (folder / "d.json").string();
  ASSERT_EQ(qorv_test::DecodeInProcess({"-I", damaged, "-o1", output, "-PA", summary, "-v2", "-q", "-csv", csv, "-json",
                                        json}),
            0);
  ExpectJsonIsTheCsvsSum(qorv_test::ReadWholeFile(json), qorv_test::ReadWholeFile(csv));
  const std::size_t coded = qorv_test::TracePositions(clean.trace).size();
  EXPECT_EQ(std::filesystem::file_size(output), coded * 176 * 144 * 3 / 2);
  const std::string line = qorv_test::ReadWholeFile(summary);
  ASSERT_GE(line.size(), 8u);
  EXPECT_GT(std::stod(line.substr(0, 8)), 5.0);
}

std::string CaseName(const testing::TestParamInfo<Param>& info) {
  return std::get<0>(info.param).name + "_Ber" + qorv_test::TestName(std::get<1>(info.param)) + "_Seed" +
         std::get<2>(info.param);
}

INSTANTIATE_TEST_SUITE_P(Zekra, DamagedStream,
                         testing::Combine(testing::ValuesIn(kModes), testing::ValuesIn(kRates), testing::ValuesIn(kSeeds)),
                         CaseName);
// Seeds whose damage leaves every picture header unreadable or announcing another mode.
INSTANTIATE_TEST_SUITE_P(HeavyZekra, DamagedStream,
                         testing::Combine(testing::ValuesIn(kSliceModes), testing::Values("5e-2"),
                                          testing::ValuesIn(kHeavySeeds)),
                         CaseName);

}  // namespace
