/*
 * Checks how bits gather into bytes on their way to a sink. Most tests write through the writer of
 * a capture object, then compare the finished bytes, the bits of the unfinished byte and the
 * position, which counts finished bytes alone. FlushBits fills the last byte with zeros and
 * returns how many it added. The StreamOutput tests put whole bytes in directly to check
 * buffering, a change of sink and file order.
 */
#include "encoder/syntax/bit_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/resilience/error_injection.h"
#include "support/bit_capture.h"

namespace {

using qorv::encoder::BitWriter;
using qorv::encoder::FlushBits;
using qorv_test::BitCapture;
using qorv_test::WriterCapture;

TEST(BitWriter, SeventeenFiveEightThenFlush) {
  WriterCapture capture;
  BitWriter& out = capture.writer;
  // Seventeen bits holding 1 are sixteen zeros and a one: two zero bytes leave, and the one opens
  // the third, which five zeros and the top two bits of 0x12 complete as 0x80.
  out.Put(17, 1, -1, 1);
  out.Put(5, 0, -1, -1);
  out.Put(8, 0x12, -1, -1);
  EXPECT_EQ(capture.Bytes(), (std::vector<std::uint8_t>{0x00, 0x00, 0x80}));
  EXPECT_EQ(out.position(), 3);
  std::uint8_t pending = 0;
  ASSERT_EQ(out.PeekPending(&pending), 6);
  EXPECT_EQ(pending, 0b010010);

  EXPECT_EQ(FlushBits(out, 0), 2);
  EXPECT_EQ(capture.Bytes(), (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x48}));
  EXPECT_EQ(out.PeekPending(&pending), 0);
  EXPECT_EQ(out.position(), 4);
}

TEST(BitWriter, FlushOnEmptyByteAndCountZeroWriteNothing) {
  WriterCapture capture;
  BitWriter& out = capture.writer;
  EXPECT_EQ(FlushBits(out, 0), 0);
  // With a count of 0, none of the 32 set bits may leak into the accumulator.
  out.Put(0, 0xFFFFFFFFu, -1, -1);
  EXPECT_EQ(capture.Bits(), "");
  out.Put(3, 0b101, -1, -1);
  out.Put(0, 0xFFFFFFFFu, -1, -1);
  EXPECT_EQ(capture.Bits(), "101");
  EXPECT_EQ(FlushBits(out, 0), 5);
  EXPECT_EQ(FlushBits(out, 0), 0);
  EXPECT_EQ(capture.Bits(), "10100000");
}

TEST(BitWriter, OnlyTheLowCountBitsOfAValueAreWritten) {
  WriterCapture capture;
  BitWriter& out = capture.writer;
  out.Put(8, 300, -1, -1);  // a temporal reference past 255
  // 300 is 256 + 44, so the low 8 bits give 44.
  EXPECT_EQ(capture.Bytes(), (std::vector<std::uint8_t>{44}));
  out.Put(32, 0xDEADBEEFu, -1, -1);
  out.Put(1, 0xFFFFFFFEu, -1, -1);
  EXPECT_EQ(capture.Bits(), "00101100" + qorv_test::BitString(0xDEADBEEFu, 32) + "0");
}

TEST(BitWriter, LabelsHaveNoEffectWithoutDataPartitioning) {
  std::string plain;
  {
    BitCapture capture;
    qorv::encoder::EncoderContext& e = capture.e;
    e.bit_writer.Put(13, 0x1234, -1, -1);
    e.bit_writer.Put(7, 0x55, -1, 21);
    plain = capture.Bits();
  }
  BitCapture capture;
  qorv::encoder::EncoderContext& e = capture.e;
  // The flag is on and the labels differ from the first run, so equal strings show that neither
  // changes the plain output.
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
      // Old bits are not cleared from current after a byte is stored, so only its low 8 -
      // free_bits bits are pending. The comparison in the test masks off the rest.
      current = static_cast<std::uint8_t>((current << 1) | ((value >> i) & 1));
      if (--free_bits == 0) {
        bytes.push_back(current);
        free_bits = 8;
      }
    }
  }
};

TEST(BitWriter, PackedPathEqualsBitByBitDefinition) {
  WriterCapture capture;
  BitWriter& out = capture.writer;
  BitByBitWriter reference;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> counts(0, 32);
  for (int call = 0; call < 100000; ++call) {  // more than the stream buffer holds
    const int count = counts(random);
    // The value is not cut to count bits, so the writer has to drop the higher ones itself.
    const std::uint32_t value = static_cast<std::uint32_t>(random());
    out.Write(count, value);
    reference.Write(count, value);
  }
  EXPECT_EQ(capture.Bytes(), reference.bytes);
  EXPECT_EQ(out.position(), static_cast<std::int64_t>(reference.bytes.size()));
  std::uint8_t pending = 0;
  ASSERT_EQ(out.PeekPending(&pending), 8 - reference.free_bits);
  EXPECT_EQ(pending, reference.current & ((1u << (8 - reference.free_bits)) - 1));
}

TEST(BitWriter, TakePendingBitsEmptiesTheAccumulator) {
  WriterCapture capture;
  BitWriter& out = capture.writer;
  out.Put(11, 0b10110011101, -1, -1);
  std::uint8_t pending = 0;
  // Eleven bits make one byte and leave 101. Once taken, those three bits are gone from the
  // writer, so the flush has nothing to pad.
  EXPECT_EQ(out.TakePending(&pending), 3);
  EXPECT_EQ(pending, 0b101);
  EXPECT_EQ(FlushBits(out, 0), 0);
  EXPECT_EQ(capture.Bits(), "10110011");
}

TEST(StreamOutput, PositionCountsBufferedBytesAndNoSinkDropsThem) {
  BitWriter out;
  out.PutByte(1);
  out.PutByte(2);
  EXPECT_EQ(out.position(), 2);
  // This discards bytes 1 and 2 while no sink is set; otherwise they would turn up in the first
  // sink.
  out.Flush();

  qorv::encoder::MemorySink first;
  qorv::encoder::MemorySink second;
  out.SetSink(&first);
  out.PutByte(3);
  out.SetSink(&second);  // the buffered byte still reaches the first sink
  out.PutByte(4);
  out.Flush();
  EXPECT_EQ(first.bytes, std::vector<std::uint8_t>{3});
  EXPECT_EQ(second.bytes, std::vector<std::uint8_t>{4});
  EXPECT_EQ(out.position(), 4);
  // The sinks are declared after the writer and so destroyed before it; the reset runs while both
  // still exist.
  out.ResetOutput();
}

TEST(StreamOutput, FileSinkWritesTheBytesInOrder) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  BitWriter out;
  qorv::encoder::FileSink sink(file);
  out.SetSink(&sink);
  for (int i = 0; i < 40000; ++i) out.PutByte(static_cast<std::uint8_t>(i));
  out.Flush();
  out.ResetOutput();
  std::rewind(file);
  // One byte longer than expected, so that a surplus byte in the file would change the count read.
  std::vector<std::uint8_t> read(40001);
  ASSERT_EQ(std::fread(read.data(), 1, read.size(), file), 40000u);
  for (int i = 0; i < 40000; ++i) ASSERT_EQ(read[i], static_cast<std::uint8_t>(i)) << i;
  std::fclose(file);
}

}  // namespace
