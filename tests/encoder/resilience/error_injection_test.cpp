// Syntax-targeted damage: the generator, the leading-bit rule of InjectErrors, and where the
// packet assembler applies it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/packet_script.h"

using enum qorv::encoder::SyntaxElement;
using qorv::encoder::ErrorClass;

namespace qorv_test {
namespace {

class ErrorInjectionTest : public PacketTest {
 protected:
  ErrorInjectionTest() : PacketTest(qorv::codec::QCIF) {}
  void SetUp() override { ResetForPartitioning(0); }
  void TearDown() override { ResetForPlainWriting(); }
};

TEST_F(ErrorInjectionTest, GeneratorFollowsItsRecurrenceFromTheSeed) {
  SeedErrorRandom(e.error_injection, 1);
  const int kExpected[] = {41, 18467, 6334, 26500, 19169, 15724};
  for (int expected : kExpected) EXPECT_EQ(ErrorRandom(e.error_injection), expected);
  SeedErrorRandom(e.error_injection, 0xFFFFFFFFu);
  EXPECT_EQ(ErrorRandom(e.error_injection), static_cast<int>(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFF));
}

struct InjectCase {
  const char* name;
  int probability;
  std::uint32_t value;
  int n;
  std::uint32_t expected;
};

TEST_F(ErrorInjectionTest, HitsInvertTheLeadingBitsOfAtMostEightBitElements) {
  const InjectCase kCases[] = {
      {"every trial hits", 1005, 0b10110, 5, 0b01001},
      {"a byte", 1005, 0xA5, 8, 0x5A},
      {"one bit", 1005, 1, 1, 0},
      {"wider than the window", 1005, 0x1FFFF, 17, 0x1FFFF},
      {"no bits", 1005, 7, 0, 7},
      {"negative probability never hits", -1, 0xA5, 8, 0xA5},
  };
  for (const InjectCase& c : kCases) {
    SCOPED_TRACE(c.name);
    e.error_injection.error_probability = c.probability;
    SeedErrorRandom(e.error_injection, 99);
    EXPECT_EQ(InjectErrors(e.error_injection, 0, c.value, c.n), c.expected);
    // One draw per trial, hit or miss.
    SeedErrorRandom(e.error_injection, 99);
    for (int i = 0; i < c.n; ++i) ErrorRandom(e.error_injection);
    const std::uint32_t after_trials = e.error_injection.random_state;
    SeedErrorRandom(e.error_injection, 99);
    InjectErrors(e.error_injection, 0, c.value, c.n);
    EXPECT_EQ(e.error_injection.random_state, after_trials);
  }
}

TEST_F(ErrorInjectionTest, AMissLeavesTheTargetOnTheSameBit) {
  // P = 500 hits about half the trials; whatever the pattern, the damage is a run of
  // leading bits whose length is the number of hits.
  e.error_injection.error_probability = 500;
  SeedErrorRandom(e.error_injection, 12345);
  for (int element = 0; element < 200; ++element) {
    std::uint32_t state = e.error_injection.random_state;
    int hits = 0;
    for (int trial = 0; trial < 8; ++trial) hits += 1000 * ErrorRandom(e.error_injection) / 32600 <= 500;
    e.error_injection.random_state = state;
    const std::uint32_t damaged = InjectErrors(e.error_injection, 0, 0, 8);
    EXPECT_EQ(damaged, (0xFFu << (8 - hits)) & 0xFFu) << element;
  }
}

TEST_F(ErrorInjectionTest, NothingBeforeTheFirstDamagedGob) {
  e.error_injection.error_probability = 1005;
  e.error_injection.first_damaged_gob = 1;
  SeedErrorRandom(e.error_injection, 5);
  EXPECT_EQ(InjectErrors(e.error_injection, 0, 0xA5, 8), 0xA5u);
  EXPECT_EQ(e.error_injection.random_state, 5u);  // no draw either
}

TEST_F(ErrorInjectionTest, SingleErrorInvertsOneBitAndEndsTheInjection) {
  e.error_injection.error_probability = 1005;
  e.error_injection.single_error = true;
  e.error_injection.err_mvect = e.error_injection.err_dct = e.error_injection.err_pict_head = true;
  EXPECT_EQ(InjectErrors(e.error_injection, 0, 0xA5, 8), 0x25u);
  EXPECT_FALSE(ErrorClassOn(e.error_injection, ErrorClass::MVECT) || ErrorClassOn(e.error_injection, ErrorClass::DCT) ||
               ErrorClassOn(e.error_injection, ErrorClass::PICT_HEAD));
}

// A P picture of two packets whose vector segments are 8, 11 and 2 bits long.
PacketScript TwoPacketPicture() {
  PacketScript s;
  s.PictureHeader(42, 0x2B5, 0);
  s.Macroblock().Add(1, 0, SE_COD).Add(3, 0b011, SE_MCBPC).Add(4, 0b1001, SE_CBPY).Add(5, 0b00110, SE_MVD)
      .Add(3, 0b111, SE_MVD).Add(10, 0x2F1, SE_TCOEF);
  s.Macroblock().Add(1, 0, SE_COD).Add(3, 0b100, SE_MCBPC).Add(4, 0b0110, SE_CBPY).Add(11, 0x5A5, SE_MVD)
      .Add(12, 0xF0F, SE_TCOEF);
  s.GobHeader(1, 10);
  s.Macroblock().Add(1, 0, SE_COD).Add(3, 0b011, SE_MCBPC).Add(4, 0b1100, SE_CBPY).Add(2, 0b10, SE_MVD)
      .Add(6, 0b101101, SE_TCOEF);
  return s.EndPicture();
}

// Submode 0 writes the elements in script order: the clean bits with the first
// min(length, 8) bits of every segment of `element` inverted.
std::string WithLeadingBitsInverted(const PacketScript& s, int element, int first_packet = 0) {
  struct Segment {
    std::size_t start;
    std::size_t length;
  };
  std::string bits;
  std::vector<Segment> segments;
  int packet = 0;
  int previous = 0;
  for (const ScriptStep& step : s.steps) {
    if (step.element == MACROBLOCK_START) continue;
    if (step.element == SE_START_CODE) ++packet;
    if (step.element == element && packet >= first_packet) {
      if (previous != element) segments.push_back({bits.size(), 0});
      segments.back().length += step.count;
    }
    previous = step.element;
    bits += Bits(step.value, step.count);
  }
  for (const Segment& segment : segments) {
    for (std::size_t i = 0; i < segment.length && i < 8; ++i) {
      char& bit = bits[segment.start + i];
      bit = bit == '0' ? '1' : '0';
    }
  }
  while (bits.size() % 8 != 0) bits += '0';
  return bits;
}

TEST_F(ErrorInjectionTest, StoredSegmentsOfAClassLoseTheirLeadingBits) {
  e.error_injection.error_probability = 1005;
  e.error_injection.err_mvect = true;
  EXPECT_EQ(BitString(TwoPacketPicture().Assemble(e)), WithLeadingBitsInverted(TwoPacketPicture(), SE_MVD));
}

TEST_F(ErrorInjectionTest, FirstDamagedGobCountsFlushes) {
  // The first packet is written by the run's first flush (count 0), the second by the next.
  struct Case {
    int first_damaged_gob;
    int first_damaged_packet;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{9, 2}}) {
    SCOPED_TRACE(c.first_damaged_gob);
    ResetForPartitioning(0);
    e.error_injection.error_probability = 1005;
    e.error_injection.err_dct = true;
    e.error_injection.first_damaged_gob = c.first_damaged_gob;
    EXPECT_EQ(BitString(TwoPacketPicture().Assemble(e)),
              WithLeadingBitsInverted(TwoPacketPicture(), SE_TCOEF, c.first_damaged_packet));
  }
}

// The written-value point: fields of at most 8 bits can change, the 17-bit PSC prefix and
// wider fields cannot; stored segments of classes that are off stay clean.
TEST_F(ErrorInjectionTest, PictureHeaderDamageSparesTheStartCode) {
  e.error_injection.error_probability = 1005;
  e.error_injection.err_pict_head = true;
  PacketScript s;
  s.PictureHeader(0, 0, 1).Add(5, 0, SE_NONE, 1).Add(8, 0x12, SE_NONE, 1).Add(12, 0xABC, SE_NONE, 1);
  s.Macroblock().Add(4, 0b0011, SE_MCBPC).Add(8, 0x81, SE_INTRADC).EndPicture();
  std::string expected = Bits(1, 17) + "11111" + Bits(0xED, 8) + Bits(0xABC, 12) + "0011" + Bits(0x81, 8);
  while (expected.size() % 8 != 0) expected += '0';
  EXPECT_EQ(BitString(s.Assemble(e)), expected);
}

// The PSC prefix takes the single error without changing (17 bits, outside the window); the
// header's later fields, still passed with the flag set, stay clean.
TEST_F(ErrorInjectionTest, SingleErrorOnTheStartCodeEndsTheDamageUnseen) {
  e.error_injection.error_probability = 1005;
  e.error_injection.single_error = true;
  e.error_injection.err_pict_head = e.error_injection.err_dct = true;
  PacketScript s;
  s.PictureHeader(0, 0, 1).Add(5, 0, SE_NONE, 1).Add(8, 0x12, SE_NONE, 1);
  s.Macroblock().Add(4, 0b0011, SE_MCBPC).Add(8, 0x81, SE_INTRADC).EndPicture();
  std::string expected = Bits(1, 17) + Bits(0, 5) + Bits(0x12, 8) + "0011" + Bits(0x81, 8);
  while (expected.size() % 8 != 0) expected += '0';
  EXPECT_EQ(BitString(s.Assemble(e)), expected);
}

TEST_F(ErrorInjectionTest, ClassesThatAreOffDrawNothing) {
  e.error_injection.error_probability = 1005;
  SeedErrorRandom(e.error_injection, 77);
  const std::string damaged = BitString(TwoPacketPicture().Assemble(e));
  EXPECT_EQ(e.error_injection.random_state, 77u);
  ResetForPartitioning(0);
  EXPECT_EQ(damaged, BitString(TwoPacketPicture().Assemble(e)));
}

}  // namespace
}  // namespace qorv_test
