// The encoder partitions packets for every submode but 0 and announces the submode's low three
// bits; the decoder must read each of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "support/encoder_reconstructions.h"
#include "support/test_name.h"

namespace {

class EverySubmode : public testing::TestWithParam<const char*> {};

TEST_P(EverySubmode, DecodesLikeTheEncoder) {
  const qorv_test::EncodedPictures encoded = qorv_test::EncodeWithReconstructions(
      QORV_SOURCE_DIR "/samples/vtest.qcif", {"-a", "0", "-b", "3", "-9", GetParam()});
  ASSERT_EQ(encoded.reconstructions.size(), 2u);
  qorv::decoder::DecoderContext context;
  std::vector<qorv::codec::Image> decoded;
  qorv::decoder::DecodeStream(context, encoded.stream,
                        [&decoded](const qorv::decoder::DecodedPicture& p) { decoded.push_back(*p.image); });
  ASSERT_EQ(decoded.size(), encoded.reconstructions.size());
  EXPECT_FALSE(context.damage.Any());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    EXPECT_TRUE(decoded[i].lum == encoded.reconstructions[i].lum) << "picture " << i;
  }
}

// Every submode but 0 and 5 partitions alike; -1 and 99 are sent in 3 bits as 7 and 3.
INSTANTIATE_TEST_SUITE_P(Read, EverySubmode, testing::Values("1", "2", "3", "6", "7", "99", "-1"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return "Submode" + qorv_test::TestName(info.param);
                         });

}  // namespace
