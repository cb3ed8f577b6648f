/*
 * Checks the writers that turn single symbols into variable-length codes: motion vector
 * differences, coded block patterns, macroblock types, coefficients and the reversible universal
 * codes. ExpectWrites runs one writer on an empty capture and compares both the bits and the
 * returned count with the expected text. The universal codes are also decoded back by a small
 * reader in the test, and the table of joint mode codes supplies the numbers that they carry.
 * Symbols without a code either write nothing and return 0 or end in a thrown RunEnd, depending on
 * the writer.
 */
#include "encoder/syntax/symbol_writers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "encoder/common/report_error.h"
#include "codec/code_tables.h"
#include "codec/types.h"
#include "support/bit_capture.h"

namespace {

using enum qorv::codec::MacroblockType;
using qorv::codec::PICTURE_INTER;
using qorv::codec::PICTURE_INTRA;
using qorv::encoder::BitWriter;
using qorv::encoder::RunEnd;
using qorv_test::WriterCapture;

// The bits one writer call produces, and the count it returns.
struct Written {
  std::string bits;
  int count;
};
Written Write(const std::function<int(BitWriter&)>& writer) {
  WriterCapture capture;
  const int count = writer(capture.writer);
  return {capture.Bits(), count};
}

void ExpectWrites(const std::function<int(BitWriter&)>& writer, const std::string& bits) {
  const Written w = Write(writer);
  EXPECT_EQ(w.bits, bits);
  // The expected length comes from the text itself, so an empty string also demands a count of 0.
  EXPECT_EQ(w.count, static_cast<int>(bits.size()));
}

TEST(SymbolWriters, Mvd) {
  struct Case {
    int d;
    const char* bits;
  };
  // Differences are taken modulo 64 in half pels, so 63 stands for -1 and 33 for -31. The two
  // signs of a magnitude share a code up to its last bit, 0 for positive and 1 for negative: 1
  // gives 010 and 63 gives 011.
  const Case cases[] = {
      {0, "1"}, {1, "010"}, {63, "011"}, {2, "0010"}, {62, "0011"}, {31, "0000000000110"}, {33, "0000000000111"},
      {32, "0000000000101"},  // -16 pels, the one code of magnitude 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteMvd(out, c.d); }, c.bits);
  }
}

TEST(SymbolWriters, CbpyComplementsInterMacroblocks) {
  // The four luminance bits lie above the two chrominance bits, so the writer has to shift the
  // pattern down by two.
  const int all_luma = 0b111100;
  ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteCbpy(out, all_luma, INTRA); }, "11");
  ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteCbpy(out, all_luma, INTRA_Q); }, "11");
  // For inter types the pattern is inverted: 1111 is sent as 0000, whose code is 0011. The two
  // chrominance bits set here must not change the result.
  ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteCbpy(out, all_luma | 3, INTER); }, "0011");
  ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteCbpy(out, all_luma, INTER_Q); }, "0011");
  ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteCbpy(out, 0b000100, INTRA); }, "00101");  // CBPY 0001
  ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteCbpy(out, 0b000100, INTER4V); }, "0110");  // sends 1110
}

TEST(SymbolWriters, McbpcByTypeAndChromaBits) {
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteMcbpcIntra(out, 0b000000, INTRA); }, "1");
  // Only the low two bits count, bit 0 for Cr and bit 1 for Cb. The luminance bits set here have
  // to be ignored.
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteMcbpcIntra(out, 0b111101, INTRA); }, "001");  // Cr only
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteMcbpcIntra(out, 0b000010, INTRA); }, "010");  // Cb only
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteMcbpcIntra(out, 0b000011, INTRA); }, "011");
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteMcbpcInter(out, 0, INTER); }, "1");
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteMcbpcInter(out, 3, INTER_Q); }, "000000101");
  // The same intra type and chrominance pattern costs 3 bits from the intra table above but 8 from
  // the inter table.
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteMcbpcInter(out, 1, INTRA); }, "00000100");
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteMcbpcInter(out, 2, INTRA_Q); }, "000000011");
}

TEST(SymbolWriters, TcoefWritesTheCodeWithoutSign) {
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoef(out, 0, 1, 0); }, "10");
  // Level 12 is the highest with a code for run 0 when more coefficients follow; the next test
  // shows that 13 has none.
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoef(out, 0, 12, 0); }, "00000100000");
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoef(out, 40, 1, 1); }, "000001011111");
}

TEST(SymbolWriters, TcoefWithoutCodeWritesNothing) {
  struct Case {
    int run, level, last;
  };
  // Several cases lie just past the end of a table row, such as run 41 after the coded run 40.
  // Level 0 and a negative run must be turned down as well, without a read outside the table.
  const Case cases[] = {{0, 13, 0}, {41, 1, 1}, {1, 7, 0}, {27, 1, 0}, {2, 2, 1}, {0, 0, 0}, {-1, 1, 0}};
  for (const Case& c : cases) {
    // Printed as last, run, level, which is not the order of the fields.
    SCOPED_TRACE(testing::Message() << c.last << "," << c.run << "," << c.level);
    ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteTcoef(out, c.run, c.level, c.last); }, "");
    ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteTcoefRvlc(out, c.run, c.level, c.last, false); }, "");
  }
}

TEST(SymbolWriters, TcoefEscapes) {
  // ESCAPE, LAST, RUN, LEVEL (-5 as 11111011).
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoefEscape(out, 0, 13, false, 0); }, "0000011" "0" "000000" "00001101");
  // Magnitude and sign are passed apart and joined as an 8-bit two's complement number: 256 - 5 =
  // 251, or 11111011. Run 41 is 101001 in six bits.
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoefEscape(out, 41, 5, true, 1); }, "0000011" "1" "101001" "11111011");
  // The largest run and magnitude: 63 fills its six bits, and -127 becomes 256 - 127 = 129.
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoefEscape(out, 63, 127, true, 0); }, "0000011" "0" "111111" "10000001");
  // 1, LAST, RUN, LEVEL, 1.
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoefRvlcEscape(out, 41, 5, true, 1); }, "1" "1" "101001" "11111011" "1");
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoefRvlcEscape(out, 3, 127, false, 0); }, "1" "0" "000011" "01111111" "1");
}

TEST(SymbolWriters, UniversalCodes) {
  // U(0) is a lone 1. For other n, write n + 2 in binary, drop its leading 1, and put a 0 in
  // front, a 1 between the remaining bits and a 0 at the end. For n = 4, 6 is 110, the remaining
  // bits are 1 and 0, and the code is 01100.
  const std::pair<int, const char*> unsigned_cases[] = {
      {0, "1"},     {1, "010"},     {2, "00100"},   {3, "00110"},     {4, "01100"},
      {5, "01110"}, {6, "0010100"}, {7, "0010110"}, {11, "0110110"},
  };
  for (const auto& [n, bits] : unsigned_cases) {
    SCOPED_TRACE(n);
    ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteUniversal(out, n, -1, 25); }, bits);
  }
  // Signed values are folded onto the unsigned codes: a positive v uses U(2v) and a negative one
  // U(2|v| - 1). So 2 gives U(4) and -2 gives U(3).
  const std::pair<int, const char*> signed_cases[] = {
      {0, "1"}, {1, "00100"}, {-1, "010"}, {2, "01100"}, {-2, "00110"}, {3, "0010100"},
  };
  for (const auto& [v, bits] : signed_cases) {
    SCOPED_TRACE(v);
    ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteSignedUniversal(out, v, -1, 14); }, bits);
  }
}

// U(n) read back by its rule: its length is 2K + 1, and the r bits with the leading 1 give n + 2.
TEST(SymbolWriters, UniversalCodeDecodesBackOverAWideRange) {
  for (int n : {8, 13, 100, 204, 1000, 65535, 1 << 20, 0x7FFFFFFF}) {
    SCOPED_TRACE(n);
    const Written w = Write([&](BitWriter& out) { return qorv::encoder::WriteUniversal(out, n, -1, 25); });
    ASSERT_EQ(static_cast<int>(w.bits.size()), w.count);
    ASSERT_EQ(w.bits[0], '0');
    // Wide enough for the largest n, where n + 2 no longer fits a signed 32-bit integer.
    std::uint64_t value = 1;
    std::size_t i = 1;
    for (;; i += 2) {
      // Data bits sit at the odd places; the bit after each one tells whether another follows (1)
      // or the code ends (0).
      value = (value << 1) | (w.bits[i] - '0');
      if (w.bits[i + 1] == '0') break;
    }
    EXPECT_EQ(i + 2, w.bits.size());
    EXPECT_EQ(value, static_cast<std::uint64_t>(n) + 2);
  }
}

TEST(SymbolWriters, ReversibleTcoefCarriesTheSignInTheCode) {
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoefRvlc(out, 0, 1, 0, false); }, "00100");  // S(1)
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoefRvlc(out, 0, 1, 0, true); }, "010");     // S(-1)
  // Run 0 with level 2 has index 3, and S(3) is U(6). The sign picks between S(3) and S(-3), so no
  // separate sign bit follows.
  ExpectWrites([](BitWriter& out) { return qorv::encoder::WriteTcoefRvlc(out, 0, 2, 0, false); }, "0010100");  // S(3)
}

TEST(JointModeCode, TableWithTheIntraQOfPPictures) {
  // Rows are macroblock types, columns the chrominance bits. The numbers 1 to 20 each occur once,
  // which leaves 0 free for a skipped macroblock whatever its type and pattern.
  const int p_codes[5][4] = {{1, 4, 5, 6}, {2, 8, 9, 12}, {3, 10, 11, 13}, {7, 14, 15, 16}, {17, 18, 19, 20}};
  for (int type = 0; type <= 4; ++type) {
    for (int cbpc = 0; cbpc < 4; ++cbpc) {
      EXPECT_EQ(qorv::codec::JointModeCode(PICTURE_INTER, type, cbpc, 0), p_codes[type][cbpc]) << type << "," << cbpc;
      EXPECT_EQ(qorv::codec::JointModeCode(PICTURE_INTER, type, cbpc, 1), 0);
    }
  }
  for (int cbpc = 0; cbpc < 4; ++cbpc) {
    EXPECT_EQ(qorv::codec::JointModeCode(PICTURE_INTRA, INTRA, cbpc, 0), cbpc);
    EXPECT_EQ(qorv::codec::JointModeCode(PICTURE_INTRA, INTRA_Q, cbpc, 0), 4 + cbpc);
    // WriteUniversal refuses a negative number, so this -1 ends in an error and not in a wrong
    // code.
    EXPECT_EQ(qorv::codec::JointModeCode(PICTURE_INTRA, INTER, cbpc, 0), -1);  // no code in I pictures
  }
}

// A skipped macroblock: COD 1 in the normal syntax, U(0) of the joint code with reversible codes.
TEST(SymbolWriters, SkippedMacroblockCostsOneBitInBothForms) {
  {
    WriterCapture capture;
    capture.writer.Put(1, 1, -1, 25);
    EXPECT_EQ(capture.Bits(), "1");
  }
  const int code = qorv::codec::JointModeCode(PICTURE_INTER, INTER, 3, 1);
  ExpectWrites([&](BitWriter& out) { return qorv::encoder::WriteUniversal(out, code, -1, 25); }, "1");
}

TEST(SymbolWriters, SymbolsOutsideTheTablesAreFatal) {
  WriterCapture capture;
  BitWriter& out = capture.writer;
  EXPECT_THROW(qorv::encoder::WriteMvd(out, 64), RunEnd);
  EXPECT_THROW(qorv::encoder::WriteMvd(out, -1), RunEnd);
  EXPECT_THROW(qorv::encoder::WriteMcbpcIntra(out, 0, INTER), RunEnd);
  EXPECT_THROW(qorv::encoder::WriteMcbpcInter(out, 0, 5), RunEnd);
  EXPECT_THROW(qorv::encoder::WriteUniversal(out, -1, -1, 25), RunEnd);
  // The shared capture is still empty, so each writer checked its symbol before it put out a bit.
  EXPECT_EQ(capture.Bits(), "");
}

}  // namespace
