#include "encoder/syntax/symbol_writers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "encoder/common/report_error.h"
#include "codec/code_tables.h"
#include "codec/types.h"
#include "support/bit_capture.h"

namespace {

using qorv_test::WriterCapture;

// The bits one writer call produces, and the count it returns.
struct Written {
  std::string bits;
  int count;
};
Written Write(const std::function<int(qorv::encoder::BitWriter&)>& writer) {
  WriterCapture capture;
  const int count = writer(capture.writer);
  return {capture.Bits(), count};
}

void ExpectWrites(const std::function<int(qorv::encoder::BitWriter&)>& writer, const std::string& bits) {
  const Written w = Write(writer);
  EXPECT_EQ(w.bits, bits);
  EXPECT_EQ(w.count, static_cast<int>(bits.size()));
}

TEST(SymbolWriters, Mvd) {
  struct Case {
    int d;
    const char* bits;
  };
  const Case cases[] = {
      {0, "1"}, {1, "010"}, {63, "011"}, {2, "0010"}, {62, "0011"}, {31, "0000000000110"}, {33, "0000000000111"},
      {32, "0000000000101"},  // -16 pels, the one code of magnitude 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMvd(out, c.d); }, c.bits);
  }
}

TEST(SymbolWriters, CbpyComplementsInterMacroblocks) {
  const int all_luma = 0b111100;
  ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteCbpy(out, all_luma, qorv::codec::INTRA); }, "11");
  ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteCbpy(out, all_luma, qorv::codec::INTRA_Q); }, "11");
  ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteCbpy(out, all_luma | 3, qorv::codec::INTER); }, "0011");
  ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteCbpy(out, all_luma, qorv::codec::INTER_Q); }, "0011");
  ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteCbpy(out, 0b000100, qorv::codec::INTRA); }, "00101");  // CBPY 0001
  ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteCbpy(out, 0b000100, qorv::codec::INTER4V); }, "0110");  // sends 1110
}

TEST(SymbolWriters, McbpcByTypeAndChromaBits) {
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMcbpcIntra(out, 0b000000, qorv::codec::INTRA); }, "1");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMcbpcIntra(out, 0b111101, qorv::codec::INTRA); }, "001");  // Cr only
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMcbpcIntra(out, 0b000010, qorv::codec::INTRA); }, "010");  // Cb only
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMcbpcIntra(out, 0b000011, qorv::codec::INTRA); }, "011");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMcbpcInter(out, 0, qorv::codec::INTER); }, "1");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMcbpcInter(out, 3, qorv::codec::INTER_Q); }, "000000101");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMcbpcInter(out, 1, qorv::codec::INTRA); }, "00000100");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteMcbpcInter(out, 2, qorv::codec::INTRA_Q); }, "000000011");
}

TEST(SymbolWriters, TcoefWritesTheCodeWithoutSign) {
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoef(out, 0, 1, 0); }, "10");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoef(out, 0, 12, 0); }, "00000100000");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoef(out, 40, 1, 1); }, "000001011111");
}

TEST(SymbolWriters, TcoefWithoutCodeWritesNothing) {
  struct Case {
    int run, level, last;
  };
  const Case cases[] = {{0, 13, 0}, {41, 1, 1}, {1, 7, 0}, {27, 1, 0}, {2, 2, 1}, {0, 0, 0}, {-1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.last << "," << c.run << "," << c.level);
    ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoef(out, c.run, c.level, c.last); }, "");
    ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefRvlc(out, c.run, c.level, c.last, false); }, "");
  }
}

TEST(SymbolWriters, TcoefEscapes) {
  // ESCAPE, LAST, RUN, LEVEL (-5 as 11111011).
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefEscape(out, 0, 13, false, 0); }, "0000011" "0" "000000" "00001101");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefEscape(out, 41, 5, true, 1); }, "0000011" "1" "101001" "11111011");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefEscape(out, 63, 127, true, 0); }, "0000011" "0" "111111" "10000001");
  // 1, LAST, RUN, LEVEL, 1.
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefRvlcEscape(out, 41, 5, true, 1); }, "1" "1" "101001" "11111011" "1");
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefRvlcEscape(out, 3, 127, false, 0); }, "1" "0" "000011" "01111111" "1");
}

TEST(SymbolWriters, UniversalCodes) {
  const std::pair<int, const char*> unsigned_cases[] = {
      {0, "1"},     {1, "010"},     {2, "00100"},   {3, "00110"},     {4, "01100"},
      {5, "01110"}, {6, "0010100"}, {7, "0010110"}, {11, "0110110"},
  };
  for (const auto& [n, bits] : unsigned_cases) {
    SCOPED_TRACE(n);
    ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteUniversal(out, n, -1, 25); }, bits);
  }
  const std::pair<int, const char*> signed_cases[] = {
      {0, "1"}, {1, "00100"}, {-1, "010"}, {2, "01100"}, {-2, "00110"}, {3, "0010100"},
  };
  for (const auto& [v, bits] : signed_cases) {
    SCOPED_TRACE(v);
    ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteSignedUniversal(out, v, -1, 14); }, bits);
  }
}

// U(n) read back by its rule: its length is 2K + 1, and the r bits with the leading 1 give n + 2.
TEST(SymbolWriters, UniversalCodeDecodesBackOverAWideRange) {
  for (int n : {8, 13, 100, 204, 1000, 65535, 1 << 20, 0x7FFFFFFF}) {
    SCOPED_TRACE(n);
    const Written w = Write([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteUniversal(out, n, -1, 25); });
    ASSERT_EQ(static_cast<int>(w.bits.size()), w.count);
    ASSERT_EQ(w.bits[0], '0');
    std::uint64_t value = 1;
    std::size_t i = 1;
    for (;; i += 2) {
      value = (value << 1) | (w.bits[i] - '0');
      if (w.bits[i + 1] == '0') break;
    }
    EXPECT_EQ(i + 2, w.bits.size());
    EXPECT_EQ(value, static_cast<std::uint64_t>(n) + 2);
  }
}

TEST(SymbolWriters, ReversibleTcoefCarriesTheSignInTheCode) {
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefRvlc(out, 0, 1, 0, false); }, "00100");  // S(1)
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefRvlc(out, 0, 1, 0, true); }, "010");     // S(-1)
  ExpectWrites([](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteTcoefRvlc(out, 0, 2, 0, false); }, "0010100");  // S(3)
}

TEST(JointModeCode, TableWithTheIntraQOfPPictures) {
  const int p_codes[5][4] = {{1, 4, 5, 6}, {2, 8, 9, 12}, {3, 10, 11, 13}, {7, 14, 15, 16}, {17, 18, 19, 20}};
  for (int type = 0; type <= 4; ++type) {
    for (int cbpc = 0; cbpc < 4; ++cbpc) {
      EXPECT_EQ(qorv::codec::JointModeCode(qorv::codec::PICTURE_INTER, type, cbpc, 0), p_codes[type][cbpc]) << type << "," << cbpc;
      EXPECT_EQ(qorv::codec::JointModeCode(qorv::codec::PICTURE_INTER, type, cbpc, 1), 0);
    }
  }
  for (int cbpc = 0; cbpc < 4; ++cbpc) {
    EXPECT_EQ(qorv::codec::JointModeCode(qorv::codec::PICTURE_INTRA, qorv::codec::INTRA, cbpc, 0), cbpc);
    EXPECT_EQ(qorv::codec::JointModeCode(qorv::codec::PICTURE_INTRA, qorv::codec::INTRA_Q, cbpc, 0), 4 + cbpc);
    EXPECT_EQ(qorv::codec::JointModeCode(qorv::codec::PICTURE_INTRA, qorv::codec::INTER, cbpc, 0), -1);  // no code in I pictures
  }
}

// A skipped macroblock: COD 1 in the normal syntax, U(0) of the joint code with reversible codes.
TEST(SymbolWriters, SkippedMacroblockCostsOneBitInBothForms) {
  {
    WriterCapture capture;
    capture.writer.Put(1, 1, -1, 25);
    EXPECT_EQ(capture.Bits(), "1");
  }
  const int code = qorv::codec::JointModeCode(qorv::codec::PICTURE_INTER, qorv::codec::INTER, 3, 1);
  ExpectWrites([&](qorv::encoder::BitWriter& out) { return qorv::encoder::WriteUniversal(out, code, -1, 25); }, "1");
}

TEST(SymbolWriters, SymbolsOutsideTheTablesAreFatal) {
  WriterCapture capture;
  qorv::encoder::BitWriter& out = capture.writer;
  EXPECT_THROW(qorv::encoder::WriteMvd(out, 64), qorv::encoder::RunEnd);
  EXPECT_THROW(qorv::encoder::WriteMvd(out, -1), qorv::encoder::RunEnd);
  EXPECT_THROW(qorv::encoder::WriteMcbpcIntra(out, 0, qorv::codec::INTER), qorv::encoder::RunEnd);
  EXPECT_THROW(qorv::encoder::WriteMcbpcInter(out, 0, 5), qorv::encoder::RunEnd);
  EXPECT_THROW(qorv::encoder::WriteUniversal(out, -1, -1, 25), qorv::encoder::RunEnd);
  EXPECT_EQ(capture.Bits(), "");
}

}  // namespace
