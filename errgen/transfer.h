// The two jobs of the program over buffered streams: copying with inverted bits, and writing
// an error pattern. Both draw eight times per byte in the same order.
#pragma once

#include <cstdint>
#include <cstdio>

#include "errgen/uniform_random.h"

namespace zekra {

constexpr size_t TRANSFER_BLOCK_BYTES = 1 << 16;

enum class TransferStatus { DONE, READ_FAILED, WRITE_FAILED };

struct TransferOutcome {
  TransferStatus status = TransferStatus::DONE;
  int error_number = 0;  // errno of the failed read or write
  uint64_t bytes = 0;    // bytes written
};

// Copies input to output up to its end, inverting each bit when its draw is below ber.
TransferOutcome CopyWithErrors(std::FILE* input, std::FILE* output, RandomState& state, double ber);

// Writes `bytes` bytes whose 1 bits mark the hit positions; nothing when bytes <= 0.
TransferOutcome WriteErrorPattern(std::FILE* output, int64_t bytes, RandomState& state, double ber);

}  // namespace zekra
