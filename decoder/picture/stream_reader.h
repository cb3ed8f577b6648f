// Reading a stream picture by picture: the bytes from one picture start code to the next,
// with only one picture (and one read block) in memory, however long the stream is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace qorv::decoder {

// Where the stream's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `most` bytes into `into`; 0 at the end or on a read error.
  virtual std::size_t Read(std::uint8_t* into, std::size_t most) = 0;
  virtual bool failed() const = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::size_t Read(std::uint8_t* into, std::size_t most) override;
  bool failed() const override { return false; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  bool opened() const { return file_ != nullptr; }
  std::size_t Read(std::uint8_t* into, std::size_t most) override;
  bool failed() const override { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

// A picture's data: from its start code up to the next picture start code or the end.
struct PictureChunk {
  const std::uint8_t* data = nullptr;
  std::size_t bytes = 0;
};

// Bytes 0, 0, 100000xx: a picture start code (and GN 0) on a byte boundary.
inline bool IsPictureStart(const std::uint8_t* p) { return p[0] == 0 && p[1] == 0 && (p[2] & 0xFC) == 0x80; }

// Longest run of bytes kept for one picture, and the longest stretch searched for a picture
// start code: a 16CIF picture coded at the finest quantizer is far below it, so only data
// that is not a stream reaches it.
constexpr std::size_t MAX_PICTURE_BYTES = std::size_t{32} << 20;
// Bytes after a start code that always suffice to read a picture header.
constexpr std::size_t HEADER_BYTES = 128;

class PictureChunker {
 public:
  explicit PictureChunker(ByteSource& source) : source_(source) {}

  // Reads the first bytes, so that an unreadable stream is known before anything is written.
  bool Prime() {
    Fill(HEADER_BYTES);
    return !failed();
  }

  // Moves to the next picture start code; false at the end of the stream (or when none
  // came within MAX_PICTURE_BYTES: gave_up()). Then Head() holds at least HEADER_BYTES of
  // the picture, or the rest of the stream.
  bool Start();
  PictureChunk Head() const;

  // The picture from the start code found by Start(). A later picture start code ends it
  // unless `inside` (given the bytes from that start code on, at least HEADER_BYTES or the
  // rest of the stream) says it belongs to the picture. Valid until the next Start().
  PictureChunk Take(const std::function<bool(const std::uint8_t*, std::size_t)>& inside);

  bool gave_up() const { return gave_up_; }      // no picture start code in MAX_PICTURE_BYTES
  int cut_pictures() const { return cut_; }      // pictures cut at MAX_PICTURE_BYTES
  bool failed() const { return source_.failed(); }

 private:
  // Reads until `count` bytes from begin_ are buffered or the stream ends.
  void Fill(std::size_t count);
  std::size_t Buffered() const { return buffer_.size() - begin_; }

  ByteSource& source_;
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0;  // first byte not yet handed out
  bool end_ = false;
  bool gave_up_ = false;
  int cut_ = 0;
};

}  // namespace qorv::decoder
