// The packet assembler on synthetic element sequences: the order of submode 0, the layout
// of partitioned packets, where elements are kept, flushes and progress marks.
#include <gtest/gtest.h>

#include <string>

#include "codec/packet_markers.h"
#include "support/packet_script.h"

using enum qorv::encoder::SyntaxElement;

namespace qorv_test {
namespace {

// Header pieces of the pictures below (42 header bits after the PSC prefix: 59 in all, so
// three bits wait for the first packet).
const std::string kPictureStart = Bits(1, 17) + Bits(0x2B5, 10) + Bits(0x2B5, 10) + Bits(0x2B5, 10) +
                                  Bits(0x2B5, 10) + Bits(0x2B5, 2);

// GOB 0 of a P picture: A inter with two coded blocks, B and C skipped, D intra with a
// quantizer change and two blocks with coefficients (its last block DC only), F inter.
void AddGobZero(PacketScript& s) {
  s.Macroblock().Add(1, 0, SE_COD).Add(3, 0b011, SE_MCBPC).Add(4, 0b1001, SE_CBPY)
      .Add(5, 0b00110, SE_MVD).Add(3, 0b111, SE_MVD).Add(6, 0b101010, SE_TCOEF).Add(4, 0b1100, SE_TCOEF);
  s.Macroblock().Add(1, 1, SE_COD);
  s.Macroblock().Add(1, 1, SE_COD);
  s.Macroblock().Add(1, 0, SE_COD).Add(4, 0b0001, SE_MCBPC).Add(2, 0b11, SE_CBPY).Add(2, 0b10, SE_DQUANT);
  for (int block = 0; block < 6; ++block) {
    s.Add(8, 0x80 + block, SE_INTRADC);
    if (block == 0 || block == 3) s.Add(5, 0b10011, SE_TCOEF);
  }
  s.Macroblock().Add(1, 0, SE_COD).Add(3, 0b100, SE_MCBPC).Add(4, 0b0110, SE_CBPY).Add(2, 0b01, SE_MVD)
      .Add(7, 0b1110001, SE_TCOEF);
}

// GOB 1: header with GN 1 and quantizer 10, then one intra macroblock with DC only.
void AddGobOne(PacketScript& s) {
  s.GobHeader(1, 10);
  s.Macroblock().Add(1, 0, SE_COD).Add(4, 0b0011, SE_MCBPC).Add(6, 0b110101, SE_CBPY);
  for (int block = 0; block < 6; ++block) s.Add(8, 0x40 + block, SE_INTRADC);
}

PacketScript TwoGobPicture() {
  PacketScript s;
  s.PictureHeader(42);
  AddGobZero(s);
  AddGobOne(s);
  s.EndPicture();
  return s;
}

std::string Padded(std::string bits) {
  while (bits.size() % 8 != 0) bits += '0';
  return bits;
}

const std::string kFirst = Bits(qorv::codec::FIRST_MARKER, 13);
const std::string kSecond = Bits(qorv::codec::SECOND_MARKER, 13);

std::string ExpectedPartitioned() {
  std::string gob0 = Bits(0, 1) + Bits(0b011, 3) + "1" + "1" + Bits(0, 1) + Bits(0b0001, 4) + "0" + Bits(0b100, 3) +
                     kFirst + Bits(0b00110, 5) + Bits(0b111, 3) + Bits(0b01, 2) + kSecond + Bits(0b1001, 4) +
                     Bits(0b11, 2) + Bits(0b10, 2) + Bits(0b0110, 4) + Bits(0b101010, 6) + Bits(0b1100, 4);
  for (int block = 0; block < 6; ++block) {
    gob0 += Bits(0x80 + block, 8);
    if (block == 0 || block == 3) gob0 += Bits(0b10011, 5);
  }
  gob0 += Bits(0b1110001, 7);
  std::string gob1 = Bits(1, 17) + Bits(1, 5) + Bits(0, 2) + Bits(10, 5) + Bits(0, 1) + Bits(0, 1) +
                     Bits(0b0011, 4) + kFirst + kSecond + Bits(0b110101, 6);
  for (int block = 0; block < 6; ++block) gob1 += Bits(0x40 + block, 8);
  return Padded(kPictureStart + gob0 + gob1);
}

class PacketAssemblerTest : public PacketTest {
 protected:
  PacketAssemblerTest() : PacketTest(qorv::codec::QCIF) {}
  void SetUp() override { ResetForPartitioning(0); }
  void TearDown() override { ResetForPlainWriting(); }
};

TEST_F(PacketAssemblerTest, SubmodeZeroWritesTheElementsInTheOrderWritten) {
  PacketScript s = TwoGobPicture();
  // A second picture: its header ends on a byte boundary, its first packet is a first slice.
  s.PictureHeader(47).Add(1, 1, SE_SEPB1).Add(7, 3, SE_MBA).Add(1, 1, SE_SEPB3);
  AddGobZero(s);
  s.Add(17, 1, SE_START_CODE).Add(1, 1, SE_SEPB1).Add(7, 40, SE_MBA).Add(5, 12, SE_SQUANT).Add(1, 1, SE_SEPB3)
      .Add(2, 0, SE_GFID).Add(1, 1, SE_HEC_FLAG).Add(8, 77, SE_HEC_TR).Add(1, 1, SE_HEC_PTYPE).Add(5, 12, SE_HEC_QUANT);
  AddGobZero(s);
  s.EndPicture();

  const std::vector<std::uint8_t> assembled = s.Assemble(e);
  ResetForPlainWriting();
  EXPECT_EQ(BitString(assembled), BitString(s.WritePlain(e)));
}

TEST_F(PacketAssemblerTest, PartitionedSubmodesRegroupEveryPacket) {
  for (int submode : {3, 4, 5, 7}) {
    SCOPED_TRACE(submode);
    ResetForPartitioning(submode);
    EXPECT_EQ(BitString(TwoGobPicture().Assemble(e)), ExpectedPartitioned());
  }
}

TEST_F(PacketAssemblerTest, FirstSlicePacketBeginsWithItsHeaderFields) {
  ResetForPartitioning(4);
  PacketScript s;
  s.PictureHeader(42).Add(1, 1, SE_SEPB1).Add(7, 0, SE_MBA).Add(4, 10, SE_SWI).Add(1, 1, SE_SEPB3);
  s.Macroblock().Add(4, 0b0011, SE_MCBPC).Add(2, 0b11, SE_CBPY).Add(8, 0x81, SE_INTRADC);
  s.Add(17, 1, SE_START_CODE).Add(1, 1, SE_SEPB1).Add(7, 11, SE_MBA).Add(5, 9, SE_SQUANT).Add(4, 10, SE_SWI)
      .Add(1, 1, SE_SEPB3).Add(2, 0, SE_GFID).Add(1, 0, SE_HEC_FLAG);
  s.Macroblock().Add(4, 0b0101, SE_MCBPC).Add(2, 0b10, SE_CBPY).Add(8, 0x82, SE_INTRADC);
  s.EndPicture();
  const std::string expected = kPictureStart + "1" + Bits(0, 7) + Bits(10, 4) + "1" + Bits(0b0011, 4) + kFirst +
                               kSecond + "11" + Bits(0x81, 8) + Bits(1, 17) + "1" + Bits(11, 7) + Bits(9, 5) +
                               Bits(10, 4) + "1" + "00" + "0" + Bits(0b0101, 4) + kFirst + kSecond + "10" +
                               Bits(0x82, 8);
  EXPECT_EQ(BitString(s.Assemble(e)), Padded(expected));
}

// The packet just before a start code: the start code's arrival closes its last segment.
const qorv::encoder::PacketStore& StoreBeforeNextStartCode(qorv::encoder::EncoderContext& e, PacketScript& s) {
  s.Add(17, 1, SE_START_CODE);
  s.Assemble(e);
  return AssemblerOf(e).state.store;
}

TEST_F(PacketAssemblerTest, ElementsAreKeptPerMacroblockAndBlock) {
  PacketScript s;
  s.PictureHeader(42);
  AddGobZero(s);
  const qorv::encoder::PacketStore& store = StoreBeforeNextStartCode(e, s);
  ASSERT_EQ(store.records.size(), 5u);
  EXPECT_EQ(store.pending_tail.count, 3);
  // A: both vector components in one segment, both coded blocks in one buffer without DC.
  const qorv::encoder::MacroblockRecord& a = store.records[0];
  EXPECT_EQ(a.slots[MacroblockSlotIndex(SE_MVD)].length, 8);
  ASSERT_EQ(a.blocks.size(), 1u);
  EXPECT_EQ(a.blocks[0].intradc.length, 0);
  EXPECT_EQ(a.blocks[0].coefficients.length, 10);
  // B and C: skipped, a record each with its own COD bit.
  for (int i : {1, 2}) {
    EXPECT_EQ(store.records[i].slots[0].length, 1);
    EXPECT_EQ(store.records[i].slots[0].bytes.at(0), 1);
    EXPECT_TRUE(store.records[i].blocks.empty());
  }
  // D: six block buffers, coefficients only where written.
  const qorv::encoder::MacroblockRecord& d = store.records[3];
  ASSERT_EQ(d.blocks.size(), 6u);
  for (int block = 0; block < 6; ++block) {
    EXPECT_EQ(d.blocks[block].intradc.length, 8);
    EXPECT_EQ(d.blocks[block].coefficients.length, block == 0 || block == 3 ? 5 : 0);
  }
  EXPECT_EQ(d.slots[MacroblockSlotIndex(SE_DQUANT)].length, 2);
  // F: its coefficients stay with it, although D's last block waited for some.
  ASSERT_EQ(store.records[4].blocks.size(), 1u);
  EXPECT_EQ(store.records[4].blocks[0].coefficients.length, 7);
}

TEST_F(PacketAssemblerTest, ConsecutiveCodAndIntraDcElementsAlternateTheirStoredCode) {
  PacketScript s;
  s.PictureHeader(42);
  s.Assemble(e);
  qorv::encoder::PacketAssembler& assembler = AssemblerOf(e);
  const int kCod[] = {SE_COD_A, SE_COD_B, SE_COD_A};
  for (int expected : kCod) {
    assembler.MacroblockStarts();
    assembler.Put(1, 1, -1, SE_COD);
    EXPECT_EQ(assembler.state.segment.code, expected);
  }
  const int DC[] = {SE_INTRADC_A, SE_INTRADC_B, SE_INTRADC_A};
  for (int expected : DC) {
    assembler.Put(8, 0x80, -1, SE_INTRADC);
    EXPECT_EQ(assembler.state.segment.code, expected);
  }
  assembler.Put(17, 1, -1, SE_START_CODE);
  EXPECT_EQ(assembler.state.store.records.size(), 3u);
  EXPECT_EQ(assembler.state.store.records[2].blocks.size(), 3u);
}

TEST_F(PacketAssemblerTest, FlushesAreCountedAndMarked) {
  testing::internal::CaptureStdout();
  PacketScript s = TwoGobPicture();  // flushes at GOB 1 and at the picture's end
  s.PictureHeader(42);               // an empty flush at the next start code
  s.Assemble(e);
  const std::string marks = testing::internal::GetCapturedStdout();
  // Five records in GOB 0 (A one buffer, D six, F one), one in GOB 1 (six).
  EXPECT_EQ(marks, ":.:::......:.*:......**");
  EXPECT_EQ(PacketCount(e.bit_writer), 3);
}

// The empty flush at the next picture's start code writes nothing, markers included: the
// next picture header follows the padded picture at once.
TEST_F(PacketAssemblerTest, NextPictureFollowsThePaddedPicture) {
  for (int submode : {0, 4}) {
    SCOPED_TRACE(submode);
    ResetForPartitioning(submode);
    const std::string picture = BitString(TwoGobPicture().Assemble(e));
    ResetForPartitioning(submode);
    PacketScript s = TwoGobPicture();
    s.PictureHeader(42);
    EXPECT_EQ(BitString(s.Assemble(e)), picture + kPictureStart.substr(0, 56));
  }
}

// More macroblocks than one GOB of the largest format and a coefficient segment longer than
// 8191 bits: all of it is written.
TEST_F(PacketAssemblerTest, PacketsOfAnySizeAreKeptWhole) {
  constexpr int kMacroblocks = 120;
  constexpr int kLongWords = 300;  // 9600 bits of one macroblock's coefficients
  auto script = [] {
    PacketScript s;
    s.PictureHeader(42);
    for (int mb = 0; mb < kMacroblocks; ++mb) {
      s.Macroblock().Add(1, 0, SE_COD).Add(3, 0b011, SE_MCBPC).Add(2, 0b10, SE_CBPY);
      const int words = mb == 7 ? kLongWords : 1;
      for (int w = 0; w < words; ++w) s.Add(32, 0x9E3779B9u * (mb + w + 1), SE_TCOEF);
    }
    return s.EndPicture();
  };
  const std::vector<std::uint8_t> submode0 = script().Assemble(e);
  ResetForPartitioning(4);
  PacketScript s = script();
  const std::string partitioned = BitString(s.Assemble(e));
  ResetForPlainWriting();
  EXPECT_EQ(BitString(submode0), BitString(s.WritePlain(e)));

  std::string p1, p3, p4;
  for (const ScriptStep& step : s.steps) {
    std::string bits = Bits(step.value, step.count);
    if (step.element == SE_COD || step.element == SE_MCBPC) p1 += bits;
    if (step.element == SE_CBPY) p3 += bits;
    if (step.element == SE_TCOEF) p4 += bits;
  }
  EXPECT_EQ(partitioned, Padded(kPictureStart + p1 + kFirst + kSecond + p3 + p4));
}

// Codes without a place are collected and dropped; codes 15 to 18 are kept but only the
// macroblock order of submode 0 writes them.
TEST_F(PacketAssemblerTest, CodesWithoutAPlaceAreDropped) {
  auto script = [](bool with_extras) {
    PacketScript s;
    s.PictureHeader(42);
    s.Macroblock().Add(4, 0b0011, SE_MCBPC);
    if (with_extras) s.Add(3, 0b111, 0).Add(5, 0b10101, 22).Add(2, 0b11, 44);
    s.Add(2, 0b10, SE_CBPY).Add(8, 0x81, SE_INTRADC);
    return s.EndPicture();
  };
  const std::string dropped = BitString(script(true).Assemble(e));
  ResetForPartitioning(0);
  EXPECT_EQ(dropped, BitString(script(false).Assemble(e)));

  for (int submode : {0, 4}) {
    SCOPED_TRACE(submode);
    ResetForPartitioning(submode);
    PacketScript s;
    s.PictureHeader(42);
    s.Macroblock().Add(1, 0, SE_COD).Add(3, 0b100, SE_MCBPC).Add(2, 0b01, SE_MVD).Add(4, 0b1111, 15);
    const std::string written = BitString(s.EndPicture().Assemble(e));
    const std::string macroblock = Bits(0, 1) + Bits(0b100, 3);
    const std::string expected = submode == 0 ? macroblock + Bits(0b01, 2) + Bits(0b1111, 4)
                                              : macroblock + kFirst + Bits(0b01, 2) + kSecond;
    EXPECT_EQ(written, Padded(kPictureStart + expected));
  }
}

}  // namespace
}  // namespace qorv_test
