// What the results window reads: the PSNR summary with its seed record, the
// decoder's per-picture CSV and log, the trace, and the pictures it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "base/csv_table.h"
#include "launcher/model/pass_table.h"
#include "launcher/model/picture_results.h"
#include "launcher/model/picture_view_files.h"

namespace qorv::launcher {
namespace {

TEST(PassTableTest, RowsInFileOrderWithTheirSeedsAndStatistics) {
  const PassTable table = ReadPassTable(
      " 26.0000  34.0000  36.0000 21 0\n 28.0000  35.0000  37.0000 21 1\n\n 30.0000  36.0000  38.0000 20 2\n",
      "17\n4\n93\n");
  ASSERT_EQ(table.rows.size(), 3u);
  const long long seeds[] = {17, 4, 93};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.rows[i].pass, i + 1);
    EXPECT_EQ(table.rows[i].seed, seeds[i]);
  }
  EXPECT_EQ(table.rows[2].figures->pictures, 20);
  EXPECT_EQ(table.rows[2].figures->missing, 2);
  EXPECT_EQ(table.readable(), 3);
  EXPECT_DOUBLE_EQ(table.y.mean, 28.0);
  EXPECT_DOUBLE_EQ(table.y.sd, 2.0);
  EXPECT_DOUBLE_EQ(table.cr.mean, 37.0);
  // t(0.975, 2) = 4.303: 28 +- 4.303 * 2 / sqrt(3).
  EXPECT_NEAR(table.y.ci95_half, 4.303 * 2 / std::sqrt(3.0), 1e-3);
}

TEST(PassTableTest, LinesBeingWrittenAndLinesWithoutFiguresKeepThePassesApart) {
  // The last line has no line end yet: a decoder is writing it. A line of
  // text is a pass without figures: it takes its seed but no part in the mean.
  const PassTable table = ReadPassTable("26.5 34 36 21 0\nno picture\n27.5\n 99.0000  3", "5\n6\n7\n8\n");
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_FALSE(table.rows[1].figures);
  EXPECT_EQ(table.rows[1].seed, 6);
  EXPECT_EQ(table.rows[2].seed, 7);
  EXPECT_FALSE(table.rows[2].figures->cb);  // a decoder that writes Y alone
  EXPECT_EQ(table.readable(), 2);
  EXPECT_DOUBLE_EQ(table.y.mean, 27.0);
  EXPECT_EQ(table.cb.count, 1u);
}

TEST(PassTableTest, MissingSeedRecordAndEmptySummary) {
  const PassTable passes = ReadPassTable("26 34 36 21 0\n27 34 36 21 0\n", "");
  ASSERT_EQ(passes.rows.size(), 2u);
  EXPECT_FALSE(passes.rows[0].seed);
  const PassTable empty = ReadPassTable("", "1\n");
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_TRUE(std::isnan(empty.y.mean));
  EXPECT_EQ(SeedRecordName("/tmp/PSNR.TXT"), "/tmp/PSNR.TXT.seeds");
}

// The marks a batch leaves in the seed record tie each summary line to its
// pass: a pass that wrote none shows as such, one that wrote two keeps both,
// and lines after the last mark (a batch still running) go to the next passes.
TEST(PassTableTest, MarksTieLinesToTheirPasses) {
  const char* plan = "1 11 /s/E x.263\n2 12 /s/E x.263\n3 13 /s/E x.263\n4 14 /s/E x.263\n5 15 /s/E x.263\n";
  struct Case {
    const char* summary;
    const char* marks;
    std::vector<int> passes;       // of the rows
    std::vector<int> line_numbers;  // 0: the pass wrote no line
  };
  const Case cases[] = {
      {"21\n22\n24\n25\n", "1 done 1\n2 done 2\n3 done 2\n4 done 3\n5 done 4\n", {1, 2, 3, 4, 5}, {1, 2, 0, 3, 4}},
      {"21\n22\n24\n", "1 done 1\n2 done 2\n3 done 2\n", {1, 2, 3, 4}, {1, 2, 0, 3}},
      {"21\n22\n22.5\n\n24\n", "1 done 1\n2 done 3\n3 done 5\n", {1, 2, 2, 3}, {1, 2, 3, 5}},
      {"21\n22\n", "", {1, 2}, {1, 2}},  // no marks: by position
      {"", "1 done 0\n", {1}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marks);
    const PassTable table = ReadPassTable(c.summary, std::string(plan) + c.marks);
    std::vector<int> passes, line_numbers;
    for (const PassRow& row : table.rows) {
      passes.push_back(row.pass);
      line_numbers.push_back(row.line_number);
      EXPECT_EQ(row.seed, 10 + row.pass);
      EXPECT_EQ(row.stream, "/s/E x.263");
      EXPECT_EQ(row.figures.has_value(), row.line_number > 0);
    }
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(line_numbers, c.line_numbers);
  }
}

// A figure no PSNR can be is refused with its line, and left out of the mean.
TEST(PassTableTest, FiguresOutsideWhatAPsnrCanBeAreRefusedWithTheirLine) {
  struct Case {
    const char* line;
    const char* problem;  // "" when read
  };
  const Case cases[] = {
      {"1e308 34 36 21 0", "line 2: Y 1e+308 dB is no PSNR (0 to 200 dB)"},
      {"-0.5", "line 2: Y -0.5 dB is no PSNR (0 to 200 dB)"},
      {"25 250 36", "line 2: Cb 250 dB is no PSNR (0 to 200 dB)"},
      {"25 34 -1e-9", "line 2: Cr -1e-09 dB is no PSNR (0 to 200 dB)"},
      {"25 34 36 -21 0", "line 2: a negative picture count"},
      {"99.99 99.99 99.99 21 0", ""},  // a lossless decode
      {"0 0 0 21 21", ""},
  };
  for (const Case& c : cases) {
    const PassTable table = ReadPassTable(std::string("30 34 36 21 0\n") + c.line + "\n32 34 36 21 0\n", "");
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1].problem, c.problem) << c.line;
    EXPECT_EQ(table.rows[1].figures.has_value(), *c.problem == '\0') << c.line;
    EXPECT_EQ(table.readable(), *c.problem == '\0' ? 3 : 2) << c.line;
    if (*c.problem != '\0') EXPECT_DOUBLE_EQ(table.y.mean, 31.0) << c.line;
    EXPECT_TRUE(std::isfinite(table.y.sd)) << c.line;
  }
}

TEST(PassTableTest, PassLineForms) {
  struct Case {
    const char* line;
    bool read;
  };
  const Case cases[] = {{" 25.9012  34.1126  36.3916 21 0", true}, {"25.9", true},     {"inf 1 2 3 4", false},
                        {"25.9 x", false},                         {"1 2 3 4 5 6", false}, {"", false},
                        {"25.9 34 36 2.5 0", false}};
  for (const Case& c : cases) EXPECT_EQ(ParsePassLine(c.line).has_value(), c.read) << c.line;
}

TEST(PictureResultsTest, TheDecodersCsvWithAMissingSlot) {
  const base::CsvTable csv = base::ParseCsv(
      {"index,source_picture,tr,type,bits,state,damaged_segments,concealed_macroblocks,psnr_y,psnr_cb,psnr_cr,ssim_y",
       "0,0,0,I,21488,decoded,0,0,32.8128,37.0609,39.2013,0.870461",
       "1,3,3,P,2296,damaged,1,4,32.3448,36.7321,38.8449,0.862442",
       "2,6,,-,0,missing,0,0,23.3858,36.7027,38.8204,0.823020"});
  const auto results = ReadPictureResults(csv);
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 3u);
  EXPECT_EQ((*results)[1].concealed_macroblocks, 4);
  EXPECT_EQ((*results)[1].state, "damaged");
  EXPECT_EQ((*results)[2].source_picture, 6);
  EXPECT_EQ((*results)[2].type, "-");
  EXPECT_EQ((*results)[2].psnr_y, 23.3858);
  EXPECT_FALSE(ReadPictureResults(base::ParseCsv({"mode,psnr", "a,1"})));
  EXPECT_EQ((*results)[1].fill, "");  // an older CSV: no fill columns
}

TEST(PictureResultsTest, TheFillAndItsReason) {
  const base::CsvTable csv =
      base::ParseCsv({"index,source_picture,tr,type,bits,state,damaged_segments,concealed_macroblocks,fill,fill_reason",
                      "0,0,0,I,21488,damaged,1,11,spatial,no_reference", "1,3,3,P,2296,decoded,0,0,,"});
  const auto results = ReadPictureResults(csv);
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 2u);
  EXPECT_EQ((*results)[0].fill, "spatial");
  EXPECT_EQ((*results)[0].fill_reason, "no_reference");
  EXPECT_EQ((*results)[1].fill, "");
  EXPECT_EQ((*results)[1].fill_reason, "");
}

TEST(ConcealedMacroblocksTest, LostRunsAndTheRestOfDamagedSegments) {
  // QCIF: 11 macroblocks per GOB row, 99 in all. Picture 0: two damaged GOBs
  // (4 + 2 concealed, as its count line says); picture 2: a lost GOB and a
  // lost run of a slice picture; picture 3 is dropped and names no slot.
  const std::vector<std::string> log = {
      "qorvdec d.263, frame rate 99",
      "picture 0 TR 0 I bits 26296 PSNR Y 26.55 Cb 34.32 Cr 36.87",
      "  GOB 0: 7 macroblocks, damaged",
      "  GOB 1: 11 macroblocks",
      "  GOB 4: 9 macroblocks, damaged",
      "  GOB 5: 11 macroblocks",
      "  concealed 6 macroblocks from the previous picture",
      "picture 1 TR 3 P bits 3424",
      "  GOB 0: 11 macroblocks",
      "picture 2 TR 6 P bits 3000",
      "  GOB 0: 11 macroblocks",
      "  GOB 1: lost",
      "  macroblocks 30-32: lost",
      "  macroblock 40: lost",
      "  GOB 8: 5 macroblocks, damaged",
      "picture TR 6 dropped: the TR of the picture before (a duplicate)",
      "  GOB 2: lost",
      "picture 3 missing: repeat",
      "picture 4 TR 12 P bits 100",
      "  slice MBA 0: 20 macroblocks, damaged",
      "  slice MBA 33: 66 macroblocks",
  };
  const auto concealed = ReadConcealedMacroblocks(log, 11, 99);
  using Spans = std::vector<MacroblockSpan>;
  ASSERT_EQ(concealed.size(), 3u);
  EXPECT_EQ(concealed.at(0), (Spans{{7, 4}, {53, 2}}));
  EXPECT_EQ(concealed.at(2), (Spans{{11, 11}, {30, 3}, {40, 1}, {93, 6}}));
  EXPECT_EQ(concealed.at(4), (Spans{{20, 13}}));
}

TEST(ConcealedMacroblocksTest, TheDecodersListStandsForTheGuess) {
  // Picture 0 (INTRA, partitioned): the list names macroblocks the segment
  // lines would place elsewhere; picture 1 has no list and keeps the guess;
  // picture 2's list has runs that do not read or lie outside the picture.
  const std::vector<std::string> log = {
      "picture 0 TR 0 I bits 26296",
      "  GOB 0: 11 macroblocks",
      "  GOB 1: 3 macroblocks, damaged",
      "  GOB 2: 11 macroblocks",
      "  concealed 10 macroblocks: 1 copied, 0 by motion, 8 interpolated",
      "  concealed: 5 grey, 14-21 spatial, 40 copy",
      "picture 1 TR 3 P bits 3424",
      "  GOB 3: lost",
      "picture 2 TR 6 P bits 3000",
      "  concealed: 7-9 motion, x copy, 12 blur, 98-99 copy, 50-52",
  };
  const auto concealed = ReadConcealedMacroblocks(log, 11, 99);
  using Spans = std::vector<MacroblockSpan>;
  using By = ConcealedBy;
  ASSERT_EQ(concealed.size(), 3u);
  EXPECT_EQ(concealed.at(0), (Spans{{5, 1, By::GREY}, {14, 8, By::SPATIAL}, {40, 1, By::COPY}}));
  EXPECT_EQ(concealed.at(1), (Spans{{33, 11, By::GUESSED}}));
  EXPECT_EQ(concealed.at(2), (Spans{{7, 3, By::MOTION}}));
}

TEST(StreamTraceTest, OriginalSizeAndLookup) {
  const auto trace = ReadStreamTrace({"../samples/vtest.qcif", "0\t176\t144\t0", "3\t176\t144\t2000", "junk"});
  ASSERT_TRUE(trace);
  EXPECT_EQ(trace->original, "../samples/vtest.qcif");
  EXPECT_EQ(trace->width, 176);
  EXPECT_EQ(trace->pictures, 2);
  EXPECT_FALSE(ReadStreamTrace({"in.qcif"}));
  const PlatformStyle posix = PlatformStyle::Posix();
  EXPECT_EQ(OriginalCandidates(posix, "/s/a.263.psnr", "../v/in.qcif"),
            (std::vector<std::string>{"/s/../v/in.qcif", "/s/in.qcif"}));
  EXPECT_EQ(OriginalCandidates(posix, "/s/a.263.psnr", "/v/in.qcif"),
            (std::vector<std::string>{"/v/in.qcif", "/s/in.qcif"}));
  EXPECT_EQ(OriginalCandidates(posix, "/s/a.263.psnr", "in.qcif"), (std::vector<std::string>{"/s/in.qcif"}));
}

TEST(ViewDecodeTest, EveryOutputInTheTemporaryFolderAndTheOriginalNamed) {
  const ViewDecode run = ComposeViewDecode(PlatformStyle::Posix(), "/tmp/q", "view-7", "/v/in.qcif");
  EXPECT_EQ(run.stream, "/tmp/q/view-7.263");
  EXPECT_EQ(run.trace, "/tmp/q/view-7.263.psnr");
  EXPECT_EQ(run.log, "/tmp/q/view-7.263.log");
  EXPECT_EQ(run.arguments, (std::vector<std::string>{"-I", "/tmp/q/view-7.263", "-o1", "/tmp/q/view-7.yuv", "-v2",
                                                     "-q", "-csv", "/tmp/q/view-7.csv", "-O", "/v/in.qcif"}));
}

// Each picture of a 2x2 sequence (six bytes) is filled with its number; the
// offset must land on the picture's first byte in either file form.
TEST(OriginalLayoutTest, EachPictureStartsAfterItsOwnFrameLine) {
  const PictureSize size{2, 2};
  const std::string header = "YUV4MPEG2 W2 H2 F30:1 Ip C420jpeg\n";
  std::string raw, y4m = header;
  for (char picture = 0; picture < 3; ++picture) {
    raw += std::string(6, picture);
    y4m += "FRAME\n" + std::string(6, picture);
  }
  for (const std::string* file : {&raw, &y4m}) {
    const OriginalLayout layout = OriginalLayoutOf(file->substr(0, file->find('\n') + 1));
    for (int picture = 0; picture < 3; ++picture) {
      const std::uint64_t at = OriginalPictureOffset(layout, size, picture);
      ASSERT_LE(at + 6, file->size());
      EXPECT_EQ(file->substr(at, 6), std::string(6, static_cast<char>(picture))) << picture;
    }
  }
  EXPECT_EQ(OriginalLayoutOf(header).header, header.size());
}

TEST(PicturePixelsTest, ColoursAndMagnifiedDifference) {
  // 2x2 picture: Y then one Cb and one Cr sample.
  const std::vector<std::uint8_t> grey = {0, 128, 255, 16, 128, 128};
  const std::vector<std::uint8_t> red = {76, 76, 76, 76, 85, 255};
  const PictureSize size{2, 2};
  EXPECT_EQ(RgbPixels(grey, size), (std::vector<std::uint32_t>{0xff000000, 0xff808080, 0xffffffff, 0xff101010}));
  EXPECT_EQ(RgbPixels(red, size)[0], 0xfffe0000u);
  EXPECT_TRUE(RgbPixels({grey.data(), 5}, size).empty());  // a short frame draws nothing
  const std::vector<std::uint8_t> other = {1, 118, 0, 16, 0, 0};
  EXPECT_EQ(DifferencePixels(grey, other, size),
            (std::vector<std::uint32_t>{0xff040404, 0xff282828, 0xffffffff, 0xff000000}));
}

}  // namespace
}  // namespace qorv::launcher
