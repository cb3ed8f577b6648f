// Captures the stream bits of in-process writer calls as a text of '0' and '1', pending
// (not yet byte-complete) bits included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/syntax/bit_writer.h"
#include "support/encoder_context.h"
#include "support/stream_capture.h"

namespace qorv_test {

// A bit writer on its own, its bytes kept in memory: all a code writer needs.
class WriterCapture {
 public:
  WriterCapture() { writer.SetSink(&sink_); }
  WriterCapture(const WriterCapture&) = delete;
  WriterCapture& operator=(const WriterCapture&) = delete;

  // Every bit written, in order, pending bits included.
  std::string Bits() {
    writer.Flush();
    std::uint8_t pending = 0;
    const int count = writer.PeekPending(&pending);
    return BitString(sink_.bytes) + BitString(pending, count);
  }
  // The whole bytes written, the writer's buffer included.
  const std::vector<std::uint8_t>& Bytes() {
    writer.Flush();
    return sink_.bytes;
  }

  qorv::encoder::BitWriter writer;

 private:
  qorv::encoder::MemorySink sink_;
};

// A fresh context of the given settings (or picture size) whose writer's bytes go to memory.
class BitCapture {
 public:
  explicit BitCapture(const qorv::encoder::CoderSettings& settings) : e(settings), stream_(e) {}
  explicit BitCapture(int source_format = qorv::codec::QCIF) : BitCapture(SettingsFor(source_format)) {}
  BitCapture(const BitCapture&) = delete;
  BitCapture& operator=(const BitCapture&) = delete;

  // Every bit written since construction (or the last Clear), in order.
  std::string Bits() {
    const std::string text = BitString(stream_.Bytes());
    std::uint8_t pending = 0;
    const int count = e.bit_writer.PeekPending(&pending);
    return text + BitString(pending, count);
  }

  const std::vector<std::uint8_t>& Bytes() { return stream_.Bytes(); }

  // Forgets what was written so far, pending bits included.
  void Clear() {
    stream_.Clear();
    e.bit_writer.ClearPending();
  }

  qorv::encoder::EncoderContext e;

 private:
  CapturedStream stream_;
};

}  // namespace qorv_test
