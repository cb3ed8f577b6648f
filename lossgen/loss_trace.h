// The loss trace: a header line, then one CSV line per packet or piece.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "lossgen/packetiser.h"

namespace volmar {

constexpr const char* LOSS_TRACE_HEADER = "index,first_bit,bits,starts_with,picture,gob_or_mba,send_ms,lost\n";

constexpr int64_t NO_SEND_TIME = -1;  // written as an empty field

// The send time in microseconds, rounded: bits sent before a packet over the bit rate;
// NO_SEND_TIME without a bit rate.
int64_t SendMicroseconds(uint64_t sent_bits, int32_t bitrate);

// The trace has a line per packet and must not slow the copy down: lines are formatted by
// hand and collected into blocks. The first write error is kept with its errno (later
// writes are skipped), as the stream's flush at closing may no longer know the cause.
class LossTrace {
 public:
  explicit LossTrace(std::FILE* file);  // writes the header line
  ~LossTrace() { Flush(); }
  LossTrace(const LossTrace&) = delete;
  LossTrace& operator=(const LossTrace&) = delete;

  void Line(const Packet& packet, int64_t send_us, bool lost);
  void Flush();
  int error_number() const { return error_number_; }  // 0 while every write went through

 private:
  void Put(const char* data, size_t size);

  std::FILE* file_;
  std::vector<char> block_;
  size_t used_ = 0;
  int error_number_ = 0;
};

}  // namespace volmar
