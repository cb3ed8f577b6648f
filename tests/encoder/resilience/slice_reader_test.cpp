// The slice division scheme and slice order readers: every refusal with its exact message,
// the lenient line reading, and the shipped scheme files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/resilience/slice_line_reader.h"
#include "encoder/resilience/slice_scheme.h"
#include "support/program_run.h"
#include "support/encoder_context.h"

namespace qorv::encoder {
namespace {

// Writes small scheme and order files into a scratch folder, runs the two slice readers on them,
// and compares the outcome with an exact message or with the slice state that results.
// FatalMessage turns a fatal end into a string, so refusals and successes are checked with one
// comparison. ReadScheme and ReadOrder build on it. The readers share e.slice_state: a scheme
// fills it with rectangles, and an order, read from a file or set sequentially, then fills
// slice_queue. A scheme therefore has to be read before its order, and tests that run many cases
// clear the state between them.
class SliceReaderTest : public qorv_test::EncoderTest {
 protected:
  SliceReaderTest() : EncoderTest(codec::QCIF) {}
  void SetUp() override { e.slice_state = encoder::SliceState{}; }

  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = scratch_ / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a reader opens it. Binary mode keeps "\r\n" exactly as the test wrote it.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // What `action` prints before the fatal error it ends with and the error's message, or
  // "no error" when it returns.
  static std::string FatalMessage(const std::function<void()>& action) {
    ::testing::internal::CaptureStdout();
    try {
      action();
    } catch (const RunEnd& end) {
      // A failed expectation here does not stop the helper, so the message is still returned and
      // compared.
      EXPECT_EQ(end.status, 255);
      // Text printed before the error comes first, then the error's own message. A test thus sees
      // both parts as one string, and an unexpected extra line of output would make it fail.
      return ::testing::internal::GetCapturedStdout() + end.message;
    }
    ::testing::internal::GetCapturedStdout();
    // Output printed on success is discarded, but the capture still has to be ended: GoogleTest
    // allows only one stdout capture at a time, and the next call would abort otherwise.
    return "no error";
  }

  std::string ReadScheme(const std::string& text) {
    const std::string path = WriteFile("scheme.sds", text);
    return FatalMessage([&] { ReadSliceDivisionScheme(e.settings, e.slice_state, path); });
  }

  // Reads a valid scheme of `slices` rows first, then the order text.
  std::string ReadOrder(int slices, const std::string& order) {
    // For 3 slices the scheme becomes "0 0 11 1", "1 0 11 1" and "2 0 11 7": two single rows, then
    // rows 2 to 8. With 1 slice the loop adds nothing and the last line is "0 0 11 9". Valid for 1
    // to 9 slices on a QCIF picture.
    std::string scheme = std::to_string(slices) + "\n";
    for (int row = 0; row < 9; ++row) {
      // The last slice takes the rows left over.
      if (row < slices - 1) scheme += std::to_string(row) + " 0 11 1\n";
    }
    scheme += std::to_string(slices - 1) + " 0 11 " + std::to_string(10 - slices) + "\n";
    // Makes sure the scheme was accepted, so that a message returned below comes from the order
    // reader alone.
    EXPECT_EQ(ReadScheme(scheme), "no error");
    const std::string path = WriteFile("order.ord", order);
    return FatalMessage([&] { ReadSliceOrder(e.slice_state, path); });
  }

  qorv_test::ScratchDir scratch_;
};

// The two messages differ only in the line end. The comparisons are exact, so the newline is what
// tells an uncovered or malformed scheme from an overlapping one.
const char kGap[] = "Wrong SliceDivisionScheme\n";
const char kOverlap[] = "Wrong SliceDivisionScheme";

struct SchemeCase {
  const char* name;
  const char* text;
  const char* message;
};

// A QCIF picture is 11 macroblocks wide and 9 high, 99 in all. In "gap between rows" the slices
// take rows 0 to 3 and 5 to 8, so row 4 stays free; in "overlap" both slices claim row 4. The
// cases with width 0, a negative height or a negative row also hold a slice that covers the whole
// picture, and are refused all the same.
TEST_F(SliceReaderTest, RefusesSchemesThatDoNotCoverThePictureExactlyOnce) {
  const SchemeCase cases[] = {
      {"empty file", "", kGap},
      {"first line 0", "0\n0 0 11 9\n", kGap},
      {"first line not a number", "slices\n0 0 11 9\n", kGap},
      {"negative count", "-3\n0 0 11 9\n", kGap},
      {"gap between rows", "2\n0 0 11 4\n5 0 11 4\n", kGap},
      {"last column free", "1\n0 0 10 9\n", kGap},
      {"overlap", "2\n0 0 11 5\n4 0 11 5\n", kOverlap},
      {"same rectangle twice", "2\n0 0 11 9\n0 0 11 9\n", kOverlap},
      // The missing third line repeats "3 0 11 3", which overlaps itself.
      {"missing line repeats the previous", "3\n0 0 11 3\n3 0 11 3\n", kOverlap},
      {"one slice more than macroblocks", "100\n0 0 11 9\n",
       "Wrong SliceDivisionScheme: 100 slices, more than the 99 macroblocks of the picture\n"},
      {"huge count", "2000000000\n0 0 11 9\n",
       "Wrong SliceDivisionScheme: 2000000000 slices, more than the 99 macroblocks of the picture\n"},
      {"wider than the picture", "1\n0 0 12 9\n", kGap},
      {"below the picture, no overlap", "2\n0 0 11 9\n9 0 11 1\n", kGap},
      {"negative row", "2\n-1 0 11 1\n0 0 11 9\n", kGap},
      {"negative column", "1\n0 -1 12 9\n", kGap},
      {"width 0", "2\n0 0 0 9\n0 0 11 9\n", kGap},
      {"negative height", "2\n0 0 11 -1\n0 0 11 9\n", kGap},
      {"height missing from the line", "1\n0 0 11\n", kGap},
      {"values beyond the int range", "1\n2147483647 0 11 99999999999\n", kGap},
  };
  for (const SchemeCase& c : cases) {
    // SetUp runs once per test, not per case, so each case clears what the previous one left
    // behind.
    e.slice_state = encoder::SliceState{};
    EXPECT_EQ(ReadScheme(c.text), c.message) << c.name;
  }
}

TEST_F(SliceReaderTest, ReportsAMissingSchemeFile) {
  EXPECT_EQ(FatalMessage([&] { ReadSliceDivisionScheme(e.settings, e.slice_state, (scratch_ / "none.sds").string()); }),
            "Unable to open the SliceDivisionScheme file\n");
}

// A file without line ends (or with one endless line) is refused at the bound, not read
// into memory; a line of exactly the bound is still read.
TEST_F(SliceReaderTest, RefusesLinesLongerThanTheBound) {
  // "0 0 11 9" has 8 characters, so the padding brings the second line to exactly
  // MAX_SLICE_LINE_LENGTH, not counting the line end.
  const std::string longest(MAX_SLICE_LINE_LENGTH - std::string("0 0 11 9").size(), ' ');
  EXPECT_EQ(ReadScheme("1\n0 0 11 9" + longest + "\n"), "no error");
  const std::string endless(8 * MAX_SLICE_LINE_LENGTH, '1');
  const std::string scheme = WriteFile("endless.sds", endless);
  EXPECT_EQ(FatalMessage([&] { ReadSliceDivisionScheme(e.settings, e.slice_state, scheme); }),
            scheme + ": line 1 is longer than 4096 characters\n");
  // The overlong line now follows a valid count, which shows that the reported line number counts
  // from 1 and moves on with the reading.
  const std::string second = WriteFile("second.sds", "1\n" + endless);
  EXPECT_EQ(FatalMessage([&] { ReadSliceDivisionScheme(e.settings, e.slice_state, second); }),
            second + ": line 2 is longer than 4096 characters\n");
  e.slice_state = encoder::SliceState{};
  EXPECT_EQ(ReadOrder(1, "1\n0" + endless), scratch_.path().string() + "/order.ord: line 2 is longer than 4096 characters\n");
}

TEST_F(SliceReaderTest, RefusesFilesThatAreNotRegular) {
  std::filesystem::create_directory(scratch_ / "folder.sds");
  std::filesystem::create_symlink("/dev/zero", scratch_ / "zero.sds");
  for (const char* name : {"folder.sds", "zero.sds"}) {
    const std::string path = (scratch_ / name).string();
    EXPECT_EQ(FatalMessage([&] { ReadSliceDivisionScheme(e.settings, e.slice_state, path); }),
              "The SliceDivisionScheme file " + path + " is not a regular file\n");
  }
  // With a one-slice scheme in place, the refusal below can only concern the order file itself.
  ASSERT_EQ(ReadScheme("1\n0 0 11 9\n"), "no error");
  const std::string order = (scratch_ / "zero.sds").string();
  EXPECT_EQ(FatalMessage([&] { ReadSliceOrder(e.slice_state, order); }), "The SliceOrder file " + order + " is not a regular file\n");
}

TEST_F(SliceReaderTest, ReadsRectanglesInFileOrder) {
  // CRLF line ends and text after the four numbers are read like plain lines.
  EXPECT_EQ(ReadScheme("2 slices\r\n4 0 11 5 bottom\r\n0 0 11 4\r\n"), "no error");
  // ASSERT rather than EXPECT, because the lines below index into the slices and must not run if
  // there are fewer.
  ASSERT_EQ(e.slice_state.number_of_slices, 2);
  ASSERT_EQ(e.slice_state.slices.size(), 2u);
  // The first line of the file describes the lower part of the picture, yet it is slice 0: slices
  // are numbered by line, not by position.
  const SliceRect& bottom = e.slice_state.slices[0];
  EXPECT_EQ(bottom.first_row, 4);
  EXPECT_EQ(bottom.first_column, 0);
  EXPECT_EQ(bottom.width, 11);
  EXPECT_EQ(bottom.height, 5);
  EXPECT_EQ(e.slice_state.slices[1].height, 4);
}

TEST_F(SliceReaderTest, ReadsMoreSlicesThanTheOldTableHeld) {
  // A CIF picture has 22 by 18 macroblocks. One slice for each gives 396, the highest count that
  // is not refused as more slices than macroblocks.
  Remake(qorv_test::SettingsFor(codec::CIF));
  std::string text = "396\n";
  for (int row = 0; row < 18; ++row) {
    for (int column = 0; column < 22; ++column) {
      text += std::to_string(row) + " " + std::to_string(column) + " 1 1\n";
    }
  }
  ASSERT_EQ(ReadScheme(text), "no error");
  ASSERT_EQ(e.slice_state.slices.size(), 396u);
  // The last line written is row 17, column 21.
  EXPECT_EQ(e.slice_state.slices[395].first_column, 21);
  SetSequentialSliceOrder(e.slice_state);
  EXPECT_EQ(e.slice_state.slice_queue.size(), 396u);
  EXPECT_EQ(e.slice_state.slice_queue[300], 300);
}

// An order file holds the slice count, then one position per slice. The count must equal that of
// the scheme, and the positions must use 0 to count - 1 once each.
TEST_F(SliceReaderTest, RefusesBadOrders) {
  struct OrderCase {
    const char* name;
    int slices;
    const char* text;
    const char* message;
  };
  const OrderCase cases[] = {
      {"count too small", 3, "2\n0\n1\n", "ord_number_of_slices != number_of_slices\n"},
      {"count too large", 3, "4\n0\n1\n2\n3\n", "ord_number_of_slices != number_of_slices\n"},
      {"count unreadable", 3, "three\n0\n1\n2\n", "ord_number_of_slices != number_of_slices\n"},
      {"repeated position", 3, "3\n0\n2\n0\n", "Wrong slice_queue\n"},
      {"position past the end", 3, "3\n0\n1\n3\n", "Wrong slice_queue\n"},
      {"negative position", 3, "3\n-1\n0\n1\n", "Wrong slice_queue\n"},
      // The missing third line repeats position 1, so position 2 stays unused.
      {"missing line", 3, "3\n0\n1\n", "Wrong slice_queue\n"},
  };
  for (const OrderCase& c : cases) {
    e.slice_state = encoder::SliceState{};
    EXPECT_EQ(ReadOrder(c.slices, c.text), c.message) << c.name;
  }
}

TEST_F(SliceReaderTest, ReportsAMissingOrderFile) {
  ASSERT_EQ(ReadScheme("1\n0 0 11 9\n"), "no error");
  EXPECT_EQ(FatalMessage([&] { ReadSliceOrder(e.slice_state, (scratch_ / "none.ord").string()); }),
            "Unable to open the SliceOrder file\n");
}

TEST_F(SliceReaderTest, OrderLineSaysWhereEachSliceIsSent) {
  // Slice 0 goes second, slice 1 third, slice 2 first.
  ASSERT_EQ(ReadOrder(3, "3\n1\n2\n0\n"), "no error");
  // The queue is the inverse of the file: line i gives the position of slice i, while
  // slice_queue[p] names the slice sent at position p. Positions 1, 2, 0 therefore give queue[1] =
  // 0, queue[2] = 1 and queue[0] = 2.
  EXPECT_EQ(e.slice_state.slice_queue, (std::vector<int>{2, 0, 1}));
  // Each slice also keeps its own position as the file gave it.
  EXPECT_EQ(e.slice_state.slices[2].order_position, 0);
}

TEST_F(SliceReaderTest, SequentialOrderIsTheSchemeOrder) {
  ASSERT_EQ(ReadScheme("3\n0 0 11 3\n3 0 11 3\n6 0 11 3\n"), "no error");
  SetSequentialSliceOrder(e.slice_state);
  EXPECT_EQ(e.slice_state.slice_queue, (std::vector<int>{0, 1, 2}));
}

TEST_F(SliceReaderTest, ShippedFilesAreValid) {
  const std::filesystem::path folder = std::filesystem::path(QORV_SOURCE_DIR) / "data" / "slices";
  struct Shipped {
    const char* file;
    int format;
    int slices;
  };
  const Shipped files[] = {
      {"qcif_rows.sds", codec::QCIF, 9},           {"qcif_half_rows.sds", codec::QCIF, 18},
      {"qcif_light_centre.sds", codec::QCIF, 5},   {"qcif_heavy_centre.sds", codec::QCIF, 9},
      {"qcif_rings.sds", codec::QCIF, 17},         {"qcif_columns.sds", codec::QCIF, 11},
      {"sqcif_rows.sds", codec::SQCIF, 6},         {"sqcif_half_rows.sds", codec::SQCIF, 12},
      {"sqcif_light_centre.sds", codec::SQCIF, 5}, {"sqcif_heavy_centre.sds", codec::SQCIF, 8},
      {"sqcif_rings.sds", codec::SQCIF, 9},        {"sqcif_columns.sds", codec::SQCIF, 8},
  };
  for (const Shipped& shipped : files) {
    // A scheme is checked against the picture size of the current settings, so the context has to
    // match the format each file was made for.
    Remake(qorv_test::SettingsFor(shipped.format));
    const std::string path = (folder / shipped.file).string();
    EXPECT_EQ(FatalMessage([&] { ReadSliceDivisionScheme(e.settings, e.slice_state, path); }), "no error") << shipped.file;
    EXPECT_EQ(e.slice_state.number_of_slices, shipped.slices) << shipped.file;
  }
  // The loop ends with an SQCIF context, in which a QCIF scheme would not fit.
  Remake(qorv_test::SettingsFor(codec::QCIF));
  ReadSliceDivisionScheme(e.settings, e.slice_state, (folder / "qcif_rows.sds").string());
  ReadSliceOrder(e.slice_state, (folder / "qcif_rows_interleaved.ord").string());
  // The even rows go first, then the odd ones: slice 2 is sent at position 1, and slice 1 only at
  // position 5.
  EXPECT_EQ(e.slice_state.slice_queue, (std::vector<int>{0, 2, 4, 6, 8, 1, 3, 5, 7}));
}

}  // namespace
}  // namespace qorv::encoder
