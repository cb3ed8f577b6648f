// A P picture whose one GOB is cut out of the stream: the lost rows follow the motion of the
// rows around them, so over the GOBs they come closer to the undamaged decode than the
// previous picture's rows copied in place, and every other row still decodes exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/picture_header.h"
#include "decoder/syntax/segment_header.h"
#include "support/encoder_reconstructions.h"
#include "support/stream_cuts.h"

using qorv::codec::Image;

namespace {

constexpr int kPels = 176;
constexpr int kPicture = 2;  // a P picture

// Squared luminance error over the GOB's rows of `lum` against `clean`.
long long RowError(const std::vector<std::uint8_t>& lum, const std::vector<std::uint8_t>& clean, int gob) {
  long long sum = 0;
  for (std::size_t i = static_cast<std::size_t>(16 * gob) * kPels; i < static_cast<std::size_t>(16 * gob + 16) * kPels; ++i) {
    const int d = lum[i] - clean[i];
    sum += d * d;
  }
  return sum;
}

std::vector<Image> DecodeAll(const std::vector<std::uint8_t>& stream, int* concealed) {
  qorv::decoder::DecoderContext context;
  std::vector<Image> pictures;
  qorv::decoder::DecodeStream(context, stream,
                              [&](const qorv::decoder::DecodedPicture& p) { pictures.push_back(*p.image); });
  *concealed = context.damage.concealed_macroblocks;
  return pictures;
}

TEST(MotionConcealment, LostGobFollowsTheMotionAroundIt) {
  const qorv_test::EncodedPictures encoded =
      qorv_test::EncodeWithReconstructions(QORV_SOURCE_DIR "/samples/vtest.qcif", {"-a", "0", "-b", "4", "-S", "0", "-g", "1"});
  const std::vector<std::size_t> starts = qorv::decoder::FindPictureStarts(encoded.stream);
  ASSERT_GT(starts.size(), static_cast<std::size_t>(kPicture + 1));
  ASSERT_EQ(encoded.reconstructions.size(), starts.size());
  const qorv::decoder::BitReader reader(encoded.stream.data(), encoded.stream.size());
  const std::size_t picture_end = 8 * starts[kPicture + 1];

  long long concealed_error = 0;
  long long copied_error = 0;
  for (int gob = 1; gob < 8; ++gob) {
    SCOPED_TRACE("GOB " + std::to_string(gob));
    // The picture's start codes after its header are its GOB headers, one per row (-g 1).
    std::size_t from = qorv::decoder::FindStartCode(reader, 8 * starts[kPicture] + qorv::decoder::PSC_BITS);
    for (int k = 1; k < gob; ++k) from = qorv::decoder::FindStartCode(reader, from + 1);
    const std::size_t to = qorv::decoder::FindStartCode(reader, from + 1);
    ASSERT_LT(to, picture_end);
    int concealed = 0;
    const std::vector<Image> decoded = DecodeAll(qorv_test::WithoutBits(encoded.stream, from, to), &concealed);
    ASSERT_EQ(decoded.size(), encoded.reconstructions.size());
    EXPECT_EQ(concealed, 11);  // one row of QCIF macroblocks

    const Image& clean = encoded.reconstructions[kPicture];
    const Image& damaged = decoded[kPicture];
    for (int other = 0; other < 9; ++other) {
      if (other != gob) {
        EXPECT_EQ(RowError(damaged.lum, clean.lum, other), 0) << "row " << other;
      }
    }
    const long long concealed_here = RowError(damaged.lum, clean.lum, gob);
    const long long copied_here = RowError(encoded.reconstructions[kPicture - 1].lum, clean.lum, gob);
    concealed_error += concealed_here;
    copied_error += copied_here;
  }
  // Over the seven cases the error is well below the copy's (about half here, not every row).
  EXPECT_LT(3 * concealed_error, 2 * copied_error) << concealed_error << " against " << copied_error;
}

}  // namespace
