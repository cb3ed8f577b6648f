// Runs the encoder in this process and keeps its stream and every reconstructed picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/driver/sequence_loop.h"
#include "support/encoder_setup.h"
#include "support/stream_capture.h"

namespace qorv_test {

struct EncodedPictures {
  std::vector<std::uint8_t> stream;
  std::vector<qorv::codec::Image> reconstructions;
};

// Options after "-i <input>".
inline EncodedPictures EncodeWithReconstructions(const std::string& input, const std::vector<std::string>& options) {
  const std::unique_ptr<qorv::encoder::EncoderContext> context = EncoderFor(input, options);
  qorv::encoder::EncoderContext& e = *context;
  EncodedPictures encoded;
  {
    CapturedStream stream(e);
    qorv::encoder::driver::SequenceTotals totals;
    totals.reconstruction_tap = [&encoded](const qorv::codec::Image& image) {
      encoded.reconstructions.push_back(image);
    };
    qorv::encoder::driver::CodeSequence(e, totals);
    encoded.stream = stream.Bytes();
  }
  return encoded;
}

}  // namespace qorv_test
