// Single bit errors in the reversible block data of a packet: the macroblocks after the damage
// come back from the backward pass equal to the clean decode, and nothing wrong is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "decoder/syntax/code_tables.h"
#include "decoder/syntax/partitioned_packet.h"
#include "decoder/syntax/picture_header.h"
#include "decoder/syntax/segment_header.h"
#include "support/encoder_reconstructions.h"

using qorv::codec::Image;
using qorv::decoder::Check;
using qorv::decoder::Recovery;

namespace {

const std::string kSample = QORV_SOURCE_DIR "/samples/vtest.qcif";

struct Packet {
  std::size_t picture_bit = 0;  // first bit of the picture in the stream
  std::vector<qorv::decoder::PacketMacroblock> mbs;
  bool damaged = false;
};

// Packet of GOB `gob` (1 on) in picture `picture`, read on its own.
Packet ReadPacket(const std::vector<std::uint8_t>& stream, int picture, int gob) {
  const std::vector<std::size_t> starts = qorv::decoder::FindPictureStarts(stream);
  Packet p;
  if (picture >= static_cast<int>(starts.size())) return p;
  const std::size_t first = starts[picture];
  const std::size_t last = picture + 1 < static_cast<int>(starts.size()) ? starts[picture + 1] : stream.size();
  p.picture_bit = first * 8;
  qorv::decoder::BitReader reader(stream.data() + first, last - first);
  qorv::decoder::PictureHeader header;
  if (!qorv::decoder::ReadPictureHeader(reader, qorv::decoder::StreamMode{}, &header)) return p;
  const qorv::codec::PictureGeometry g = qorv::codec::GeometryOf(header.mode.source_format);
  for (std::size_t at = qorv::decoder::FindStartCode(reader, reader.position()); at < reader.size();
       at = qorv::decoder::FindStartCode(reader, at + 1)) {
    reader.Seek(at);
    qorv::decoder::SegmentHeader segment;
    if (!qorv::decoder::ReadGobHeader(reader, g, true, &segment) || segment.gob_number != gob) continue;
    qorv::decoder::PacketLimits limits;
    limits.capacity = g.macroblocks() - gob * g.mb_columns;
    limits.expected_count = g.mb_columns;
    limits.end = qorv::decoder::FindStartCode(reader, reader.position());
    const qorv::decoder::CodeTables tables = qorv::decoder::BuildCodeTables();
    Check fault = Check::NONE;
    qorv::decoder::ReadPartitionedPacket(reader, tables, {header.coding_type, true}, limits, p.mbs, &fault);
    p.damaged = fault != Check::NONE;
    return p;
  }
  return p;
}

std::vector<std::uint8_t> WithBitFlipped(std::vector<std::uint8_t> stream, std::size_t bit) {
  stream[bit / 8] ^= static_cast<std::uint8_t>(0x80 >> (bit % 8));
  return stream;
}

// The levels of the blocks a macroblock reads (all six when intra): the others stay unset.
std::vector<std::int32_t> ReadLevels(const qorv::decoder::MacroblockData& mb) {
  std::vector<std::int32_t> levels;
  if (mb.skipped) return levels;
  for (int b = 0; b < 6; ++b) {
    if (!qorv::decoder::IsIntraType(mb.type) && ((mb.cbp >> (5 - b)) & 1) == 0) continue;
    levels.insert(levels.end(), mb.levels.begin() + 64 * b, mb.levels.begin() + 64 * (b + 1));
  }
  return levels;
}

// The first macroblock of a packet with enough block data to damage.
int FirstLongMacroblock(const Packet& packet) {
  for (int k = 0; k < static_cast<int>(packet.mbs.size()); ++k)
    if (packet.mbs[k].blocks_end - packet.mbs[k].blocks_begin > 40) return k;
  return -1;
}

const qorv_test::EncodedPictures& Reversible() {
  static const qorv_test::EncodedPictures encoded =
      qorv_test::EncodeWithReconstructions(kSample, {"-9", "5", "-a", "0", "-b", "9"});
  return encoded;
}

struct FlipCase {
  int picture;
  int gob;
  int offset;  // bit within the block data of the packet's first long macroblock
};

// Bits whose flip the forward pass notices (an INTRA and two P pictures); a forward-only
// reader loses everything from the damage to the packet end.
const FlipCase kFlips[] = {{0, 1, 10}, {0, 2, 17}, {1, 4, 25}, {2, 3, 3}, {0, 4, 10}};

class ReversibleBlockData : public testing::TestWithParam<FlipCase> {};

TEST_P(ReversibleBlockData, BackwardPassRecoversTheMacroblocksAfterTheDamage) {
  const FlipCase c = GetParam();
  const Packet clean = ReadPacket(Reversible().stream, c.picture, c.gob);
  ASSERT_FALSE(clean.mbs.empty());
  ASSERT_FALSE(clean.damaged);
  const int hit = FirstLongMacroblock(clean);
  ASSERT_GE(hit, 0);
  const std::size_t bit = clean.picture_bit + clean.mbs[hit].blocks_begin + c.offset;
  const Packet damaged = ReadPacket(WithBitFlipped(Reversible().stream, bit), c.picture, c.gob);
  ASSERT_EQ(damaged.mbs.size(), clean.mbs.size());
  EXPECT_TRUE(damaged.damaged);
  EXPECT_NE(damaged.mbs[hit].recovery, Recovery::COMPLETE);
  int recovered = 0;
  for (int k = hit + 2; k < static_cast<int>(clean.mbs.size()); ++k) {
    SCOPED_TRACE("macroblock " + std::to_string(k));
    if (clean.mbs[k].data.skipped) continue;
    ASSERT_EQ(damaged.mbs[k].recovery, Recovery::COMPLETE);
    EXPECT_EQ(ReadLevels(damaged.mbs[k].data), ReadLevels(clean.mbs[k].data));
    ++recovered;
  }
  EXPECT_GT(recovered, 0);
}

INSTANTIATE_TEST_SUITE_P(Flips, ReversibleBlockData, testing::ValuesIn(kFlips),
                         [](const testing::TestParamInfo<FlipCase>& info) {
                           return "picture" + std::to_string(info.param.picture) + "_gob" +
                                  std::to_string(info.param.gob) + "_bit" + std::to_string(info.param.offset);
                         });

// Any single flipped bit of the block data: what the two passes keep, apart from the
// macroblock that holds the damaged bit, is what the clean packet holds.
TEST(ReversibleBlockDataSweep, NoMacroblockBesideTheDamagedOneIsKeptWrong) {
  int detected = 0;
  for (int picture = 0; picture < 3; ++picture) {
    for (int gob = 1; gob < 9; ++gob) {
      const Packet clean = ReadPacket(Reversible().stream, picture, gob);
      ASSERT_FALSE(clean.mbs.empty());
      for (int hit = 0; hit < static_cast<int>(clean.mbs.size()); ++hit) {
        const qorv::decoder::PacketMacroblock& target = clean.mbs[hit];
        for (std::size_t bit = target.blocks_begin; bit < target.blocks_end; bit += 7) {
          const Packet damaged = ReadPacket(WithBitFlipped(Reversible().stream, clean.picture_bit + bit), picture, gob);
          ASSERT_EQ(damaged.mbs.size(), clean.mbs.size());
          detected += damaged.damaged;
          for (int k = 0; k < static_cast<int>(clean.mbs.size()); ++k) {
            if (k == hit || damaged.mbs[k].recovery != Recovery::COMPLETE) continue;
            ASSERT_EQ(ReadLevels(damaged.mbs[k].data), ReadLevels(clean.mbs[k].data))
                << "picture " << picture << " gob " << gob << " damage in macroblock " << hit << " bit "
                << bit - target.blocks_begin << ", macroblock " << k;
          }
        }
      }
    }
  }
  EXPECT_GT(detected, 1000);
}

// The whole decoder on a stream with one flipped bit: the damaged picture differs from the
// clean decode only where the damage is, and the macroblocks after it are the clean ones.
TEST(ReversibleBlockDataStream, DamagedPictureKeepsTheMacroblocksAfterTheDamage) {
  const FlipCase c{2, 3, 10};
  const Packet clean = ReadPacket(Reversible().stream, c.picture, c.gob);
  const int hit = FirstLongMacroblock(clean);
  ASSERT_GE(hit, 0);
  const std::size_t bit = clean.picture_bit + clean.mbs[hit].blocks_begin + c.offset;
  auto decode = [](const std::vector<std::uint8_t>& stream) {
    std::vector<Image> pictures;
    qorv::decoder::DecoderContext context;
    qorv::decoder::DecodeStream(context, stream,
                                [&pictures](const qorv::decoder::DecodedPicture& p) { pictures.push_back(*p.image); });
    return pictures;
  };
  const std::vector<Image> reference = decode(Reversible().stream);
  const std::vector<Image> damaged = decode(WithBitFlipped(Reversible().stream, bit));
  ASSERT_EQ(damaged.size(), reference.size());
  for (int p = 0; p < c.picture; ++p) EXPECT_TRUE(damaged[p].lum == reference[p].lum);
  const int pels = 176;
  auto same_macroblock = [&](int column, int row) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const std::size_t at = static_cast<std::size_t>(16 * row + y) * pels + 16 * column + x;
        if (damaged[c.picture].lum[at] != reference[c.picture].lum[at]) return false;
      }
    return true;
  };
  EXPECT_FALSE(same_macroblock(hit, c.gob));
  for (int column = 0; column < 11; ++column) {
    if (column == hit) continue;
    EXPECT_TRUE(same_macroblock(column, c.gob)) << "column " << column;
  }
  for (int row = 0; row < 9; ++row) {
    if (row != c.gob) {
      EXPECT_TRUE(same_macroblock(0, row) && same_macroblock(10, row)) << "row " << row;
    }
  }
}

}  // namespace
