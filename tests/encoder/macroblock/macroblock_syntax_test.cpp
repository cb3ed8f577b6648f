// Macroblock layer: coded block pattern, header forms, vector prediction and difference,
// block data, and the bits each adds to the picture's statistics.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/syntax/symbol_writers.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "codec/vector_field.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/syntax_element.h"
#include "support/stream_capture.h"
#include "support/encoder_context.h"

namespace qorv::encoder {
namespace {

using qorv_test::BitString;
using qorv_test::CapturedStream;

struct HeaderCase {
  const char* name;
  int coding_type, type, cod, cbp, dquant;
  std::string bits;
  int cod_bits, mcbpc_bits, cbpy_bits, dquant_bits;
};

class MacroblockSyntaxTest : public qorv_test::EncoderTest {
 protected:
  MacroblockSyntaxTest() : EncoderTest(codec::QCIF) {}
  void SetUp() override {
    e.bit_writer.ClearPending();
    levels_.fill(0);
  }
  // Every bit written so far, completed to whole bytes with zeros.
  std::string Written() {
    FlushBits(e);
    return BitString(stream_.Bytes());
  }
  static std::string Padded(std::string bits) {
    while (bits.size() % 8 != 0) bits += '0';
    return bits;
  }
  // A fresh context whose settings `change` alters, in the same picture state, its stream
  // captured as before.
  template <typename Change>
  void ChangeSettings(Change change) {
    CoderSettings settings = e.settings;
    change(settings);
    PictureState picture = std::move(e.picture);
    Remake(settings);
    e.picture = std::move(picture);
    stream_.Attach();
  }
  // Writes each case's macroblock header from an empty writer; checks its bits and counts.
  void CheckHeaders(std::span<const HeaderCase> cases) {
    for (const HeaderCase& c : cases) {
      SCOPED_TRACE(c.name);
      e.bit_writer.ClearPending();
      stream_.Clear();
      ClearBits(bits_);
      e.picture.coding_type = c.coding_type;
      e.picture.dquant = c.dquant;
      WriteMacroblockHeader(e, c.type, c.cod, c.cbp, bits_);
      EXPECT_EQ(Written(), Padded(c.bits));
      EXPECT_EQ(bits_.cod, c.cod_bits);
      EXPECT_EQ(bits_.mcbpc, c.mcbpc_bits);
      EXPECT_EQ(bits_.cbpy, c.cbpy_bits);
      EXPECT_EQ(bits_.dquant_bits, c.dquant_bits);
    }
  }

  CapturedStream stream_{e};
  codec::Bits bits_;
  codec::MacroblockCoefficients levels_;
};

TEST_F(MacroblockSyntaxTest, CodedBlockPatternIgnoresTheIntraDcOnly) {
  levels_[0] = 100;        // Y1 DC
  levels_[64 * 5] = 3;     // Cr DC
  levels_[64 * 4 + 63] = -1;  // Cb last AC
  levels_[64 * 1 + 1] = 2;    // Y2 first AC
  EXPECT_EQ(ComputeCbp(levels_, codec::INTRA), 16 | 2);
  EXPECT_EQ(ComputeCbp(levels_, codec::INTRA_Q), 16 | 2);
  EXPECT_EQ(ComputeCbp(levels_, codec::INTER), 32 | 16 | 2 | 1);
  levels_.fill(0);
  EXPECT_EQ(ComputeCbp(levels_, codec::INTER_Q), 0);
}

TEST_F(MacroblockSyntaxTest, IntraDcIsEightBitsWith128SentAsAllOnes) {
  for (auto [dc, code] : {std::pair{128, "11111111"}, {1, "00000001"}, {127, "01111111"}, {129, "10000001"},
                          {254, "11111110"}}) {
    e.bit_writer.ClearPending();
    stream_.Clear();
    std::int32_t block[64] = {dc};
    EXPECT_EQ(WriteBlock(e.bit_writer, e.settings.rvlc_mode, codec::INTRA, block), 8);
    EXPECT_EQ(Written(), code) << dc;
  }
}

// Runs, the pending last event, table codes with their sign bits and escapes.
TEST_F(MacroblockSyntaxTest, BlockEventsUseTableCodesOrEscapes) {
  struct Case {
    const char* name;
    int type;
    std::vector<std::pair<int, int>> levels;  // (scan index, level)
    std::string bits;
  };
  const Case cases[] = {
      {"table then escape of a missing last event", codec::INTER, {{0, 1}, {3, -2}},
       "10" "0" "0000011" "1" "000010" "11111110"},
      {"level 12 has a code, 13 is escaped", codec::INTER, {{0, 12}, {1, 13}},
       "00000100000" "0" "0000011" "1" "000000" "00001101"},
      {"-127 is sent as LEVEL 129", codec::INTRA, {{0, 50}, {1, -127}},
       "00110010" "0000011" "1" "000000" "10000001"},
      {"run to the last index", codec::INTRA, {{0, 128}, {63, 1}},
       "11111111" "0000011" "1" "111110" "00000001"},
      {"last event with a code", codec::INTER, {{2, -1}, {5, 1}},
       "1110" "1" "001110" "0"},
      {"intra DC alone", codec::INTRA, {{0, 7}}, "00000111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.bit_writer.ClearPending();
    stream_.Clear();
    std::int32_t block[64] = {};
    for (auto [index, level] : c.levels) block[index] = level;
    EXPECT_EQ(WriteBlock(e.bit_writer, e.settings.rvlc_mode, c.type, block), static_cast<int>(c.bits.size()));
    EXPECT_EQ(Written(), Padded(c.bits));
  }
}

TEST_F(MacroblockSyntaxTest, InterBlocksWithoutPatternBitAreSkippedAndCountsSplitByPlane) {
  levels_[64 * 0 + 0] = 1;  // Y1: "10" + sign, as last: (1,0,1) "0111" + sign
  levels_[64 * 4 + 0] = 1;  // Cb
  levels_[64 * 2 + 0] = 1;  // Y3, left out of the pattern on purpose
  WriteBlocks(e.bit_writer, e.settings.rvlc_mode, levels_, codec::INTER, 32 | 2, bits_);
  EXPECT_EQ(bits_.coeff_y, 5);
  EXPECT_EQ(bits_.coeff_c, 5);
  EXPECT_EQ(Written(), Padded("01110" "01110"));

  ClearBits(bits_);
  levels_.fill(0);
  levels_[64 * 5 + 0] = 128;
  WriteBlocks(e.bit_writer, e.settings.rvlc_mode, levels_, codec::INTRA, 0, bits_);  // intra blocks are all sent, each with its INTRADC
  EXPECT_EQ(bits_.coeff_y, 32);
  EXPECT_EQ(bits_.coeff_c, 16);
}

TEST_F(MacroblockSyntaxTest, HeaderFieldsAndTheirCounts) {
  const HeaderCase cases[] = {
      {"intra picture", codec::PICTURE_INTRA, codec::INTRA, 0, 32 | 4 | 2, 0, "010" "000011", 0, 3, 6, 0},
      {"intra picture, flat", codec::PICTURE_INTRA, codec::INTRA, 0, 0, 0, "1" "0011", 0, 1, 4, 0},
      {"inter, pattern 0", codec::PICTURE_INTER, codec::INTER, 0, 0, 0, "0" "1" "11", 1, 1, 2, 0},
      {"inter, all luminance", codec::PICTURE_INTER, codec::INTER, 0, 60 | 3, 0, "0" "000101" "0011", 1, 6, 4, 0},
      {"skipped costs one bit", codec::PICTURE_INTER, codec::INTER, 1, 63, 0, "1", 1, 0, 0, 0},
      {"inter_q -2", codec::PICTURE_INTER, codec::INTER_Q, 0, 0, -2, "0" "011" "11" "01", 1, 3, 2, 2},
      {"inter_q -1", codec::PICTURE_INTER, codec::INTER_Q, 0, 0, -1, "0" "011" "11" "00", 1, 3, 2, 2},
      {"inter_q +1", codec::PICTURE_INTER, codec::INTER_Q, 0, 0, 1, "0" "011" "11" "10", 1, 3, 2, 2},
      {"intra_q in a P picture +2", codec::PICTURE_INTER, codec::INTRA_Q, 0, 0, 2, "0" "000100" "0011" "11", 1, 6, 4, 2},
  };
  CheckHeaders(cases);
}

TEST_F(MacroblockSyntaxTest, ReversibleHeaderMergesCodAndMcbpc) {
  ChangeSettings([](CoderSettings& settings) { settings.rvlc_mode = true; });
  const HeaderCase cases[] = {
      {"intra picture, cbpc 1", codec::PICTURE_INTRA, codec::INTRA, 0, 1, 0, "010" "0011", 0, 3, 4, 0},
      {"intra_q in an intra picture, cbpc 2", codec::PICTURE_INTRA, codec::INTRA_Q, 0, 2, 1, "0010100" "0011" "10", 0, 7, 4, 2},
      {"skipped is U(0)", codec::PICTURE_INTER, codec::INTER, 1, 0, 0, "1", 0, 1, 0, 0},
      {"inter, pattern 0", codec::PICTURE_INTER, codec::INTER, 0, 0, 0, "010" "11", 0, 3, 2, 0},
  };
  CheckHeaders(cases);
}

TEST_F(MacroblockSyntaxTest, InvalidDquantIsFatal) {
  e.picture.coding_type = codec::PICTURE_INTER;
  for (int dquant : {0, 3, -3}) {
    for (int type : {codec::INTER_Q, codec::INTRA_Q}) {
      e.picture.dquant = dquant;
      try {
        WriteMacroblockHeader(e, type, 0, 0, bits_);
        ADD_FAILURE() << "no error for " << dquant;
      } catch (const RunEnd& end) {
        EXPECT_EQ(end.message, "Invalid DQUANT\n");
      }
    }
  }
  e.picture.dquant = 5;  // ignored by types without a quantizer change
  EXPECT_NO_THROW(WriteMacroblockHeader(e, codec::INTER, 0, 0, bits_));
}

// With data partitioning every element reaches the assembler with its class, after the
// header has put the assembler into its macroblock stage.
TEST_F(MacroblockSyntaxTest, ElementsReachTheAssemblerWithTheirClasses) {
  ChangeSettings([](CoderSettings& settings) { settings.dp_mode = true; });
  PacketAssembler& assembler = InstallPacketAssembler(e);
  PrepareMV(e.settings, e.picture.vectors);
  e.picture.coding_type = codec::PICTURE_INTER;
  e.picture.dquant = 1;
  std::vector<int> classes;
  std::vector<int> flags;
  int stage_at_first_element = -1;
  assembler.state.tap = [&](int, std::uint32_t, int flag, int element) {
    if (classes.empty()) stage_at_first_element = assembler.state.assembler_stage;
    classes.push_back(element);
    flags.push_back(flag);
  };
  assembler.state.assembler_stage = STAGE_RUNNING;
  levels_[0] = 100;
  levels_[1] = 1;
  WriteMacroblockHeader(e, codec::INTRA_Q, 0, 32, bits_);
  WriteBlocks(e.bit_writer, e.settings.rvlc_mode, levels_, codec::INTRA_Q, 32, bits_);
  WriteVectorDifference(e, bits_, 0, 0);
  assembler.state.tap = nullptr;
  e.bit_writer.SetPartitionSink(nullptr);

  EXPECT_EQ(stage_at_first_element, STAGE_MACROBLOCK);
  const std::vector<int> expected = {SE_COD, SE_MCBPC, SE_CBPY, SE_DQUANT, SE_INTRADC, SE_TCOEF, SE_TCOEF,
                                     SE_INTRADC, SE_INTRADC, SE_INTRADC, SE_INTRADC, SE_INTRADC, SE_MVD, SE_MVD};
  EXPECT_EQ(classes, expected);
  for (int flag : flags) EXPECT_EQ(flag, -1);
}

// Vector prediction over a QCIF field (11 columns): the candidates left, above and above
// right, with the flags of the scan.
class VectorPredictionTest : public MacroblockSyntaxTest {
 protected:
  void SetUp() override {
    MacroblockSyntaxTest::SetUp();
    PrepareMV(e.settings, e.picture.vectors);
  }
  // Sets the vector of macroblock (column, row) in half-pel units.
  void Set(int column, int row, int x, int y) {
    codec::MotionVector& v = e.picture.vectors.At(row + 1, column + 1);
    v.dx = x >> 1;
    v.half_dx = x & 1;
    v.dy = y >> 1;
    v.half_dy = y & 1;
  }
  std::pair<int, int> Predict(int column, int row) {
    int px = -1000;
    int py = -1000;
    PredictVector(e.picture.vectors, e.scan.neighbours, column + 1, row + 1, &px, &py);
    return {px, py};
  }
};

TEST_F(VectorPredictionTest, MedianOfTheThreeNeighbours) {
  Set(2, 2, 2, -7);   // left
  Set(3, 1, 10, 5);   // above
  Set(4, 1, -4, 3);   // above right
  EXPECT_EQ(Predict(3, 2), std::pair(2, 3));
}

TEST_F(VectorPredictionTest, FirstRowCollapsesToTheLeftCandidate) {
  Set(2, 0, 7, -3);
  EXPECT_EQ(Predict(3, 0), std::pair(7, -3));
  e.scan.neighbours.first_in_row = true;
  EXPECT_EQ(Predict(0, 0), std::pair(0, 0));
}

TEST_F(VectorPredictionTest, AfterAGobHeaderOnlyTheLeftCandidateCounts) {
  Set(3, 2, 12, 12);  // above
  Set(4, 2, 12, 12);  // above right
  Set(2, 3, -5, 1);   // left
  e.scan.neighbours.new_segment = true;
  EXPECT_EQ(Predict(3, 3), std::pair(-5, 1));
  e.scan.neighbours.first_in_row = true;  // the first macroblock of the GOB predicts from nothing
  EXPECT_EQ(Predict(0, 3), std::pair(0, 0));
}

TEST_F(VectorPredictionTest, LastColumnTakesZeroForAboveRight) {
  Set(9, 2, 6, 6);    // left
  Set(10, 1, 9, 9);   // above
  e.scan.neighbours.last_in_row = true;
  EXPECT_EQ(Predict(10, 2), std::pair(6, 6));  // median of 6, 9 and 0
  Set(5, 2, 6, 6);    // the flag also zeroes a real neighbour (slice ends)
  Set(6, 1, 9, 9);
  Set(7, 1, 20, 20);
  EXPECT_EQ(Predict(6, 2), std::pair(6, 6));
  e.scan.neighbours.last_in_row = false;
  EXPECT_EQ(Predict(6, 2), std::pair(9, 9));
  e.scan.neighbours.last_in_row = true;
  Set(9, 0, -3, 4);   // top row, last column: the left one
  EXPECT_EQ(Predict(10, 0), std::pair(-3, 4));
}

// Reversible codes send the vector itself, whatever its neighbours predict.
TEST_F(VectorPredictionTest, ReversibleModePredictsZero) {
  ChangeSettings([](CoderSettings& settings) { settings.rvlc_mode = true; });
  Set(2, 2, 2, 2);
  Set(3, 1, 2, 2);
  Set(4, 1, 2, 2);
  ASSERT_EQ(Predict(3, 2), std::pair(2, 2));
  Set(3, 2, 2, 2);
  WriteVectorDifference(e, bits_, 3, 2);
  const std::string sent = Written();
  e.bit_writer.ClearPending();
  stream_.Clear();
  WriteSignedUniversal(e.bit_writer, 2, -1, SE_MVD);
  WriteSignedUniversal(e.bit_writer, 2, -1, SE_MVD);
  EXPECT_EQ(sent, Written());
}

TEST_F(VectorPredictionTest, DifferencesFoldIntoTheMvdRange) {
  struct Case {
    int x, y;
    std::string bits;
  };
  // First macroblock of the picture: prediction 0.
  e.scan.neighbours.first_in_row = true;
  for (const Case& c : {Case{40, -40, "0000000100" "1" "0000000100" "0"},  // +40 as -24, -40 as +24
                        Case{31, -32, "000000000011" "0" "000000000010" "1"},
                        Case{1, -1, "01" "0" "01" "1"}, Case{0, 0, "1" "1"}}) {
    SCOPED_TRACE(c.x);
    e.bit_writer.ClearPending();
    stream_.Clear();
    ClearBits(bits_);
    Set(0, 0, c.x, c.y);
    WriteVectorDifference(e, bits_, 0, 0);
    EXPECT_EQ(bits_.vectors, static_cast<int>(c.bits.size()));
    EXPECT_EQ(Written(), Padded(c.bits));
  }
}

TEST_F(VectorPredictionTest, DifferenceAgainstThePredictionInReversibleForm) {
  ChangeSettings([](CoderSettings& settings) { settings.rvlc_mode = true; });
  Set(4, 3, 40, -1);  // S(-24) = U(47), S(-1) = U(0)
  WriteVectorDifference(e, bits_, 4, 3);
  EXPECT_EQ(bits_.vectors, 11 + 3);
  EXPECT_EQ(Written(), Padded("01101010110" "010"));
  ChangeSettings([](CoderSettings& settings) { settings.rvlc_mode = false; });
  e.bit_writer.ClearPending();
  stream_.Clear();
  ClearBits(bits_);
  Set(3, 3, 36, 0);  // left; above and above right are 0: prediction (0, 0)
  Set(4, 2, 38, 0);  // above: now the median is 36
  WriteVectorDifference(e, bits_, 4, 3);  // 40 - 36 = 4, -1 - 0 = -1
  EXPECT_EQ(Written(), Padded("000011" "0" "01" "1"));
}

}  // namespace
}  // namespace qorv::encoder
