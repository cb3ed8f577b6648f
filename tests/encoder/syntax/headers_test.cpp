/*
 * Compares picture, GOB and slice headers bit for bit with strings put together field by field. A
 * test sets the fixture's settings and states, then passes a writer function to Header, which runs
 * it in a new context and returns the bits as text, after checking them against the count the
 * writer returned. Settings therefore have to be in place before Header is called. Tests of the
 * trace line, of the field widths and of illegal formats look at the file output, the width
 * functions and the thrown error.
 */
#include "encoder/syntax/headers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "codec/picture_geometry.h"
#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/resilience/slice_scheme.h"
#include "support/bit_capture.h"

namespace {

using enum qorv::codec::SourceFormat;
using qorv::encoder::EncoderContext;
using qorv::encoder::RECTANGULAR;
using qorv::encoder::SliceRect;
using qorv_test::BitCapture;

const std::string PSC = "0000000000000000100000";  // prefix and GN 0
// Sixteen zeros and a one. The picture start code above is this prefix followed by five zero bits,
// the place where a GOB header puts its group number.
const std::string START_CODE = "00000000000000001";
const std::string TR0 = "00000000";
const std::string PTYPE_1_5 = "10000";
const std::string QUANT10 = "01010";

// Each header is written by a fresh context of the fixture's settings, in its picture,
// sequence and slice states.
class Headers : public testing::Test {
 protected:
  Headers() {
    picture.coding_type = qorv::codec::PICTURE_INTRA;
    picture.quant = 10;
  }
  // Written bits of a header, checked against the count it returns.
  std::string Header(const std::function<int(EncoderContext&)>& writer) {
    // A new capture for each call lets one test change settings and call again without bits left
    // over from the call before.
    BitCapture capture(settings);
    capture.e.picture = picture;
    capture.e.sequence = sequence;
    capture.e.slice_state = slice_state;
    const int bits = writer(capture.e);
    std::string text = capture.Bits();
    EXPECT_EQ(bits, static_cast<int>(text.size()));
    return text;
  }
  qorv::encoder::CoderSettings settings = qorv_test::SettingsFor(QCIF);
  qorv::encoder::PictureState picture;
  qorv::encoder::SequenceState sequence;
  qorv::encoder::SliceState slice_state;
};

TEST_F(Headers, BaselineQcifIntraPicture) {
  // The format number is sent in three bits, 010 for QCIF, and the 0 after it marks an intra
  // picture. The fields add up to 50 bits.
  EXPECT_EQ(Header(qorv::encoder::WritePictureHeader), PSC + TR0 + PTYPE_1_5 + "010" "0" "0000" + QUANT10 + "0" "0");
}

TEST_F(Headers, BaselineTypeAndTemporalReferenceOfAPPicture) {
  picture.coding_type = qorv::codec::PICTURE_INTER;
  sequence.temporal_reference = 300;  // only its low 8 bits are sent
  settings.source_format = CIF16;
  picture.quant = 31;
  // 300 - 256 = 44 gives 00101100. CIF16 is format 5, or 101, the 1 after it marks an inter
  // picture, and 31 fills all five quantizer bits.
  EXPECT_EQ(Header(qorv::encoder::WritePictureHeader), PSC + "00101100" + PTYPE_1_5 + "101" "1" "0000" "11111" "0" "0");
}

TEST_F(Headers, ExtendedHeaderWithIndependentSegments) {  // -Y -g 1
  settings.isd_mode = true;
  settings.extended_ptype = true;
  // Format code 111 announces the extended fields, and the real format 010 follows further on.
  // Independent segments set the bit after eight zeros; slices, in the next test, set the one
  // after six.
  EXPECT_EQ(Header(qorv::encoder::WritePictureHeader), PSC + TR0 + PTYPE_1_5 + "111" "001" "010" "00000000" "1" "00" "1" "000" +
                                                  "000" "00000" "1" + "0" + QUANT10 + "0");
}

TEST_F(Headers, ExtendedHeaderWithSlicesCarriesSss) {
  settings.slice_mode = true;  // -K fs 500
  settings.extended_ptype = true;
  const std::string before_sss = PSC + TR0 + PTYPE_1_5 + "111" "001" "010" "000000" "1" "0000" "1" "000" + "000" "00000" "1" + "0";
  EXPECT_EQ(Header(qorv::encoder::WritePictureHeader), before_sss + "00" + QUANT10 + "0");
  settings.slice_shape = RECTANGULAR;
  settings.slice_order = qorv::encoder::ARBITRARY;
  // Only the two bits ahead of the quantizer change with shape and order, from 00 to 11; the rest
  // of the header keeps its layout.
  EXPECT_EQ(Header(qorv::encoder::WritePictureHeader), before_sss + "11" + QUANT10 + "0");
}

TEST_F(Headers, ExtensionBlockAnnouncesSubmodeAndHeaderExtension) {
  settings.hec_mode = true;  // -C alone
  // This stops before the last bit of a baseline header. That bit is 0 when nothing follows; here
  // it becomes the 1 that opens the extension block, and a 0 closes the block.
  const std::string baseline_body = PSC + TR0 + PTYPE_1_5 + "010" "0" "0000" + QUANT10 + "0";
  EXPECT_EQ(Header(qorv::encoder::WritePictureHeader), baseline_body + "1" "000" "1" "0001" "0");
  settings.hec_mode = false;
  settings.dp_submode = 3;
  EXPECT_EQ(Header(qorv::encoder::WritePictureExtension), "1" "011" "0" "0001" "0");
  // 13 - 8 = 5, sent as 101 in the three submode bits.
  settings.dp_submode = 13;  // sent modulo 8
  settings.hec_mode = true;
  EXPECT_EQ(Header(qorv::encoder::WritePictureExtension), "1" "101" "1" "0001" "0");
}

TEST_F(Headers, DataPartitionedPictureHeaderIsWrittenDirectly) {  // -9 3
  settings.dp_mode = true;
  settings.dp_submode = 3;
  testing::internal::CaptureStdout();  // the assembler marks its (empty) flush
  const std::string bits = Header([](EncoderContext& e) {
    qorv::encoder::InstallPacketAssembler(e);
    const int count = qorv::encoder::WritePictureHeader(e);
    // The sink is taken out before Header reads the bits. They must already be in the output by
    // then, as nothing here flushes the assembler after the header.
    e.bit_writer.SetPartitionSink(nullptr);
    return count;
  });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(bits, PSC + TR0 + PTYPE_1_5 + "010" "0" "0000" + QUANT10 + "0" + "1" "011" "0" "0001" "0");
}

// The trace line names the byte at which the picture's start code begins, in both modes.
TEST_F(Headers, TraceLineGivesFrameSizeAndStartOfPicture) {
  for (bool dp_mode : {false, true}) {
    SCOPED_TRACE(dp_mode);
    settings.dp_mode = dp_mode;
    BitCapture capture(settings);
    EncoderContext& e = capture.e;  // this case's own context
    std::FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    e.run_files.trace = trace;
    e.run_files.stream_open = true;
    if (dp_mode) qorv::encoder::InstallPacketAssembler(e);
    e.sequence.frame_number = 10;  // -a 10
    // Five bytes ahead of the header put the start code at byte 5, the last number of the expected
    // line.
    for (int i = 0; i < 5; ++i) e.bit_writer.PutByte(0xFF);
    testing::internal::CaptureStdout();
    qorv::encoder::WritePictureHeader(e);
    testing::internal::GetCapturedStdout();
    std::rewind(trace);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, trace), nullptr);
    EXPECT_STREQ(line, "10\t176\t144\t5\n");
    // A second read finds nothing, so one picture gives exactly one line.
    EXPECT_EQ(std::fgets(line, sizeof line, trace), nullptr);
    std::fclose(trace);
    e.run_files = qorv::encoder::RunFiles{};
  }
}

TEST_F(Headers, NoTraceLineWithoutOpenFiles) {
  std::FILE* trace = std::tmpfile();
  ASSERT_NE(trace, nullptr);
  Header([trace](EncoderContext& e) {
    e.run_files.trace = trace;  // stream file not open
    const int bits = qorv::encoder::WritePictureHeader(e);
    // The reset comes inside the callback because the context ends with Header, while the test
    // still needs the file open to check its length.
    e.run_files = qorv::encoder::RunFiles{};
    return bits;
  });
  EXPECT_EQ(std::ftell(trace), 0);
  std::fclose(trace);
}

TEST_F(Headers, GobHeaderWithAndWithoutHeaderExtension) {
  EXPECT_EQ(Header([](EncoderContext& e) { return qorv::encoder::WriteGobHeader(e, 3, 10); }),
            START_CODE + "00011" "00" + QUANT10 + "0");
  settings.hec_mode = true;
  sequence.temporal_reference = 300;
  picture.coding_type = qorv::codec::PICTURE_INTER;
  // The header extension sends the temporal reference (300 as 44), the picture type and the
  // quantizer again. It repeats the 12 passed in, not the picture's own quantizer of 10.
  EXPECT_EQ(Header([](EncoderContext& e) { return qorv::encoder::WriteGobHeader(e, 17, 12); }),
            START_CODE + "10001" "00" "01100" "1" "00101100" "1" "01100");
}

TEST_F(Headers, SliceHeaders) {
  struct Case {
    int format;
    int mba;
    const char* address;  // SEPB1, MBA, SEPB2
  };
  // Address widths grow with the format: 47 takes 6 bits in SQCIF, 6335 takes 13 in CIF16. CIF4
  // and CIF16 have one more marker bit after the address, which breaks up long runs of zeros that
  // could look like a start code.
  const Case cases[] = {
      {SQCIF, 47, "1" "101111"},
      {QCIF, 98, "1" "1100010"},
      {CIF, 5, "1" "000000101"},
      {CIF4, 1000, "1" "01111101000" "1"},
      {CIF16, 6335, "1" "1100010111111" "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    settings.source_format = c.format;
    const int mba = c.mba;
    EXPECT_EQ(Header([mba](EncoderContext& e) { return qorv::encoder::WriteSliceHeader(e, mba, 12); }),
              START_CODE + c.address + "01100" "1" "00" "0");
    // The first slice follows the picture header, so it carries neither a start code nor a
    // quantizer, only its address and a marker bit.
    EXPECT_EQ(Header([mba](EncoderContext& e) { return qorv::encoder::WriteFirstSliceHeader(e, mba); }),
              std::string(c.address) + "1");
  }
}

TEST_F(Headers, RectangularSliceHeadersCarryTheWidth) {
  settings.slice_mode = true;
  settings.slice_shape = RECTANGULAR;
  settings.hec_mode = true;
  // The third number is the width in macroblocks, sent less one: 4 as 0011 and 11 as 1010. The
  // current slice index picks the entry.
  slice_state.slices = {SliceRect{0, 0, 11, 9, 0}, SliceRect{0, 0, 4, 2, 1}};
  slice_state.current_slice = 1;
  sequence.temporal_reference = 7;
  // In a full slice header the width comes after the quantizer; in the first slice's short form it
  // comes straight after the address.
  EXPECT_EQ(Header([](EncoderContext& e) { return qorv::encoder::WriteSliceHeader(e, 2, 9); }),
            START_CODE + "1" "0000010" "01001" "0011" "1" "00" "1" "00000111" "0" "01001");
  slice_state.current_slice = 0;
  EXPECT_EQ(Header([](EncoderContext& e) { return qorv::encoder::WriteFirstSliceHeader(e, 0); }), "1" "0000000" "1010" "1");
}

TEST(FieldWidths, ByFormat) {
  // Formats count from 1, hence the index format - 1. QCIF has 99 macroblocks, so its highest
  // address, 98, needs 7 bits.
  const int mba[] = {6, 7, 9, 11, 13};
  const int swi[] = {4, 4, 5, 6, 7};
  for (int format = SQCIF; format <= CIF16; ++format) {
    EXPECT_EQ(qorv::codec::MbaWidth(format), mba[format - 1]);
    EXPECT_EQ(qorv::codec::SwiWidth(format), swi[format - 1]);
  }
  for (int format : {0, 6, -1}) {
    EXPECT_EQ(qorv::codec::MbaWidth(format), 0);
    EXPECT_EQ(qorv::codec::SwiWidth(format), 0);
  }
}

// The slice address and width fields have no width outside the five formats.
TEST_F(Headers, IllegalFormatIsFatal) {
  settings.slice_mode = true;
  settings.slice_shape = RECTANGULAR;
  slice_state.slices = {SliceRect{0, 0, 11, 9, 0}};
  for (int format : {0, 6, -1}) {
    SCOPED_TRACE(format);
    settings.source_format = format;
    try {
      Header([](EncoderContext& e) { return qorv::encoder::WriteSliceHeader(e, 0, 10); });
      // Reached only if the writer returns, since the fatal error arrives as a thrown RunEnd that
      // leaves Header before its own checks.
      ADD_FAILURE() << "no error";
    } catch (const qorv::encoder::RunEnd& end) {
      EXPECT_EQ(end.status, 255);
      EXPECT_EQ(end.message, "Illegal coding format\n");
    }
  }
}

}  // namespace
