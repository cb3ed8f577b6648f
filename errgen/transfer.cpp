/*
 * Moves data in blocks through one buffer, with InvertRandomBits changing each block before
 * WriteBlock sends it out. The generator state is passed by reference and carries on from block to
 * block, so the block size does not affect which bits are hit. Both loops stop at the first failed
 * write.
 */
#include "errgen/transfer.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "errgen/block_errors.h"

namespace zekra {
namespace {

bool WriteBlock(std::FILE* output, const uint8_t* data, size_t count, TransferOutcome& outcome) {
  // Clearing errno keeps an older error from being blamed for a short write.
  errno = 0;
  const size_t written = std::fwrite(data, 1, count, output);
  // A partial write still counts the bytes that were accepted.
  outcome.bytes += written;
  if (written == count) return true;
  outcome.status = TransferStatus::WRITE_FAILED;
  outcome.error_number = errno != 0 ? errno : EIO;
  return false;
}

}  // namespace

TransferOutcome CopyWithErrors(std::FILE* input, std::FILE* output, RandomState& state, double ber) {
  TransferOutcome outcome;
  std::vector<uint8_t> block(TRANSFER_BLOCK_BYTES);
  for (;;) {
    errno = 0;
    const size_t count = std::fread(block.data(), 1, block.size(), input);
    // Saved right away, because WriteBlock resets errno before the read failure is handled.
    const int read_error = errno;
    const bool failed = std::ferror(input) != 0;
    InvertRandomBits(state, ber, block.data(), count);
    if (count > 0 && !WriteBlock(output, block.data(), count, outcome)) return outcome;
    if (failed) {
      // What was read before the failure is kept, but the copy is not complete.
      outcome.status = TransferStatus::READ_FAILED;
      outcome.error_number = read_error != 0 ? read_error : EIO;
      return outcome;
    }
    // A short block means the end of input. An input of exactly 65536 bytes takes a second read,
    // which returns 0 and writes nothing.
    if (count < block.size()) return outcome;
  }
}

TransferOutcome WriteErrorPattern(std::FILE* output, int64_t bytes, RandomState& state, double ber) {
  TransferOutcome outcome;
  std::vector<uint8_t> block(TRANSFER_BLOCK_BYTES);
  for (int64_t left = bytes; left > 0;) {
    // For 70000 bytes the blocks are 65536 and then 4464.
    const size_t count = left < static_cast<int64_t>(block.size()) ? static_cast<size_t>(left)
                                                                  : block.size();
    // Inversion works by XOR, so the buffer must be zeroed again each time or the previous block's
    // pattern would mix in.
    std::memset(block.data(), 0, count);
    InvertRandomBits(state, ber, block.data(), count);
    if (!WriteBlock(output, block.data(), count, outcome)) return outcome;
    left -= static_cast<int64_t>(count);
  }
  return outcome;
}

}  // namespace zekra
