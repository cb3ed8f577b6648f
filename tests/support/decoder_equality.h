// Decodes an undamaged stream of the encoder and holds every picture to the encoder's own
// reconstruction.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "support/encoder_reconstructions.h"

namespace qorv_test {

// Keeps a copy of each picture the decoder delivers, then compares the list with the encoder's
// reconstructions in order, plane by plane. It also demands that no damage was recorded and no
// picture was concealed, so a match cannot come from concealment.
inline void ExpectDecodedAsReconstructed(const EncodedPictures& encoded) {
  qorv::decoder::DecoderContext context;
  std::vector<qorv::decoder::DecodedPicture> decoded;
  qorv::decoder::DecodeStream(context, encoded.stream, [&decoded](const qorv::decoder::DecodedPicture& p) {
    qorv::decoder::DecodedPicture copy;
    copy.image = std::make_unique<qorv::codec::Image>(*p.image);
    copy.concealed = p.concealed;
    decoded.push_back(std::move(copy));
  });
  // Asserted before the loop, which indexes both lists by the same number; on failure only this
  // function returns, not the calling test.
  ASSERT_EQ(decoded.size(), encoded.reconstructions.size());
  EXPECT_FALSE(context.damage.Any());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    SCOPED_TRACE("picture " + std::to_string(i));
    EXPECT_EQ(decoded[i].concealed, 0);
    EXPECT_TRUE(decoded[i].image->lum == encoded.reconstructions[i].lum);
    EXPECT_TRUE(decoded[i].image->cb == encoded.reconstructions[i].cb);
    EXPECT_TRUE(decoded[i].image->cr == encoded.reconstructions[i].cr);
  }
}

}  // namespace qorv_test
