// The packet assembler on real pictures of the sample video, coded in this process.
#include <gtest/gtest.h>

#include <string>

#include "codec/packet_markers.h"
#include "support/in_process_encoding.h"
#include "support/packet_script.h"

using enum qorv::encoder::SyntaxElement;
using qorv::encoder::PacketStore;

namespace qorv_test {
namespace {

class PacketRealPictureTest : public ::testing::Test {};

// The recorded calls through the plain writer, each picture padded as FlushBits pads it.
std::string PlainBits(const std::vector<WriteCall>& calls) {
  PacketScript script;
  for (const WriteCall& call : calls) script.Add(call.count, call.value, call.element);
  qorv::encoder::EncoderContext e = ContextFor(qorv::codec::QCIF);
  return BitString(script.WritePlain(e));
}

bool IsMacroblockCode(int element) {
  return element == SE_COD || (element >= SE_MCBPC && element <= SE_TCOEF) || element == SE_INTRADC;
}

// Builds the partitioned stream from the calls: per packet the header in the order written,
// then COD/MCBPC, FIRST_MARKER, MVD, SECOND_MARKER, CBPY/DQUANT, block data.
std::string PartitionedBits(const std::vector<WriteCall>& calls) {
  std::string out, header, p1, p2, p3, p4;
  bool records = false;
  auto emit = [&] {
    out += header;
    if (records)
      out += p1 + BitString(qorv::codec::FIRST_MARKER, 13) + p2 + BitString(qorv::codec::SECOND_MARKER, 13) + p3 + p4;
    header = p1 = p2 = p3 = p4 = "";
    records = false;
  };
  for (const WriteCall& call : calls) {
    const std::string bits = BitString(call.value, call.count);
    const int e = call.element;
    if (e == SE_NONE) {
      out += bits;
    } else if (e == SE_PSC) {
      emit();
      while (out.size() % 8 != 0) out += '0';
      out += bits;
    } else if (e == SE_START_CODE) {
      emit();
      header += bits;
    } else if (!IsMacroblockCode(e)) {
      header += bits;
    } else {
      records = true;
      if (e == SE_COD || e == SE_MCBPC) p1 += bits;
      if (e == SE_MVD) p2 += bits;
      if (e == SE_CBPY || e == SE_DQUANT) p3 += bits;
      if (e == SE_INTRADC || e == SE_TCOEF) p4 += bits;
    }
  }
  return out;
}

TEST_F(PacketRealPictureTest, SubmodeZeroGivesThePlainWritersBits) {
  for (const char* hec : {"", "-C"}) {
    SCOPED_TRACE(hec);
    std::vector<std::string> options = {"-a", "0", "-b", "6", "-9", "0"};
    if (*hec) options.push_back(hec);
    EncodedRun run = EncodeInProcess(options);
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(BitString(run.bytes), PlainBits(run.calls));
  }
}

TEST_F(PacketRealPictureTest, PartitionedPacketsOfRealPictures) {
  for (const char* submode : {"4", "5"}) {
    SCOPED_TRACE(submode);
    EncodedRun run = EncodeInProcess({"-a", "0", "-b", "6", "-9", submode});
    EXPECT_EQ(BitString(run.bytes), PartitionedBits(run.calls));
  }
}

TEST_F(PacketRealPictureTest, IntraPacketsHaveAnEmptyVectorPartition) {
  EncodedRun run = EncodeInProcess({"-a", "0", "-b", "0", "-9", "4"});
  const std::string markers = BitString(qorv::codec::FIRST_MARKER, 13) + BitString(qorv::codec::SECOND_MARKER, 13);
  const std::string stream = BitString(run.bytes);
  // No vector in the INTRA picture: every packet holds the two markers side by side.
  int pairs = 0;
  for (std::size_t at = stream.find(markers); at != std::string::npos; at = stream.find(markers, at + 1)) ++pairs;
  EXPECT_GE(pairs, run.geometry.mb_rows);
  for (const WriteCall& call : run.calls) EXPECT_NE(call.element, SE_MVD);
  // Each GOB's packet: one record per macroblock, MCBPC and no COD, six block buffers.
  ASSERT_EQ(run.packets.size(), static_cast<std::size_t>(run.geometry.mb_rows - 1));
  for (const PacketStore& packet : run.packets) {
    ASSERT_EQ(packet.records.size(), static_cast<std::size_t>(run.geometry.mb_columns));
    for (const qorv::encoder::MacroblockRecord& record : packet.records) {
      EXPECT_EQ(record.slots[MacroblockSlotIndex(SE_COD_A)].length, 0);
      EXPECT_GT(record.slots[MacroblockSlotIndex(SE_MCBPC)].length, 0);
      EXPECT_EQ(record.blocks.size(), 6u);
    }
  }
}

TEST_F(PacketRealPictureTest, SkippedAndInterMacroblocksOfARealPicture) {
  EncodedRun run = EncodeInProcess({"-a", "0", "-b", "3", "-9", "4"});
  // Consecutive COD elements (skipped macroblocks) alternate between codes 7 and 8.
  int skipped_pairs = 0;
  for (std::size_t i = 1; i + 1 < run.calls.size(); ++i) {
    if (run.calls[i - 1].element == SE_COD && run.calls[i].element == SE_COD) {
      ++skipped_pairs;
      EXPECT_NE(run.open_codes[i], run.open_codes[i + 1]);
      EXPECT_TRUE(run.open_codes[i] == SE_COD_A || run.open_codes[i] == SE_COD_B);
    }
  }
  EXPECT_GT(skipped_pairs, 0);
  // Inter macroblocks keep all coefficient data in one block buffer without INTRADC.
  int multi_block = 0;
  for (const PacketStore& packet : run.packets) {
    for (const qorv::encoder::MacroblockRecord& record : packet.records) {
      if (record.slots[MacroblockSlotIndex(SE_MVD)].length == 0 || record.blocks.empty()) continue;
      if (record.blocks[0].intradc.length != 0) continue;
      EXPECT_EQ(record.blocks.size(), 1u);
      multi_block += record.blocks[0].coefficients.length > 0;
    }
  }
  EXPECT_GT(multi_block, 0);
}

TEST_F(PacketRealPictureTest, EachSliceIsOnePacket) {
  EncodedRun run = EncodeInProcess({"-a", "0", "-b", "3", "-9", "4", "-K", "fs", "1000"});
  EXPECT_EQ(BitString(run.bytes), PartitionedBits(run.calls));
  // Each picture: first-slice fields straight after the picture header, no start code.
  int pictures = 0;
  for (std::size_t i = 0; i < run.calls.size(); ++i) {
    if (run.calls[i].element != SE_PSC || run.calls[i].count == 0) continue;
    ++pictures;
    std::size_t first = i + 1;
    while (first < run.calls.size() && run.calls[first].element == SE_NONE) ++first;
    ASSERT_LT(first, run.calls.size());
    EXPECT_EQ(run.calls[first].element, SE_SEPB1);
  }
  EXPECT_EQ(pictures, 2);
  for (const PacketStore& packet : run.packets) {
    EXPECT_FALSE(packet.records.empty());
    EXPECT_EQ(packet.headers[HeaderSlotIndex(SE_GN)].length, 0);  // slice headers only
  }
}

}  // namespace
}  // namespace qorv_test
