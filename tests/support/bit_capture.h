// Captures the stream bits of in-process writer calls as a text of '0' and '1', pending
// (not yet byte-complete) bits included.
#pragma once

#include <cstdint>
#include <string>

#include "encoder/common/coder_state.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv_test {

inline std::string BitText(std::uint32_t value, int count) {
  std::string text;
  for (int i = count - 1; i >= 0; --i) text += ((value >> i) & 1) ? '1' : '0';
  return text;
}

// Fresh coder state and an empty writer whose bytes go to memory.
class BitCapture {
 public:
  BitCapture() {
    qorv::ResetCoderState();
    qorv::ResetErrorInjection();
    qorv::ResetStreamOutput();
    qorv::InitBitWriter();
    qorv::SetStreamSink(&sink_);
  }
  ~BitCapture() { qorv::ResetStreamOutput(); }
  BitCapture(const BitCapture&) = delete;
  BitCapture& operator=(const BitCapture&) = delete;

  // Every bit written since construction (or the last Clear), in order.
  std::string Bits() {
    qorv::FlushStream();
    std::string text;
    for (std::uint8_t byte : sink_.bytes) text += BitText(byte, 8);
    std::uint8_t pending = 0;
    const int count = qorv::PeekPendingBits(&pending);
    return text + BitText(pending, count);
  }

  const std::vector<std::uint8_t>& Bytes() {
    qorv::FlushStream();
    return sink_.bytes;
  }

  // Forgets what was written so far, pending bits included.
  void Clear() {
    qorv::FlushStream();
    sink_.bytes.clear();
    qorv::InitBitWriter();
  }

 private:
  qorv::MemorySink sink_;
};

}  // namespace qorv_test
