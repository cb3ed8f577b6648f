// Captures stream bytes in memory, reaches the packet assembler behind a context's writer,
// and shows streams as bit strings for comparison.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv_test {

// Points the context's stream at a memory sink for the life of the object.
class CapturedStream {
 public:
  explicit CapturedStream(qorv::encoder::EncoderContext& e) : e_(e) { e_.bit_writer.SetSink(&sink_); }
  ~CapturedStream() { e_.bit_writer.SetSink(nullptr); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  // Everything written so far, the writer's buffer included.
  const std::vector<std::uint8_t>& Bytes() {
    e_.bit_writer.Flush();
    return sink_.bytes;
  }
  void Clear() {
    e_.bit_writer.Flush();
    sink_.bytes.clear();
  }
  // Points the stream of a context made again in the same place at the sink again.
  void Attach() { e_.bit_writer.SetSink(&sink_); }

 private:
  qorv::encoder::EncoderContext& e_;
  qorv::encoder::MemorySink sink_;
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

// The packet assembler of a context with data partitioning on (a test failure without one).
inline qorv::encoder::PacketAssembler& AssemblerOf(qorv::encoder::EncoderContext& e) {
  auto* assembler = dynamic_cast<qorv::encoder::PacketAssembler*>(e.bit_writer.partition_sink());
  if (assembler == nullptr) {
    ADD_FAILURE() << "no packet assembler behind the bit writer";
    std::abort();
  }
  return *assembler;
}

}  // namespace qorv_test
