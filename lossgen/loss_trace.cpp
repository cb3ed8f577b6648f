#include "lossgen/loss_trace.h"

#include <string>

namespace volmar {
namespace {

// Empty where a packet has no such field.
std::string Field(long long value) { return value < 0 ? std::string() : std::to_string(value); }

}  // namespace

void WriteTraceHeader(std::FILE* trace) { std::fputs(LOSS_TRACE_HEADER, trace); }

void WriteTraceLine(std::FILE* trace, const Packet& packet, double send_ms, bool lost) {
  char send_time[32] = "";
  if (send_ms >= 0.0) std::snprintf(send_time, sizeof send_time, "%.3f", send_ms);
  std::fprintf(trace, "%llu,%llu,%llu,%s,%s,%s,%s,%d\n", static_cast<unsigned long long>(packet.index),
               static_cast<unsigned long long>(packet.first_bit),
               static_cast<unsigned long long>(packet.bits), PacketStartName(packet.start),
               Field(packet.picture).c_str(), Field(packet.number).c_str(), send_time, lost ? 1 : 0);
}

}  // namespace volmar
