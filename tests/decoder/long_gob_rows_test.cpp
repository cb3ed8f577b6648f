// 4CIF and 16CIF pictures have more macroblock rows than five GOB number bits can count: the
// encoder sends each row's low bits, so rows 32 and 64 carry number 0 and their headers begin
// like a picture start code. The decoder places the rows by their order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "decoder/picture/stream_decoder.h"
#include "decoder/syntax/segment_header.h"
#include "support/decoder_equality.h"
#include "support/program_run.h"

namespace {

// `row` is the expected answer, or -1 where no row after `previous_row` and below `mb_rows` has
// `number` as its low five bits.
struct RowCase {
  int number;
  int previous_row;
  int mb_rows;
  int row;
};

class GobRowTest : public testing::TestWithParam<RowCase> {};

// The search is strictly after the previous row. With number 2 after row 10 of 72, the candidates
// are rows 2, 34 and 66, and 34 is the first one later than 10.
TEST_P(GobRowTest, NumberStandsForTheFirstLaterRowWithItsLowBits) {
  const RowCase& c = GetParam();
  EXPECT_EQ(qorv::decoder::GobRow(c.number, c.previous_row, c.mb_rows), c.row);
}

// Number 0 after row 0 gives 32 in a picture of 36 rows but -1 in one of 9, and 31 after row 31
// gives 63, never row 31 again.
INSTANTIATE_TEST_SUITE_P(Rows, GobRowTest,
                         testing::Values(RowCase{5, 0, 9, 5}, RowCase{0, 0, 9, -1}, RowCase{9, 3, 9, -1},
                                         RowCase{31, 30, 36, 31}, RowCase{0, 31, 36, 32}, RowCase{3, 34, 36, 35},
                                         RowCase{1, 0, 36, 1}, RowCase{0, 0, 36, 32}, RowCase{4, 35, 36, -1},
                                         RowCase{0, 40, 72, 64}, RowCase{7, 64, 72, 71}, RowCase{2, 10, 72, 34},
                                         RowCase{31, 31, 72, 63}),
                         [](const testing::TestParamInfo<RowCase>& info) {
                           // The three inputs make each name unique, as gtest requires. The
                           // expected row stays out because the minus sign of -1 is not allowed in
                           // a test name.
                           return "Rows" + std::to_string(info.param.mb_rows) + "_Number" +
                                  std::to_string(info.param.number) + "_AfterRow" +
                                  std::to_string(info.param.previous_row);
                         });

// Pictures of the CIF sample with every sample repeated `factor` times across and down.
void WriteEnlargedSample(const std::filesystem::path& path, int pictures, int factor) {
  constexpr int kPels = 352;
  constexpr int kLines = 288;
  std::ifstream sample(QORV_SOURCE_DIR "/samples/vtest.cif", std::ios::binary);
  std::ofstream out(path, std::ios::binary);
  // One 4:2:0 picture: 101376 luma bytes and two chroma planes of 25344, so the planes start at 0,
  // 101376 and 126720.
  std::string picture(kPels * kLines * 3 / 2, '\0');
  for (int p = 0; p < pictures; ++p) {
    sample.read(picture.data(), static_cast<std::streamsize>(picture.size()));
    std::size_t plane_start = 0;
    for (int plane = 0; plane < 3; ++plane) {
      const int pels = plane == 0 ? kPels : kPels / 2;
      const int lines = plane == 0 ? kLines : kLines / 2;
      std::string row(static_cast<std::size_t>(pels * factor), '\0');
      for (int y = 0; y < lines; ++y) {
        // Integer division repeats samples across: with factor 2, x = 0 and 1 take sample 0, x = 2
        // and 3 take sample 1.
        for (int x = 0; x < pels * factor; ++x) row[x] = picture[plane_start + y * pels + x / factor];
        for (int k = 0; k < factor; ++k) out << row;
      }
      plane_start += static_cast<std::size_t>(pels * lines);
    }
  }
}

struct LargeCase {
  std::string name;
  int factor;  // 2: 4CIF, 4: 16CIF
  std::vector<std::string> options;
  bool emulates_start_code;  // a GOB header of number 0 falls on a byte boundary
};

class LongGobRows : public testing::TestWithParam<LargeCase> {};

TEST_P(LongGobRows, EveryPictureMatchesTheEncoder) {
  const LargeCase& c = GetParam();
  qorv_test::ScratchDir dir;
  const std::filesystem::path input = dir / "large.yuv";
  WriteEnlargedSample(input, 2, c.factor);
  // `-S 0` codes both input pictures, 0 and 1, which the count of two reconstructions below relies
  // on.
  std::vector<std::string> options = {"-x", c.factor == 2 ? "4" : "5", "-a", "0", "-b", "1", "-S", "0"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  const qorv_test::EncodedPictures encoded = qorv_test::EncodeWithReconstructions(input.string(), options);
  ASSERT_EQ(encoded.reconstructions.size(), 2u);
  // Only two pictures are coded, so a count above two means a GOB header of number 0 was taken for
  // a picture start. Checking this keeps a case from passing without the ambiguity it is meant to
  // cover.
  const std::size_t starts = qorv::decoder::FindPictureStarts(encoded.stream).size();
  EXPECT_EQ(starts > 2, c.emulates_start_code) << starts << " start codes";

  qorv_test::ExpectDecodedAsReconstructed(encoded);
}

// 4CIF has 576 / 16 = 36 rows, so only row 32 repeats number 0; 16CIF has 72, so rows 32 and 64
// do. The flag depends on where the bits before those headers end, so a change in the coded data
// can flip it.
const LargeCase kLargeCases[] = {
    {"Cif4EveryGob", 2, {"-g", "1"}, true},
    {"Cif4HeaderExtension", 2, {"-g", "1", "-C"}, false},
    {"Cif4Partitioned", 2, {"-9", "5"}, false},
    {"Cif16EveryGob", 4, {"-g", "1"}, true},
    {"Cif16ReversibleWithCopies", 4, {"-9", "5", "-C"}, true},
};

INSTANTIATE_TEST_SUITE_P(Formats, LongGobRows, testing::ValuesIn(kLargeCases),
                         [](const testing::TestParamInfo<LargeCase>& info) { return info.param.name; });

}  // namespace
