// Runs the encoder in this process and keeps its stream and every reconstructed picture.
#pragma once

#include <string>
#include <vector>

#include "encoder/common/coder_state.h"
#include "encoder/driver/sequence_loop.h"
#include "support/encoder_setup.h"
#include "support/stream_capture.h"

namespace qorv_test {

struct EncodedPictures {
  std::vector<std::uint8_t> stream;
  std::vector<qorv::Image> reconstructions;
};

// Options after "-i <input>".
inline EncodedPictures EncodeWithReconstructions(const std::string& input, const std::vector<std::string>& options) {
  SetUpEncoder(input, options);
  EncodedPictures encoded;
  {
    CapturedStream stream;
    qorv::SequenceTotals totals;
    totals.reconstruction_tap = [&encoded](const qorv::Image& image) { encoded.reconstructions.push_back(image); };
    qorv::CodeSequence(totals);
    encoded.stream = stream.Bytes();
  }
  return encoded;
}

}  // namespace qorv_test
