// Captures the stream bits of in-process writer calls as a text of '0' and '1', pending
// (not yet byte-complete) bits included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/common/coder_state.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/syntax/bit_writer.h"
#include "support/stream_capture.h"

namespace qorv_test {

// Fresh coder state and an empty writer whose bytes go to memory.
class BitCapture {
 public:
  BitCapture() = default;
  ~BitCapture() { qorv::ResetStreamOutput(); }
  BitCapture(const BitCapture&) = delete;
  BitCapture& operator=(const BitCapture&) = delete;

  // Every bit written since construction (or the last Clear), in order.
  std::string Bits() {
    const std::string text = BitString(stream_.Bytes());
    std::uint8_t pending = 0;
    const int count = qorv::PeekPendingBits(&pending);
    return text + BitString(pending, count);
  }

  const std::vector<std::uint8_t>& Bytes() { return stream_.Bytes(); }

  // Forgets what was written so far, pending bits included.
  void Clear() {
    stream_.Clear();
    qorv::InitBitWriter();
  }

 private:
  // Runs before the stream is captured, so the reset output does not drop the new sink.
  struct FreshState {
    FreshState() {
      qorv::ResetCoderState();
      qorv::ResetErrorInjection();
      qorv::ResetStreamOutput();
      qorv::InitBitWriter();
    }
  };
  FreshState fresh_;
  CapturedStream stream_;
};

}  // namespace qorv_test
