// Captures stream bytes in memory, records the calls handed to the packet assembler, and
// shows streams as bit strings for comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv_test {

// Points the context's stream at a memory sink for the life of the object.
class CapturedStream {
 public:
  explicit CapturedStream(qorv::EncoderContext& e) : e_(e) { qorv::SetStreamSink(e_, &sink_); }
  ~CapturedStream() { qorv::SetStreamSink(e_, nullptr); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  // Everything written so far, the writer's buffer included.
  const std::vector<std::uint8_t>& Bytes() {
    qorv::FlushStream(e_);
    return sink_.bytes;
  }
  void Clear() {
    qorv::FlushStream(e_);
    sink_.bytes.clear();
  }

 private:
  qorv::EncoderContext& e_;
  qorv::MemorySink sink_;
};

// The low `count` bits of `value`, most significant first.
inline std::string BitString(std::uint32_t value, int count) {
  std::string bits;
  for (int bit = count - 1; bit >= 0; --bit) bits += ((value >> bit) & 1) ? '1' : '0';
  return bits;
}

inline std::string BitString(const std::vector<std::uint8_t>& bytes) {
  std::string bits;
  for (std::uint8_t byte : bytes) bits += BitString(byte, 8);
  return bits;
}

struct WriteCall {
  int count;
  std::uint32_t value;
  int error_flag;
  int element;
};

// Records every call handed to the context's packet assembler while it lives.
class CallRecorder {
 public:
  explicit CallRecorder(qorv::EncoderContext& e) : e_(e) {
    qorv::Packets(e_).tap = [this](int count, std::uint32_t value, int flag, int element) {
      calls.push_back({count, value, flag, element});
    };
  }
  ~CallRecorder() { qorv::Packets(e_).tap = nullptr; }
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;
  std::vector<WriteCall> calls;

 private:
  qorv::EncoderContext& e_;
};

// The bits of the calls in the order written (the stream the plain writer gives them).
inline std::string CallBits(const std::vector<WriteCall>& calls) {
  std::string bits;
  for (const WriteCall& call : calls) bits += BitString(call.value, call.count);
  return bits;
}

}  // namespace qorv_test
