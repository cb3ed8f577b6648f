// The byte-wise start code scan against the plain bit-by-bit one: codes at every bit
// position, zero runs longer than sixteen bits, runs that stop one bit short, and the
// bounds of the search.
#include <gtest/gtest.h>

#include <random>

#include "lossgen/start_code.h"
#include "lossgen_support.h"

namespace {

using volmar::FindStartCode;
using volmar_test::Bits;
using volmar_test::Bytes;
using volmar_test::StartCodesBitByBit;

// Every code of the data by repeated searches.
std::vector<uint64_t> AllCodes(const std::string& bytes) {
  std::vector<uint64_t> codes;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const int64_t last = static_cast<int64_t>(bytes.size()) * 8;
  for (int64_t from = 0;;) {
    const int64_t code = FindStartCode(data, bytes.size(), from, last);
    if (code < 0) return codes;
    codes.push_back(static_cast<uint64_t>(code));
    from = code + 1;
  }
}

TEST(StartCodeScan, FindsTheCodesOfTheBitByBitScanAtEveryOffset) {
  std::mt19937 random(7);
  for (int offset = 0; offset < 24; ++offset) {
    // Random bits with ones often enough that sixteen zeros only come from the planted codes,
    // and zero runs of 15, 16 and 23 bits before a one.
    std::string bits;
    for (int i = 0; i < 300; ++i) bits.push_back(random() % 3 == 0 ? '0' : '1');
    bits += std::string(offset, '1') + std::string(16, '0') + "1" + "0110" +
            std::string(15, '0') + "1" + "1" + std::string(23, '0') + "1" + "01";
    const std::string bytes = Bytes(bits);
    EXPECT_EQ(AllCodes(bytes), StartCodesBitByBit(Bits(bytes))) << "offset " << offset;
  }
}

TEST(StartCodeScan, RandomStreamsWithManyZeros) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(200, '\0');
    for (char& byte : bytes) {
      const unsigned draw = random();
      byte = static_cast<char>(draw % 4 == 0 ? 0 : (draw >> 8) & (draw >> 16));
    }
    ASSERT_EQ(AllCodes(bytes), StartCodesBitByBit(Bits(bytes))) << "round " << round;
  }
}

TEST(StartCodeScan, SearchBounds) {
  // Codes at bits 5 and 40; a trailing zero run with no one bit is no code.
  const std::string bits = "11111" + std::string(16, '0') + "1" + std::string(18, '1') +
                           std::string(16, '0') + "1" + "111" + std::string(20, '0');
  const std::string bytes = Bytes(bits);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  struct Case {
    int64_t from, last, expected;
  };
  const Case cases[] = {{0, 100, 5}, {5, 5, 5}, {0, 4, -1}, {6, 39, -1}, {6, 40, 40},
                        {41, 1000, -1}, {40, 10, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindStartCode(data, size, c.from, c.last), c.expected) << c.from << ".." << c.last;
  }
  // The one bit of the code at 40 lies outside a window that ends before it.
  EXPECT_EQ(FindStartCode(data, 7, 6, 100), -1);
}

}  // namespace
