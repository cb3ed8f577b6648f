#include "encoder/syntax/bit_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/resilience/error_injection.h"
#include "support/bit_capture.h"

namespace {

using qorv::FlushBits;
using qorv_test::BitCapture;

TEST(BitWriter, SeventeenFiveEightThenFlush) {
  BitCapture capture;
  qorv::EncoderContext& e = capture.e;
  e.bit_writer.Put(17, 1, -1, 1);
  e.bit_writer.Put(5, 0, -1, -1);
  e.bit_writer.Put(8, 0x12, -1, -1);
  EXPECT_EQ(capture.Bytes(), (std::vector<std::uint8_t>{0x00, 0x00, 0x80}));
  EXPECT_EQ(e.bit_writer.position(), 3);
  std::uint8_t pending = 0;
  ASSERT_EQ(e.bit_writer.PeekPending(&pending), 6);
  EXPECT_EQ(pending, 0b010010);

  EXPECT_EQ(FlushBits(e), 2);
  EXPECT_EQ(capture.Bytes(), (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x48}));
  EXPECT_EQ(e.bit_writer.PeekPending(&pending), 0);
  EXPECT_EQ(e.bit_writer.position(), 4);
}

TEST(BitWriter, FlushOnEmptyByteAndCountZeroWriteNothing) {
  BitCapture capture;
  qorv::EncoderContext& e = capture.e;
  EXPECT_EQ(FlushBits(e), 0);
  e.bit_writer.Put(0, 0xFFFFFFFFu, -1, -1);
  EXPECT_EQ(capture.Bits(), "");
  e.bit_writer.Put(3, 0b101, -1, -1);
  e.bit_writer.Put(0, 0xFFFFFFFFu, -1, -1);
  EXPECT_EQ(capture.Bits(), "101");
  EXPECT_EQ(FlushBits(e), 5);
  EXPECT_EQ(FlushBits(e), 0);
  EXPECT_EQ(capture.Bits(), "10100000");
}

TEST(BitWriter, OnlyTheLowCountBitsOfAValueAreWritten) {
  BitCapture capture;
  qorv::EncoderContext& e = capture.e;
  e.bit_writer.Put(8, 300, -1, -1);  // a temporal reference past 255
  EXPECT_EQ(capture.Bytes(), (std::vector<std::uint8_t>{44}));
  e.bit_writer.Put(32, 0xDEADBEEFu, -1, -1);
  e.bit_writer.Put(1, 0xFFFFFFFEu, -1, -1);
  EXPECT_EQ(capture.Bits(), "00101100" + qorv_test::BitString(0xDEADBEEFu, 32) + "0");
}

TEST(BitWriter, LabelsHaveNoEffectWithoutDataPartitioning) {
  std::string plain;
  {
    BitCapture capture;
    qorv::EncoderContext& e = capture.e;
    e.bit_writer.Put(13, 0x1234, -1, -1);
    e.bit_writer.Put(7, 0x55, -1, 21);
    plain = capture.Bits();
  }
  BitCapture capture;
  qorv::EncoderContext& e = capture.e;
  e.error_injection.err_pict_head = true;
  e.bit_writer.Put(13, 0x1234, 1, 1);
  e.bit_writer.Put(7, 0x55, 1, 43);
  EXPECT_EQ(capture.Bits(), plain);
}

// The definition of the plain path, one bit at a time.
struct BitByBitWriter {
  std::uint8_t current = 0;
  int free_bits = 8;
  std::vector<std::uint8_t> bytes;
  void Write(int count, std::uint32_t value) {
    for (int i = count - 1; i >= 0; --i) {
      current = static_cast<std::uint8_t>((current << 1) | ((value >> i) & 1));
      if (--free_bits == 0) {
        bytes.push_back(current);
        free_bits = 8;
      }
    }
  }
};

TEST(BitWriter, PackedPathEqualsBitByBitDefinition) {
  BitCapture capture;
  qorv::EncoderContext& e = capture.e;
  BitByBitWriter reference;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> counts(0, 32);
  for (int call = 0; call < 100000; ++call) {  // more than the stream buffer holds
    const int count = counts(random);
    const std::uint32_t value = static_cast<std::uint32_t>(random());
    e.bit_writer.Write(count, value);
    reference.Write(count, value);
  }
  EXPECT_EQ(capture.Bytes(), reference.bytes);
  EXPECT_EQ(e.bit_writer.position(), static_cast<std::int64_t>(reference.bytes.size()));
  std::uint8_t pending = 0;
  ASSERT_EQ(e.bit_writer.PeekPending(&pending), 8 - reference.free_bits);
  EXPECT_EQ(pending, reference.current & ((1u << (8 - reference.free_bits)) - 1));
}

TEST(BitWriter, TakePendingBitsEmptiesTheAccumulator) {
  BitCapture capture;
  qorv::EncoderContext& e = capture.e;
  e.bit_writer.Put(11, 0b10110011101, -1, -1);
  std::uint8_t pending = 0;
  EXPECT_EQ(e.bit_writer.TakePending(&pending), 3);
  EXPECT_EQ(pending, 0b101);
  EXPECT_EQ(FlushBits(e), 0);
  EXPECT_EQ(capture.Bits(), "10110011");
}

TEST(StreamOutput, PositionCountsBufferedBytesAndNoSinkDropsThem) {
  qorv::EncoderContext e;
  e.bit_writer.PutByte(1);
  e.bit_writer.PutByte(2);
  EXPECT_EQ(e.bit_writer.position(), 2);
  e.bit_writer.Flush();

  qorv::MemorySink first;
  qorv::MemorySink second;
  e.bit_writer.SetSink(&first);
  e.bit_writer.PutByte(3);
  e.bit_writer.SetSink(&second);  // the buffered byte still reaches the first sink
  e.bit_writer.PutByte(4);
  e.bit_writer.Flush();
  EXPECT_EQ(first.bytes, std::vector<std::uint8_t>{3});
  EXPECT_EQ(second.bytes, std::vector<std::uint8_t>{4});
  EXPECT_EQ(e.bit_writer.position(), 4);
  e.bit_writer.ResetOutput();
}

TEST(StreamOutput, FileSinkWritesTheBytesInOrder) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  qorv::EncoderContext e;
  qorv::FileSink sink(file);
  e.bit_writer.SetSink(&sink);
  for (int i = 0; i < 40000; ++i) e.bit_writer.PutByte(static_cast<std::uint8_t>(i));
  e.bit_writer.Flush();
  e.bit_writer.ResetOutput();
  std::rewind(file);
  std::vector<std::uint8_t> read(40001);
  ASSERT_EQ(std::fread(read.data(), 1, read.size(), file), 40000u);
  for (int i = 0; i < 40000; ++i) ASSERT_EQ(read[i], static_cast<std::uint8_t>(i)) << i;
  std::fclose(file);
}

}  // namespace
