// Packets of real streams of every mode: they start exactly at the start codes, pictures
// where qorv's trace says, GOB numbers and slice addresses as sent; pieces of the payload
// size; the bytes before the first start code as the header packet.
#include <gtest/gtest.h>

#include <set>

#include "lossgen_support.h"
#include "real_streams.h"

namespace {

using volmar::Packet;
using volmar::PacketStart;
using volmar_test::Bits;
using volmar_test::Encoded;
using volmar_test::EveryMode;
using volmar_test::PacketsOf;

// The packets cover the stream without gaps, and each non-piece starts at a code.
void ExpectTiling(const std::vector<Packet>& packets, const std::string& stream, const std::string& mode) {
  uint64_t next = 0;
  for (size_t i = 0; i < packets.size(); ++i) {
    ASSERT_EQ(packets[i].index, i) << mode;
    ASSERT_EQ(packets[i].first_bit, next) << mode << " packet " << i;
    ASSERT_GT(packets[i].bits, 0u) << mode << " packet " << i;
    next += packets[i].bits;
  }
  EXPECT_EQ(next, stream.size() * 8) << mode;
}

std::vector<uint64_t> CodeStarts(const std::vector<Packet>& packets) {
  std::vector<uint64_t> starts;
  for (const Packet& p : packets) {
    if (p.start != PacketStart::PIECE && p.start != PacketStart::HEADER) starts.push_back(p.first_bit);
  }
  return starts;
}

TEST(RealStreams, PacketsStartExactlyAtTheStartCodesAndPicturesWhereTheTraceSays) {
  for (const volmar_test::EncoderMode& mode : EveryMode()) {
    const qorv_test::QorvRun& run = Encoded(mode);
    ASSERT_EQ(run.result.status, 0) << mode.name << run.result.out;
    const std::vector<Packet> packets = PacketsOf(run.stream);
    ExpectTiling(packets, run.stream, mode.name);
    EXPECT_EQ(CodeStarts(packets), volmar_test::StartCodesBitByBit(Bits(run.stream))) << mode.name;

    std::vector<int64_t> pictures;
    for (const Packet& p : packets) {
      if (p.start == PacketStart::PICTURE) {
        EXPECT_EQ(p.first_bit % 8, 0u) << mode.name;
        EXPECT_EQ(p.picture, static_cast<int64_t>(pictures.size())) << mode.name;
        pictures.push_back(static_cast<int64_t>(p.first_bit / 8));
      }
      EXPECT_EQ(p.picture, static_cast<int64_t>(pictures.size()) - 1) << mode.name;
    }
    EXPECT_EQ(pictures, qorv_test::TracePositions(run.trace)) << mode.name;
  }
}

// The GOB numbers or slice addresses after each picture packet, per picture.
std::vector<std::vector<int>> NumbersPerPicture(const std::vector<Packet>& packets, PacketStart kind) {
  std::vector<std::vector<int>> numbers;
  for (const Packet& p : packets) {
    if (p.start == PacketStart::PICTURE) numbers.emplace_back();
    if (p.start == kind && !numbers.empty()) numbers.back().push_back(p.number);
  }
  return numbers;
}

TEST(RealStreams, GobNumbersAndSliceAddressesAsSent) {
  struct Case {
    const char* mode;
    PacketStart kind;
    std::vector<int> numbers;  // of every P picture (qorv's INTRA picture has a header on every GOB)
  };
  const Case cases[] = {
      {"-g 1", PacketStart::GOB, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"-C -g 2", PacketStart::GOB, {2, 4, 6, 8}},
      {"-9 5 -C", PacketStart::GOB, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"-K rs", PacketStart::SLICE, {11, 22, 33, 44, 55, 66, 77, 88}},
      {"-K ra", PacketStart::SLICE, {22, 44, 66, 88, 11, 33, 55, 77}},
  };
  for (const Case& c : cases) {
    const volmar_test::EncoderMode* mode = nullptr;
    for (const volmar_test::EncoderMode& m : EveryMode()) {
      if (m.name == c.mode) mode = &m;
    }
    ASSERT_NE(mode, nullptr);
    const std::vector<Packet> packets = PacketsOf(Encoded(*mode).stream);
    const std::vector<std::vector<int>> numbers = NumbersPerPicture(packets, c.kind);
    ASSERT_EQ(numbers.size(), 11u) << c.mode;
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], c.numbers) << c.mode << " picture " << i;
  }
  // Free-running slices: addresses rise within each picture, no GOB packets.
  const std::vector<Packet> free_running = PacketsOf(Encoded(EveryMode()[3]).stream);
  for (const std::vector<int>& picture : NumbersPerPicture(free_running, PacketStart::SLICE)) {
    ASSERT_FALSE(picture.empty());
    for (size_t i = 0; i < picture.size(); ++i) {
      EXPECT_GT(picture[i], i == 0 ? 0 : picture[i - 1]);
      EXPECT_LT(picture[i], 99);
    }
  }
  EXPECT_TRUE(NumbersPerPicture(free_running, PacketStart::GOB)[0].empty());
}

TEST(RealStreams, LongPacketsAreCutIntoPiecesOfThePayloadSize) {
  const std::string& stream = Encoded(EveryMode()[0]).stream;  // one packet per picture
  const std::vector<Packet> whole = PacketsOf(stream);
  for (uint64_t payload : {1u, 7u, 100u}) {
    const std::vector<Packet> pieces = PacketsOf(stream, payload);
    ExpectTiling(pieces, stream, std::to_string(payload));
    EXPECT_EQ(CodeStarts(pieces), CodeStarts(whole));
    // Each packet of n bits becomes ceil(n / payload) pieces: all full but the last.
    size_t at = 0;
    for (const Packet& packet : whole) {
      const uint64_t count = (packet.bits + payload * 8 - 1) / (payload * 8);
      for (uint64_t k = 0; k < count; ++k, ++at) {
        ASSERT_LT(at, pieces.size());
        const Packet& piece = pieces[at];
        EXPECT_EQ(piece.start, k == 0 ? packet.start : PacketStart::PIECE);
        EXPECT_EQ(piece.picture, packet.picture);
        EXPECT_EQ(piece.bits, k + 1 < count ? payload * 8 : packet.bits - k * payload * 8);
      }
    }
    EXPECT_EQ(at, pieces.size());
  }
}

TEST(RealStreams, BytesBeforeTheFirstStartCodeFormTheHeaderPacket) {
  // A container's 100 bytes ahead of the stream, ending in zero bits that join no code.
  const std::string& stream = Encoded(EveryMode()[1]).stream;
  const std::string header = std::string(99, 'Q') + std::string(1, '\x80');
  std::vector<Packet> packets = PacketsOf(header + stream);
  ASSERT_GE(packets.size(), 2u);
  EXPECT_EQ(packets[0].start, PacketStart::HEADER);
  EXPECT_EQ(packets[0].bits, 800u);
  EXPECT_EQ(packets[0].picture, -1);
  EXPECT_EQ(packets[1].start, PacketStart::PICTURE);
  EXPECT_EQ(packets.size(), PacketsOf(stream).size() + 1);
  // Cut into pieces, every piece of it stays a header piece.
  packets = PacketsOf(header + stream, 30);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(packets[i].start, PacketStart::HEADER) << i;
  EXPECT_EQ(packets[3].bits, 800u - 3 * 240u);
  EXPECT_EQ(packets[4].start, PacketStart::PICTURE);
  // A stream that starts with its start code has no header packet; no input, no packets;
  // input without any start code is all header.
  EXPECT_EQ(PacketsOf(stream)[0].start, PacketStart::PICTURE);
  EXPECT_TRUE(PacketsOf("").empty());
  packets = PacketsOf(std::string("\x12\x00\x00", 3));
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].start, PacketStart::HEADER);
  EXPECT_EQ(packets[0].bits, 24u);
}

}  // namespace
