#include "decoder/picture/stream_reader.h"

#include <algorithm>
#include <cstring>

namespace qorv::decoder {

namespace {

// Read in blocks small enough that growing the buffer (which zeroes the new bytes first)
// costs little next to decoding them.
constexpr std::size_t READ_BLOCK = std::size_t{64} << 10;

// The first i >= from with a picture start code at data + i (i + 2 < size), or, when there is
// none, where a byte-by-byte scan from `from` stops: max(from, size - 2). Zero bytes are found
// with memchr, so the scan skips the coded data quickly.
std::size_t NextPictureStart(const std::uint8_t* data, std::size_t from, std::size_t size) {
  if (from + 2 >= size) return from;
  for (std::size_t i = from; i + 2 < size; ++i) {
    const void* zero = std::memchr(data + i, 0, size - 2 - i);
    if (zero == nullptr) return size - 2;
    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data);
    if (IsPictureStart(data + i)) return i;
  }
  return size - 2;
}

}  // namespace

std::size_t MemorySource::Read(std::uint8_t* into, std::size_t most) {
  const std::size_t count = std::min(most, bytes_.size() - at_);
  if (count > 0) std::memcpy(into, bytes_.data() + at_, count);
  at_ += count;
  return count;
}

FileSource::FileSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

FileSource::~FileSource() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t FileSource::Read(std::uint8_t* into, std::size_t most) {
  if (file_ == nullptr || failed_) return 0;
  const std::size_t count = std::fread(into, 1, most, file_);
  if (count < most && std::ferror(file_)) failed_ = true;
  return count;
}

void PictureChunker::Fill(std::size_t count) {
  while (Buffered() < count && !end_) {
    const std::size_t old = buffer_.size();
    buffer_.resize(old + READ_BLOCK);
    const std::size_t got = source_.Read(buffer_.data() + old, READ_BLOCK);
    buffer_.resize(old + got);
    if (got == 0) end_ = true;
  }
}

bool PictureChunker::Start() {
  // What was handed out is no longer needed; moved out once a block's worth has gathered.
  if (begin_ >= READ_BLOCK) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(begin_));
    begin_ = 0;
  }
  std::size_t skipped = 0;
  for (;;) {
    Fill(3);
    const std::size_t i = NextPictureStart(buffer_.data(), begin_, buffer_.size());
    if (i + 2 < buffer_.size()) {
      begin_ = i;
      break;
    }
    if (end_) return false;
    // Keep the last two bytes: a start code may straddle the block boundary.
    skipped += i - begin_;
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(i));
    begin_ = 0;
    if (skipped > MAX_PICTURE_BYTES) {
      gave_up_ = true;
      return false;
    }
    Fill(Buffered() + READ_BLOCK);
  }
  Fill(HEADER_BYTES);
  return true;
}

PictureChunk PictureChunker::Head() const { return {buffer_.data() + begin_, std::min(Buffered(), HEADER_BYTES)}; }

PictureChunk PictureChunker::Take(const std::function<bool(const std::uint8_t*, std::size_t)>& inside) {
  std::size_t i = 1;  // from begin_
  std::size_t end = 0;
  for (;;) {
    for (;; ++i) {
      i = NextPictureStart(buffer_.data() + begin_, i, Buffered());
      if (begin_ + i + 2 >= buffer_.size()) break;
      Fill(i + HEADER_BYTES);
      if (!inside(buffer_.data() + begin_ + i, std::min(Buffered() - i, HEADER_BYTES))) break;
    }
    if (begin_ + i + 2 < buffer_.size()) {
      end = i;
      break;
    }
    if (end_) {
      end = Buffered();
      break;
    }
    if (i > MAX_PICTURE_BYTES) {
      end = MAX_PICTURE_BYTES;
      ++cut_;
      break;
    }
    Fill(Buffered() + READ_BLOCK);
  }
  const PictureChunk chunk{buffer_.data() + begin_, end};
  begin_ += end;
  return chunk;
}

}  // namespace qorv::decoder
