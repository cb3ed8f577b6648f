/*
 * Reads a file in blocks into one buffer and keeps the bytes not yet released. Release() only
 * moves a mark; a later Reach() that lacks room for a block shifts the kept bytes to the front or
 * grows the buffer, so a pointer from At() must not be used after another Reach().
 */
#include "lossgen/input_window.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace volmar {

InputWindow::InputWindow(std::FILE* file) : file_(file), buffer_(2 * READ_BLOCK_BYTES) {}

bool InputWindow::Reach(uint64_t end_byte) {
  while (end() < end_byte && !exhausted_) {
    if (held_ + READ_BLOCK_BYTES > buffer_.size()) {
      // Drop what is released, then grow only if the kept part still leaves no room.
      const size_t dropped = static_cast<size_t>(keep_ - base_);
      std::memmove(buffer_.data(), buffer_.data() + dropped, held_ - dropped);
      held_ -= dropped;
      base_ = keep_;
      if (held_ + READ_BLOCK_BYTES > buffer_.size()) buffer_.resize(2 * buffer_.size());
    }
    errno = 0;
    const size_t count = std::fread(buffer_.data() + held_, 1, READ_BLOCK_BYTES, file_);
    const int read_error = errno;
    held_ += count;
    if (count < READ_BLOCK_BYTES) {
      exhausted_ = true;
      if (std::ferror(file_) != 0) {
        error_number_ = read_error != 0 ? read_error : EIO;
        return false;
      }
    }
  }
  return true;
}

void InputWindow::Release(uint64_t first_byte) {
  // The mark never moves back, nor past the bytes held.
  keep_ = std::clamp(first_byte, keep_, end());
}

}  // namespace volmar
