// qorvdec's -csv and -json files against the decoder's own figures (the -PA line), on a clean
// run and on one with a missing and an unusable picture; SSIM against ffmpeg's ssim filter;
// the original found from another folder, named by -O, and the places tried when it is not.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "decoder/syntax/damage_checks.h"
#include "support/program_run.h"
#include "support/qorv_run.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ProgramResult;
using qorv_test::ReadWholeFile;
using qorv_test::ScratchDir;

// Appended after the first columns: the concealed macroblocks by method (copy, motion,
// spatial), then the damaged segments by each check that found them.
constexpr std::size_t kConcealColumns = 3;
constexpr std::size_t kConcealAndCheckColumns = kConcealColumns + qorv::decoder::CHECK_KINDS;
constexpr std::size_t kFillColumns = 2;  // the fill the concealment chose, and why
constexpr std::size_t kAfterQuality = kConcealAndCheckColumns + kFillColumns;

ProgramResult Decode(const fs::path& folder, const std::vector<std::string>& args) {
  return qorv_test::RunProgram(QORV_BIN_DIR "/qorvdec", args, folder);
}

std::vector<std::vector<std::string>> ReadCsv(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream text(ReadWholeFile(path));
  for (std::string line; std::getline(text, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

// The encoder's 11 pictures of the sample (every third), without GOB headers: volmar's packets
// 0 and 1 are the I picture's two pieces, packet k after them picture k - 1.
struct EncodedRun {
  ScratchDir dir;
  std::string trace;
  EncodedRun() {
    const qorv_test::QorvRun clean = qorv_test::RunQorv({"-a", "0", "-b", "30"}, dir, "s.263");
    EXPECT_EQ(clean.result.status, 0) << clean.result.out;
    trace = clean.trace;
  }
};

struct Expected {
  std::string name;
  std::vector<int> lost_packets;   // volmar's packets (0: the first picture) lost in the channel
  int unusable_picture;            // -1: none; else its picture header is spoilt
  std::map<std::string, int> states;
};

const Expected CASES[] = {
    {"Clean", {}, -1, {{"decoded", 11}}},
    {"MissingAndUnusable", {4}, 7, {{"decoded", 9}, {"missing", 1}, {"unusable", 1}}},
};

class RunReport : public testing::TestWithParam<Expected> {};

TEST_P(RunReport, CsvAndJsonHoldTheDecodersFigures) {
  const Expected& c = GetParam();
  EncodedRun run;
  std::string pattern(11, '0');
  for (int packet : c.lost_packets) pattern[static_cast<std::size_t>(packet)] = '1';
  std::ofstream(run.dir / "lose.pat") << pattern;
  ASSERT_EQ(qorv_test::RunProgram(QORV_BIN_DIR "/volmar", {"-m", "pattern", "-f", "lose.pat", "-o", "0", "1", "64000",
                                                         "0", "s.263", "d.263"}, run.dir.path()).status, 0);
  if (c.unusable_picture >= 0) {
    // The bit after PSC and TR must be 1: cleared, the picture header cannot be read.
    std::string bytes = ReadWholeFile(run.dir / "d.263");
    std::size_t at = 0;
    int found = -1;
    for (std::size_t i = 0; i + 3 < bytes.size(); ++i) {
      if (bytes[i] == 0 && bytes[i + 1] == 0 && (static_cast<unsigned char>(bytes[i + 2]) & 0xfc) == 0x80) {
        if (++found == c.unusable_picture - static_cast<int>(c.lost_packets.size())) at = i;
      }
    }
    ASSERT_GT(at, 0u);
    bytes[at + 3] = static_cast<char>(bytes[at + 3] & ~0x02);
    std::ofstream(run.dir / "d.263", std::ios::binary) << bytes;
  }
  std::ofstream(run.dir / "d.263.psnr") << run.trace;
  const ProgramResult r = Decode(run.dir.path(), {"-I", "d.263", "-PA", "p.txt", "-csv", "d.csv", "-json", "d.json", "-q"});
  ASSERT_EQ(r.status, 0) << r.err;
  double psnr_y = 0;
  int pictures = 0;
  int unfilled = 0;
  ASSERT_EQ(std::sscanf(ReadWholeFile(run.dir / "p.txt").c_str(), "%lf %*f %*f %d %d", &psnr_y, &pictures, &unfilled), 3);

  const auto rows = ReadCsv(run.dir / "d.csv");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0].size(), 12u + kAfterQuality);
  EXPECT_EQ(rows[0][5], "state");
  EXPECT_EQ(rows[0][rows[0].size() - 2], "fill");
  EXPECT_EQ(rows[0].back(), "fill_reason");
  int filled = 0;
  std::map<std::string, int> states;
  double sum_y = 0;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    ASSERT_EQ(rows[k].size(), 12u + kAfterQuality) << k;
    // The methods' counts add up to the concealed macroblocks, the checks' to the damaged segments.
    int by_method = 0;
    int by_check = 0;
    for (std::size_t c = 12; c < 12 + kConcealAndCheckColumns; ++c)
      (c < 12 + kConcealColumns ? by_method : by_check) += std::stoi(rows[k][c]);
    EXPECT_EQ(by_method, std::stoi(rows[k][7])) << k;
    EXPECT_EQ(by_check, std::stoi(rows[k][6])) << k;
    // A fill and its reason exactly for the pictures with concealed macroblocks.
    const bool concealed = std::stoi(rows[k][7]) > 0;
    const std::string& fill = rows[k][rows[k].size() - 2];
    EXPECT_EQ(fill.empty(), !concealed) << k;
    EXPECT_EQ(rows[k].back().empty(), !concealed) << k;
    if (concealed) EXPECT_TRUE(fill == "temporal" || fill == "spatial") << fill;
    filled += concealed ? 1 : 0;
    EXPECT_EQ(rows[k][0], std::to_string(k - 1));
    EXPECT_EQ(rows[k][1], std::to_string(3 * (k - 1)));
    ++states[rows[k][5]];
    const bool arrived = rows[k][5] == "decoded" || rows[k][5] == "damaged";
    EXPECT_EQ(rows[k][3] == "-", !arrived) << k;
    if (rows[k][5] == "missing") {
      EXPECT_EQ(rows[k][4], "0");
    } else {
      EXPECT_NE(rows[k][4], "0");
    }
    sum_y += std::stod(rows[k][8]);
  }
  EXPECT_EQ(states, c.states);
  EXPECT_NEAR(sum_y / 11, psnr_y, 1e-3);
  EXPECT_EQ(pictures, 11);
  EXPECT_EQ(unfilled, states["missing"] + states["unusable"]);
  if (c.unusable_picture >= 0) {
    EXPECT_EQ(rows[static_cast<std::size_t>(c.unusable_picture) + 1][5], "unusable");
  }
  for (int packet : c.lost_packets) {
    EXPECT_EQ(rows[static_cast<std::size_t>(packet)][5], "missing");
  }
  if (unfilled > 0) {
    EXPECT_NE(r.err.find(std::to_string(states["missing"]) + " missing, " + std::to_string(states["unusable"]) +
                         " unusable"), std::string::npos) << r.err;
  }

  const nlohmann::json j = nlohmann::json::parse(ReadWholeFile(run.dir / "d.json"));
  EXPECT_EQ(j["stream"], "d.263");
  EXPECT_EQ(j["pictures"]["timeline"], 11);
  EXPECT_EQ(j["pictures"]["coded"], 11 - states["missing"]);
  for (const char* state : {"decoded", "damaged", "unusable", "missing"}) EXPECT_EQ(j["pictures"][state], states[state]);
  EXPECT_NEAR(j["average"]["psnr_y"].get<double>(), psnr_y, 1e-4);
  EXPECT_GT(j["average"]["ssim_y"].get<double>(), 0.5);
  EXPECT_EQ(j["options"]["psnr_summary"], "p.txt");
  EXPECT_EQ(j["pictures_filled"]["temporal"].get<int>() + j["pictures_filled"]["spatial"].get<int>(), filled);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunReport, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Expected>& info) { return info.param.name; });

// Without a trace: the decoded pictures in decoding order, without the PSNR and SSIM columns.
TEST(RunReportWithoutTrace, HasNoQualityColumns) {
  EncodedRun run;
  fs::remove(run.dir / "s.263.psnr");
  const ProgramResult r = Decode(run.dir.path(), {"-I", "s.263", "-csv", "d.csv", "-json", "d.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = ReadCsv(run.dir / "d.csv");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0].size(), 8u + kAfterQuality);
  EXPECT_EQ(rows[1][1], "");
  EXPECT_TRUE(nlohmann::json::parse(ReadWholeFile(run.dir / "d.json"))["average"].is_null());

  for (const auto& [name, format] : {std::pair{"d.yuv", "raw"}, std::pair{"d.y4m", "y4m"}}) {
    ASSERT_EQ(Decode(run.dir.path(), {"-I", "s.263", "-o1", name, "-json", "o.json", "-q"}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(run.dir / "o.json"))["options"]["output"], format) << name;
  }
}

// Without a trace an unusable picture is a slot all the same, the first and the last too: a
// line of the CSV, a picture of the output (grey before any decoded one) and a count of the
// JSON and of standard error alike.
TEST(RunReportWithoutTrace, UnusablePicturesAreSlotsOfEveryReport) {
  EncodedRun run;
  fs::remove(run.dir / "s.263.psnr");
  std::string bytes = ReadWholeFile(run.dir / "s.263");
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 3 < bytes.size(); ++i) {
    if (bytes[i] == 0 && bytes[i + 1] == 0 && (static_cast<unsigned char>(bytes[i + 2]) & 0xfc) == 0x80) starts.push_back(i);
  }
  ASSERT_EQ(starts.size(), 11u);
  for (const std::size_t at : {starts.front(), starts.back()}) bytes[at + 3] = static_cast<char>(bytes[at + 3] & ~0x02);
  std::ofstream(run.dir / "d.263", std::ios::binary) << bytes;
  const ProgramResult r = Decode(run.dir.path(), {"-I", "d.263", "-o1", "d.yuv", "-csv", "d.csv", "-json", "d.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = ReadCsv(run.dir / "d.csv");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[1][5], "unusable");
  EXPECT_EQ(rows[11][5], "unusable");
  const std::string pictures = ReadWholeFile(run.dir / "d.yuv");
  const std::size_t picture = 176 * 144 * 3 / 2;
  ASSERT_EQ(pictures.size(), 11 * picture);
  EXPECT_TRUE(pictures.substr(0, picture) == std::string(picture, '\x80'));
  EXPECT_TRUE(pictures.substr(10 * picture) == pictures.substr(9 * picture, picture));  // a repeat
  const nlohmann::json j = nlohmann::json::parse(ReadWholeFile(run.dir / "d.json"));
  EXPECT_EQ(j["pictures"]["timeline"], 11);
  EXPECT_EQ(j["pictures"]["unusable"], 2);
  EXPECT_EQ(j["pictures"]["decoded"], 9);
  EXPECT_NE(r.err.find("9 pictures decoded, 0 missing, 2 unusable"), std::string::npos) << r.err;
}

// ffmpeg's ssim filter on the decoded pictures and the original ones: the same per picture.
TEST(RunReportSsim, MatchesFfmpeg) {
  EncodedRun run;
  ASSERT_EQ(qorv_test::RunProgram(QORV_BIN_DIR "/zekra", {"5", "64000", "2e-3", "s.263", "d.263"}, run.dir.path()).status, 0);
  std::ofstream(run.dir / "d.263.psnr") << run.trace;
  ASSERT_EQ(Decode(run.dir.path(), {"-I", "d.263", "-o1", "d.yuv", "-csv", "d.csv", "-q"}).status, 0);
  // The original pictures of the slots: every third of the sample.
  const std::string sample = ReadWholeFile(QORV_SOURCE_DIR "/samples/vtest.qcif");
  const std::size_t picture = 176 * 144 * 3 / 2;
  std::string original;
  for (int k = 0; k <= 30; k += 3) original += sample.substr(picture * k, picture);
  std::ofstream(run.dir / "o.yuv", std::ios::binary) << original;
  const ProgramResult f = qorv_test::RunProgram(
      "/usr/bin/ffmpeg", {"-v", "error", "-s", "176x144", "-pix_fmt", "yuv420p", "-f", "rawvideo", "-i", "o.yuv", "-s",
                          "176x144", "-pix_fmt", "yuv420p", "-f", "rawvideo", "-i", "d.yuv", "-lavfi",
                          "ssim=stats_file=s.txt", "-f", "null", "-"},
      run.dir.path());
  ASSERT_EQ(f.status, 0) << f.err;
  std::istringstream stats(ReadWholeFile(run.dir / "s.txt"));
  const auto rows = ReadCsv(run.dir / "d.csv");
  std::size_t row = 1;
  for (std::string line; std::getline(stats, line); ++row) {
    const std::size_t y = line.find("Y:");
    ASSERT_NE(y, std::string::npos) << line;
    ASSERT_LT(row, rows.size());
    EXPECT_NEAR(std::stod(rows[row][11]), std::stod(line.substr(y + 2)), 0.002) << line;
  }
  EXPECT_EQ(row, 12u);
}

// The trace names the original as the encoder was given it, relative to the encoder's folder.
TEST(RunReportOriginal, FoundFromAnotherFolderOrNamed) {
  ScratchDir dir;
  fs::create_directory(dir / "a");
  const std::string sample = ReadWholeFile(QORV_SOURCE_DIR "/samples/vtest.qcif");
  std::ofstream(dir / "a" / "orig.qcif", std::ios::binary) << sample.substr(0, 176 * 144 * 3 / 2 * 7);
  ASSERT_EQ(qorv_test::RunProgram(QORV_BIN_DIR "/qorv", {"-i", "orig.qcif", "-a", "0", "-b", "6", "-B", "s.263"},
                                  dir / "a").status, 0);
  const ProgramResult found = Decode(dir.path(), {"-I", "a/s.263", "-PA", "p.txt"});
  EXPECT_EQ(found.status, 0) << found.err;
  fs::rename(dir / "a" / "orig.qcif", dir / "moved.qcif");
  const ProgramResult none = Decode(dir.path(), {"-I", "a/s.263", "-PA", "p.txt"});
  EXPECT_EQ(none.status, 255);
  EXPECT_NE(none.err.find("tried orig.qcif, a/orig.qcif"), std::string::npos) << none.err;
  const ProgramResult named = Decode(dir.path(), {"-I", "a/s.263", "-PA", "q.txt", "-O", "moved.qcif"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(ReadWholeFile(dir / "p.txt"), ReadWholeFile(dir / "q.txt"));
}

}  // namespace
