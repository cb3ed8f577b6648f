/*
 * Checks how pictures are allocated, pooled and read from raw 4:2:0 files. The reading tests write
 * their own files into the fixture's scratch directory, give each plane a value that tells picture
 * and plane apart, and get pictures back through ReadImage. Failures go through a helper that
 * turns the thrown RunEnd into text, so printed output and fatal message compare as one string.
 * Stdout is captured around reads, and one capture has to end before the next starts.
 */
#include "encoder/driver/picture_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "support/program_run.h"
#include "support/encoder_context.h"

namespace qorv::encoder::driver {
namespace {

using qorv_test::ScratchDir;

constexpr int kLum = 176 * 144;
constexpr int kChroma = kLum / 4;

// Picture n of a test file: luminance n, Cb 100 + n, Cr 200 + n; so a wrong offset or
// plane order shows in the values read.
void AppendPicture(std::ofstream& file, int n) {
  // The three values fit in a byte only while n is below 56, as 200 + 55 is 255. Picture 4 is
  // 25344 bytes of 4, then 6336 of 104 and 6336 of 204.
  file << std::string(kLum, static_cast<char>(n)) << std::string(kChroma, static_cast<char>(100 + n))
       << std::string(kChroma, static_cast<char>(200 + n));
}

class PictureStoreTest : public qorv_test::EncoderTest {
 protected:
  PictureStoreTest() : EncoderTest(codec::QCIF) {}

  std::string WriteSequence(const std::string& name, int pictures, int header_bytes, int cut_bytes = 0) {
    const std::string path = (dir_ / name).string();
    {
      std::ofstream file(path, std::ios::binary);
      file << std::string(header_bytes, '\x7f');
      for (int n = 0; n < pictures; ++n) AppendPicture(file, n);
    }
    // The block above has closed the stream, so all bytes are written before the size is read and
    // cut.
    if (cut_bytes) std::filesystem::resize_file(path, std::filesystem::file_size(path) - cut_bytes);
    return path;
  }

  // What ReadImage prints before its fatal message and the message, or "" when it returns.
  std::string FatalMessageOfRead(const std::string& path, int number, int header_bytes) {
    ::testing::internal::CaptureStdout();
    // The capture has to be ended on both paths, since gtest allows one stdout capturer at a time;
    // on a normal return the text is dropped.
    try {
      ReadImage(e, path, number, header_bytes);
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.status, 255);
      return ::testing::internal::GetCapturedStdout() + end.message;
    }
    ::testing::internal::GetCapturedStdout();
    return "";
  }

  static void ExpectPicture(const codec::Image& image, int n) {
    // The sizes are asserted first because front() and back() of an empty plane are undefined. A
    // failed ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(image.lum.size(), static_cast<std::size_t>(kLum));
    ASSERT_EQ(image.cb.size(), static_cast<std::size_t>(kChroma));
    ASSERT_EQ(image.cr.size(), static_cast<std::size_t>(kChroma));
    EXPECT_EQ(image.lum.front(), n);
    EXPECT_EQ(image.lum.back(), n);
    EXPECT_EQ(image.cb.front(), 100 + n);
    EXPECT_EQ(image.cb.back(), 100 + n);
    EXPECT_EQ(image.cr.front(), 200 + n);
    EXPECT_EQ(image.cr.back(), 200 + n);
  }

  ScratchDir dir_;
};

TEST_F(PictureStoreTest, InitImageSizesPlanes) {
  codec::ImagePtr image = InitImage(128 * 96);
  EXPECT_EQ(image->lum.size(), 12288u);
  EXPECT_EQ(image->cr.size(), 3072u);
  EXPECT_EQ(image->cb.size(), 3072u);
  ImagePool pool;
  const std::uint8_t* planes = image->lum.data();
  FreeImage(pool, image);
  EXPECT_EQ(image, nullptr);
  // Handed out again at its size; a picture of another size is a new one.
  codec::ImagePtr again = TakeImage(pool, 128 * 96);
  EXPECT_EQ(again->lum.data(), planes);
  // With the 128 x 96 picture back in the pool, the QCIF request must not get it.
  FreeImage(pool, again);
  codec::ImagePtr other = TakeImage(pool, 176 * 144);
  EXPECT_EQ(other->lum.size(), 25344u);
  EXPECT_EQ(other->cb.size(), 6336u);
}

TEST_F(PictureStoreTest, ReadsPictureByNumberWithAndWithoutHeader) {
  const std::string plain = WriteSequence("plain.yuv", 10, 0);
  const std::string headed = WriteSequence("headed.yuv", 10, 16);
  ::testing::internal::CaptureStdout();
  codec::ImagePtr last = ReadImage(e, plain, 9, 0);
  codec::ImagePtr first = ReadImage(e, headed, 0, 16);
  codec::ImagePtr middle = ReadImage(e, headed, 4, 16);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Reading image no: 9\nReading image no: 0\nReading image no: 4\n");
  ExpectPicture(*last, 9);
  ExpectPicture(*first, 0);
  ExpectPicture(*middle, 4);
}

TEST_F(PictureStoreTest, ReadFailuresAreFatalWithTheirMessages) {
  const std::string ten = WriteSequence("ten.yuv", 10, 0);
  // Numbers run from 0 to 9, so picture 10 would start exactly at the file's end and it is the
  // read that fails.
  EXPECT_EQ(FatalMessageOfRead(ten, 10, 0),
            "Reading image no: 10\nError in reading image no: 10\nFrom file: " + ten + "\n");
  // One byte short in the last plane (Cr) is still a failed picture.
  const std::string cut = WriteSequence("cut.yuv", 2, 0, 1);
  EXPECT_EQ(FatalMessageOfRead(cut, 0, 0), "");
  EXPECT_EQ(FatalMessageOfRead(cut, 1, 0),
            "Reading image no: 1\nError in reading image no: 1\nFrom file: " + cut + "\n");
  const std::string missing = (dir_ / "missing.yuv").string();
  EXPECT_EQ(FatalMessageOfRead(missing, 0, 0), "Unable to open image_file: " + missing + "\n");
  EXPECT_EQ(FatalMessageOfRead(ten, -1, 0), "Error in seeking image no: -1\nFrom file: " + ten + "\n");
}

TEST_F(PictureStoreTest, OffsetsBeyond2GiBAreFormedIn64Bits) {
  // 16CIF pictures: picture 1000 starts past 2^31 bytes. A sparse file holds it cheaply.
  Remake(qorv_test::SettingsFor(codec::CIF16));
  // 2433024 bytes, so picture 1000 starts at 2433024000, above the 32-bit limit of 2147483647. The
  // type makes the later products 64-bit.
  const std::int64_t picture_bytes = 1408 * 1152 * 3 / 2;
  const std::string path = (dir_ / "sparse.yuv").string();
  {
    std::ofstream file(path, std::ios::binary);
  }
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(picture_bytes * 1001));
  {
    // Opening for both in and out keeps the content; out alone would truncate the file to nothing.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(picture_bytes * 1000);
    file.put('\x33');
  }
  ::testing::internal::CaptureStdout();
  codec::ImagePtr image = ReadImage(e, path, 1000, 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(image->lum[0], 0x33);
  EXPECT_EQ(image->lum[1], 0);
}

}  // namespace
}  // namespace qorv::encoder::driver
