// qorvdec -display on a stream worked out by hand: nine flat pictures, every second one coded
// (-S 1), the third coded picture cut out of the stream. Flat pictures decode exactly, so each
// input picture's PSNR and SSIM follow from two sample values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/csv_table.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

constexpr int kPels = 128;  // SQCIF
constexpr int kLines = 96;
// The luminance of input pictures 0..8 (the chroma is 128 throughout). The encoder codes the
// even ones; picture 4 is lost in the channel.
constexpr int kOriginal[] = {100, 104, 100, 96, 120, 150, 140, 130, 140};
// What is on screen at each input picture's time: 0 and 2 as coded; 1 and 3 skipped, showing
// the picture before; 4 lost and 5 skipped, both still showing 2 (100); 6 coded, 7 skipped
// showing 6, 8 coded.
constexpr int kShown[] = {100, 100, 100, 100, 100, 100, 140, 140, 140};
constexpr const char* kStates[] = {"decoded", "skipped", "decoded", "skipped", "missing",
                                   "skipped", "decoded", "skipped", "decoded"};
constexpr int kSlotSources[] = {0, 2, 4, 6, 8};

double Psnr(int a, int b) { return a == b ? 99.99 : 10 * std::log10(255.0 * 255.0 / ((a - b) * (a - b))); }
// Of two flat planes: no variance, so only the means' term is left. The measure works on the
// sums of 64 samples with C1 scaled by 64 (ffmpeg's form), so against the means C1 counts / 64.
constexpr double kSsimTolerance = 1e-6;
double Ssim(int a, int b) {
  const double c1 = (0.01 * 255) * (0.01 * 255) / 64;
  return (2.0 * a * b + c1) / (1.0 * a * a + 1.0 * b * b + c1);
}

// The header line, then every row, each split into its fields.
std::vector<std::vector<std::string>> CsvRows(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream text(ReadWholeFile(path));
  for (std::string line; std::getline(text, line);) rows.push_back(qorv::base::SplitCsvLine(line));
  return rows;
}

struct PsnrLine {
  double y = 0, cb = 0, cr = 0;
  int pictures = 0, unfilled = 0;
};

PsnrLine ReadPsnrLine(const fs::path& path) {
  PsnrLine line;
  EXPECT_EQ(std::sscanf(ReadWholeFile(path).c_str(), "%lf %lf %lf %d %d", &line.y, &line.cb, &line.cr, &line.pictures,
                        &line.unfilled),
            5)
      << path;
  return line;
}

class DisplayTime : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream original(dir / "flat.yuv", std::ios::binary);
    for (int luma : kOriginal) {
      original << std::string(kPels * kLines, static_cast<char>(luma)) << std::string(kPels * kLines / 2, '\x80');
    }
    original.close();
    const qorv_test::ProgramResult coded =
        RunProgram(QORV_BIN_DIR "/qorv", {"-i", "flat.yuv", "-x", "1", "-a", "0", "-b", "8", "-S", "1", "-B", "s.263"},
                   dir.path());
    ASSERT_EQ(coded.status, 0) << coded.out;
    // Cut the third picture, from its start code to the next one's.
    const std::string stream = ReadWholeFile(dir / "s.263");
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 2 < stream.size(); ++i) {
      if (stream[i] == 0 && stream[i + 1] == 0 && (static_cast<unsigned char>(stream[i + 2]) & 0xfc) == 0x80)
        starts.push_back(i);
    }
    ASSERT_EQ(starts.size(), 5u);
    std::ofstream(dir / "d.263", std::ios::binary) << stream.substr(0, starts[2]) + stream.substr(starts[3]);
    fs::copy_file(dir / "s.263.psnr", dir / "d.263.psnr");
  }
  ScratchDir dir;
};

TEST_F(DisplayTime, ScoresEveryInputPictureAsShown) {
  const qorv_test::ProgramResult r = RunProgram(
      QORV_BIN_DIR "/qorvdec",
      {"-I", "d.263", "-display", "-o1", "d.yuv", "-csv", "d.csv", "-json", "d.json", "-PA", "pa.txt", "-PD", "pd.txt", "-q"},
      dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The slots as decoded: flat, the lost one repeating the one before.
  const std::string decoded = ReadWholeFile(dir / "d.yuv");
  const std::size_t picture = kPels * kLines * 3 / 2;
  ASSERT_EQ(decoded.size(), 5 * picture);
  for (std::size_t k = 0; k < 5; ++k) {
    const int source = kSlotSources[k];
    EXPECT_EQ(decoded.substr(k * picture, kPels * kLines), std::string(kPels * kLines, static_cast<char>(kShown[source])))
        << "slot " << k;
  }

  const auto rows = CsvRows(dir / "d.csv");
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0][1], "source_picture");
  EXPECT_EQ(rows[0][8], "psnr_y");
  double display_y = 0, display_ssim = 0, coded_y = 0;
  for (int n = 0; n < 9; ++n) {
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(n) + 1];
    ASSERT_EQ(row.size(), rows[0].size()) << n;
    EXPECT_EQ(row[1], std::to_string(n));
    EXPECT_EQ(row[5], kStates[n]) << n;
    const double psnr = Psnr(kOriginal[n], kShown[n]), ssim = Ssim(kOriginal[n], kShown[n]);
    EXPECT_NEAR(std::stod(row[8]), psnr, 1e-4) << n;
    EXPECT_EQ(row[9], "99.9900") << n;
    EXPECT_NEAR(std::stod(row[11]), ssim, kSsimTolerance) << n;
    // A skipped picture has no slot: no index, type or bits.
    const bool skipped = std::string(kStates[n]) == "skipped";
    EXPECT_EQ(row[0].empty(), skipped) << n;
    if (skipped) {
      EXPECT_EQ(row[3] + row[4], "-0") << n;
    }
    display_y += psnr;
    display_ssim += ssim;
    if (!skipped) coded_y += psnr;
  }
  // -PA keeps the slots' average; -PD averages over display time.
  const PsnrLine coded = ReadPsnrLine(dir / "pa.txt");
  EXPECT_NEAR(coded.y, coded_y / 5, 1e-4);
  EXPECT_EQ(coded.pictures, 5);
  EXPECT_EQ(coded.unfilled, 1);
  const PsnrLine display = ReadPsnrLine(dir / "pd.txt");
  EXPECT_NEAR(display.y, display_y / 9, 1e-4);
  EXPECT_NEAR(display.cb, 99.99, 1e-4);
  EXPECT_EQ(display.pictures, 9);
  EXPECT_EQ(display.unfilled, 1);

  const nlohmann::json j = nlohmann::json::parse(ReadWholeFile(dir / "d.json"));
  EXPECT_NEAR(j["average"]["psnr_y"].get<double>(), coded_y / 5, 1e-9);
  EXPECT_EQ(j["display"]["pictures"], 9);
  EXPECT_EQ(j["display"]["skipped"], 4);
  EXPECT_NEAR(j["display"]["average"]["psnr_y"].get<double>(), display_y / 9, 1e-9);
  EXPECT_NEAR(j["display"]["average"]["ssim_y"].get<double>(), display_ssim / 9, kSsimTolerance);
}

// Without the option the files keep their slots only; without a trace it is refused.
TEST_F(DisplayTime, OnlyWhenAskedAndWithATrace) {
  ASSERT_EQ(RunProgram(QORV_BIN_DIR "/qorvdec", {"-I", "d.263", "-csv", "d.csv", "-json", "d.json", "-q"}, dir.path()).status,
            0);
  EXPECT_EQ(CsvRows(dir / "d.csv").size(), 6u);
  EXPECT_FALSE(nlohmann::json::parse(ReadWholeFile(dir / "d.json")).contains("display"));
  fs::remove(dir / "d.263.psnr");
  for (const char* option : {"-display", "-PD"}) {
    std::vector<std::string> args = {"-I", "d.263", option};
    if (std::string(option) == "-PD") args.push_back("pd.txt");
    const qorv_test::ProgramResult r = RunProgram(QORV_BIN_DIR "/qorvdec", args, dir.path());
    EXPECT_EQ(r.status, 255) << option;
    EXPECT_NE(r.err.find("cannot read the trace file d.263.psnr"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "pd.txt"));
  }
}

}  // namespace
