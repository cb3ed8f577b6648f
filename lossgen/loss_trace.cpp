/*
 * Formats CSV lines straight into a block, which is written out when the next line might not fit.
 * The helpers take the write position and return the one after their text, so Line chains them
 * field by field. Flush hands the block to Put, which keeps the first error and skips later
 * writes. The FILE must stay open until the LossTrace is gone, as its destructor flushes.
 */
#include "lossgen/loss_trace.h"

#include <cerrno>
#include <cstring>

namespace volmar {
namespace {

constexpr int MICROSECONDS_PER_MS = 1000;
constexpr size_t TRACE_BLOCK_BYTES = 1 << 16;
constexpr size_t LONGEST_LINE = 160;  // six numbers of at most 20 digits, a word and separators

// Digits come out lowest first and are copied back in reverse: 507 is stored as 7, 0, 5.
char* Unsigned(char* at, unsigned long long value) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *at++ = digits[--count];
  return at;
}

// Appends the number, or nothing when it is negative (a field the packet does not have).
char* Number(char* at, long long value) {
  return value < 0 ? at : Unsigned(at, static_cast<unsigned long long>(value));
}

char* Text(char* at, const char* text) {
  const size_t length = std::strlen(text);
  std::memcpy(at, text, length);
  return at + length;
}

// Milliseconds with three decimals.
char* Milliseconds(char* at, int64_t us) {
  if (us < 0) return at;
  at = Unsigned(at, static_cast<unsigned long long>(us / MICROSECONDS_PER_MS));
  // Padded to three digits by hand: 1005 us leaves a fraction of 5 and gives 1.005, not 1.5.
  const int fraction = static_cast<int>(us % MICROSECONDS_PER_MS);
  *at++ = '.';
  *at++ = static_cast<char>('0' + fraction / 100);
  *at++ = static_cast<char>('0' + fraction / 10 % 10);
  *at++ = static_cast<char>('0' + fraction % 10);
  return at;
}

}  // namespace

int64_t SendMicroseconds(uint64_t sent_bits, int32_t bitrate) {
  if (bitrate <= 0) return NO_SEND_TIME;
  const uint64_t rate = static_cast<uint64_t>(bitrate);
  // Whole seconds and the rest apart, so that no product overflows.
  const uint64_t seconds = sent_bits / rate;
  const uint64_t rest = sent_bits % rate;
  // Adding half the rate rounds to the nearest microsecond: 2 bits at 3 bit/s give (2000000 + 1) /
  // 3 = 666667.
  return static_cast<int64_t>(seconds * 1000000 + (rest * 1000000 + rate / 2) / rate);
}

LossTrace::LossTrace(std::FILE* file) : file_(file), block_(TRACE_BLOCK_BYTES) {
  Put(LOSS_TRACE_HEADER, std::strlen(LOSS_TRACE_HEADER));
}

void LossTrace::Put(const char* data, size_t size) {
  if (error_number_ != 0) return;
  // Cleared so that an errno left by an earlier call is not taken for the cause of this failure.
  errno = 0;
  if (std::fwrite(data, 1, size, file_) != size) error_number_ = errno != 0 ? errno : EIO;
}

void LossTrace::Flush() {
  if (used_ > 0) Put(block_.data(), used_);
  used_ = 0;
}

void LossTrace::Line(const Packet& packet, int64_t send_us, bool lost) {
  if (block_.size() - used_ < LONGEST_LINE) Flush();
  // Taken after the possible Flush, which moves used_ back to 0.
  char* const line = block_.data() + used_;
  char* at = Unsigned(line, packet.index);
  *at++ = ',';
  at = Unsigned(at, packet.first_bit);
  *at++ = ',';
  at = Unsigned(at, packet.bits);
  *at++ = ',';
  at = Text(at, PacketStartName(packet.start));
  *at++ = ',';
  at = Number(at, packet.picture);
  *at++ = ',';
  at = Number(at, packet.number);
  *at++ = ',';
  at = Milliseconds(at, send_us);
  *at++ = ',';
  *at++ = lost ? '1' : '0';
  *at++ = '\n';
  used_ += static_cast<size_t>(at - line);
}

}  // namespace volmar
