// End to end: qorv in slice structured mode on the sample sequence. Every picture must carry
// the slice headers its scheme or budget asks for, with the right MBA and SWI, the report's
// header count must add up to those headers, and two runs must give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "slice_stream_reader.h"

namespace qorv_test {
namespace {

const std::filesystem::path kSlices = std::filesystem::path(QORV_SOURCE_DIR) / "data" / "slices";

struct Rect {
  int first_row, first_column, width, height;
};

// The scheme file read on its own, without the encoder's reader.
std::vector<Rect> LoadScheme(const std::filesystem::path& path) {
  std::ifstream file(path);
  int count = 0;
  file >> count;
  std::vector<Rect> rects(static_cast<std::size_t>(count));
  for (Rect& r : rects) file >> r.first_row >> r.first_column >> r.width >> r.height;
  return rects;
}

struct Format {
  const char* sample;
  int code;
  int mb_columns;
  int mb_rows;
  SliceFieldWidths widths;
};
const Format kQcif{"vtest.qcif", 2, 11, 9, {7, 4}};
const Format kSqcif{"vtest.sqcif", 1, 8, 6, {6, 4}};

struct SliceRun {
  std::string name;
  Format format;
  std::string scheme;       // shipped scheme file; empty for free-running or a written scheme
  std::string scheme_text;  // scheme written for the run when `scheme` is empty
  bool arbitrary;
  int budget;               // free-running bit budget
  bool isd;
  bool hec;
  int pictures;
  int bit_rate;             // 0: fixed quantizers, so every input picture is coded
};

bool Rectangular(const SliceRun& run) { return !run.scheme.empty() || !run.scheme_text.empty(); }

void PrintTo(const SliceRun& run, std::ostream* out) { *out << run.name; }

std::string RunName(const ::testing::TestParamInfo<SliceRun>& info) { return info.param.name; }

class SliceStreamTest : public ::testing::TestWithParam<SliceRun> {
 protected:
  std::filesystem::path SchemeFile() {
    const SliceRun& run = GetParam();
    if (!run.scheme.empty()) return kSlices / run.scheme;
    const std::filesystem::path path = work_ / "scheme.sds";
    std::ofstream(path) << run.scheme_text;
    return path;
  }

  // Writes the order file of the run: the interleaved example for the rows scheme, the
  // reverse of the scheme order for the others. Returns the sending order (slice indices).
  std::vector<int> PrepareOrder(const std::vector<Rect>& scheme, std::filesystem::path& order_file) {
    const int count = static_cast<int>(scheme.size());
    std::vector<int> queue(scheme.size());
    if (GetParam().scheme == "qcif_rows.sds") {
      order_file = kSlices / "qcif_rows_interleaved.ord";
      std::ifstream file(order_file);
      int n = 0;
      file >> n;
      for (int i = 0; i < n; ++i) {
        int position = 0;
        file >> position;
        queue[static_cast<std::size_t>(position)] = i;
      }
      return queue;
    }
    order_file = work_ / "reverse.ord";
    std::ofstream file(order_file);
    file << count << "\n";
    for (int i = 0; i < count; ++i) {
      file << count - 1 - i << "\n";
      queue[static_cast<std::size_t>(count - 1 - i)] = i;
    }
    return queue;
  }

  std::vector<std::string> Arguments(const std::filesystem::path& scheme_file,
                                     const std::filesystem::path& order_file) const {
    const SliceRun& run = GetParam();
    std::vector<std::string> args = {
        "-i", (std::filesystem::path(QORV_SOURCE_DIR) / "samples" / run.format.sample).string(),
        "-x", std::to_string(run.format.code),
        "-B", "s.263", "-a", "0", "-b", std::to_string(run.pictures - 1), "-S", "0", "-K"};
    if (!Rectangular(run)) {
      args.insert(args.end(), {"fs", std::to_string(run.budget)});
    } else {
      args.push_back(run.arbitrary ? "ra" : "rs");
      args.push_back(scheme_file.string());
      if (run.arbitrary) args.push_back(order_file.string());
    }
    if (run.isd) args.push_back("-Y");
    if (run.hec) args.push_back("-C");
    if (run.bit_rate != 0) args.insert(args.end(), {"-r", std::to_string(run.bit_rate)});
    return args;
  }

  ScratchDir work_;
};

// The "header:" count of every picture's report, in coding order.
std::vector<int> ReportedHeaderBits(const std::string& out) {
  std::vector<int> counts;
  std::istringstream lines(out);
  std::string line;
  bool in_picture = false;
  while (std::getline(lines, line)) {
    if (line == "Finished INTRA" || line == "Results for P-frame:") in_picture = true;
    if (in_picture && line.rfind("header: ", 0) == 0) {
      counts.push_back(std::stoi(line.substr(8)));
      in_picture = false;
    }
  }
  return counts;
}

TEST_P(SliceStreamTest, SliceHeadersMatchTheSchemeAndTheReport) {
  const SliceRun& run = GetParam();
  const bool rectangular = Rectangular(run);
  std::vector<Rect> scheme;
  std::vector<int> queue;
  std::filesystem::path scheme_file, order_file;
  if (rectangular) {
    scheme_file = SchemeFile();
    scheme = LoadScheme(scheme_file);
    ASSERT_FALSE(scheme.empty());
    if (run.arbitrary) {
      queue = PrepareOrder(scheme, order_file);
    } else {
      for (int i = 0; i < static_cast<int>(scheme.size()); ++i) queue.push_back(i);
    }
  }

  const std::string qorv = QORV_BIN_DIR "/qorv";
  ScratchDir first_dir, second_dir;
  const ProgramResult first = RunProgram(qorv, Arguments(scheme_file, order_file), first_dir.path());
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  const ProgramResult second = RunProgram(qorv, Arguments(scheme_file, order_file), second_dir.path());
  ASSERT_EQ(second.status, 0) << second.out << second.err;
  const std::string stream = ReadWholeFile(first_dir / "s.263");
  ASSERT_FALSE(stream.empty());
  EXPECT_TRUE(stream == ReadWholeFile(second_dir / "s.263")) << "runs differ";

  std::vector<std::string> problems;
  const std::vector<SeenPicture> pictures = ReadSliceStream(stream, run.format.widths, rectangular, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  // With a bit rate, frame skipping decides how many input pictures are coded.
  if (run.bit_rate == 0) {
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(run.pictures));
  } else {
    ASSERT_GE(pictures.size(), 2u);
  }
  const std::vector<int> header_bits = ReportedHeaderBits(first.out);
  ASSERT_EQ(header_bits.size(), pictures.size());

  const int macroblocks = run.format.mb_columns * run.format.mb_rows;
  const int swi_bits = rectangular ? run.format.widths.swi : 0;
  const int picture_header = 77 + (run.hec ? 9 : 0);
  const int first_slice_header = 1 + run.format.widths.mba + swi_bits + 1;
  const int slice_header = 17 + 1 + run.format.widths.mba + 5 + swi_bits + 1 + 2 + 1 + (run.hec ? 14 : 0);
  for (std::size_t p = 0; p < pictures.size(); ++p) {
    SCOPED_TRACE("picture " + std::to_string(p));
    const SeenPicture& picture = pictures[p];
    EXPECT_TRUE(picture.slice_mode);
    EXPECT_EQ(picture.isd_mode, run.isd);
    EXPECT_EQ(picture.sss, (rectangular ? 2 : 0) + (run.arbitrary ? 1 : 0));
    EXPECT_EQ(picture.extension, run.hec);
    const std::vector<SeenSlice>& slices = picture.slices;
    for (std::size_t s = 1; s < slices.size(); ++s) {
      EXPECT_EQ(slices[s].hec, run.hec);
      EXPECT_GE(slices[s].squant, 1);
    }

    if (rectangular) {
      ASSERT_EQ(slices.size(), queue.size());
      for (std::size_t s = 0; s < slices.size(); ++s) {
        const Rect& rect = scheme[static_cast<std::size_t>(queue[s])];
        EXPECT_EQ(slices[s].mba, rect.first_column + rect.first_row * run.format.mb_columns) << "slice " << s;
        EXPECT_EQ(slices[s].swi, rect.width - 1) << "slice " << s;
      }
    } else if (run.budget <= 0) {
      // Every macroblock after the first starts a slice.
      ASSERT_EQ(slices.size(), static_cast<std::size_t>(macroblocks));
      for (std::size_t s = 0; s < slices.size(); ++s) EXPECT_EQ(slices[s].mba, static_cast<int>(s));
    } else {
      // A slice ends with the macroblock during which its budget ran out, the picture
      // header counting towards the first: at least the budget, at most one macroblock more.
      constexpr int kMacroblockBits = 1000;  // well above any macroblock of the sample at -q 10
      EXPECT_EQ(slices[0].mba, 0);
      const std::int64_t picture_end =
          p + 1 < pictures.size() ? pictures[p + 1].start_bit : static_cast<std::int64_t>(stream.size()) * 8;
      for (std::size_t s = 0; s < slices.size(); ++s) {
        const std::int64_t end = s + 1 < slices.size() ? slices[s + 1].start_bit : picture_end;
        EXPECT_LE(end - slices[s].start_bit, run.budget + kMacroblockBits) << "slice " << s;
        if (s + 1 == slices.size()) break;
        EXPECT_GT(slices[s + 1].mba, slices[s].mba);
        EXPECT_LT(slices[s + 1].mba, macroblocks);
        EXPECT_GE(end - slices[s].start_bit, run.budget) << "slice " << s;
      }
    }

    const int expected = picture_header + first_slice_header +
                         static_cast<int>(slices.size() - 1) * slice_header;
    // The report's count also holds the 0..7 stuffing bits that end the picture.
    EXPECT_GE(header_bits[p], expected);
    EXPECT_LE(header_bits[p], expected + 7);
  }
}

constexpr int kPictures = 50;

std::vector<SliceRun> AllRuns() {
  std::vector<SliceRun> runs;
  const std::string schemes[] = {"rows", "half_rows", "light_centre", "heavy_centre", "rings", "columns"};
  struct Variant {
    std::string suffix;
    bool isd, hec;
  };
  const Variant variants[] = {{"", false, false}, {"_isd", true, false}, {"_hec", false, true}};
  for (const std::string& scheme : schemes) {
    for (bool arbitrary : {false, true}) {
      for (const Variant& v : variants) {
        runs.push_back({"qcif_" + scheme + (arbitrary ? "_ra" : "_rs") + v.suffix, kQcif,
                        "qcif_" + scheme + ".sds", "", arbitrary, 0, v.isd, v.hec, kPictures, 0});
      }
    }
  }
  for (int budget : {0, 500, 2000}) {
    for (bool hec : {false, true}) {
      runs.push_back({"qcif_fs" + std::to_string(budget) + (hec ? "_hec" : ""), kQcif, "", "",
                      false, budget, false, hec, kPictures, 0});
    }
  }
  // Rate control: new quantizers travel in the slice headers.
  runs.push_back({"qcif_rings_rs_rate", kQcif, "qcif_rings.sds", "", false, 0, false, false, kPictures, 32000});
  runs.push_back({"qcif_fs1000_rate", kQcif, "", "", false, 1000, false, false, kPictures, 32000});
  // One slice for the whole picture: the first-slice header only.
  runs.push_back({"qcif_whole_rs", kQcif, "", "1\n0 0 11 9\n", false, 0, true, false, 10, 0});
  // Two slices sent bottom first: the bottom one has the first-slice header and its own MBA.
  runs.push_back({"qcif_two_ra", kQcif, "", "2\n0 0 11 4\n4 0 11 5\n", true, 0, false, false, 10, 0});
  for (const std::string& scheme : schemes) {
    runs.push_back({"sqcif_" + scheme + "_rs", kSqcif, "sqcif_" + scheme + ".sds", "", false, 0,
                    false, false, 10, 0});
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Sample, SliceStreamTest, ::testing::ValuesIn(AllRuns()), RunName);

}  // namespace
}  // namespace qorv_test
