// YUV4MPEG2 files: "YUV4MPEG2 W176 H144 F30000:1001 C420jpeg ..." and a newline, then per frame
// "FRAME", optional parameters, a newline and the planar samples. A line may end in CR LF. The encoder reads its input
// this way and the decoder the original it measures against.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qorv::codec {

constexpr std::size_t Y4M_MAX_LINE = 4096;

// True when the file begins with the YUV4MPEG2 signature (a file that cannot be read: false).
bool StartsAsY4m(const std::string& file_name);
// True for an output name that asks for YUV4MPEG2 (ending in .y4m).
bool NamesY4m(std::string_view file_name);

struct Y4mHeader {
  int width = 0;   // 0 when missing or not a whole number
  int height = 0;
  std::string colour;  // the C tag without its C; empty when there is none
  char interlace = 'p';  // the I tag's letter: p progressive, t or b field first, m mixed
  bool rate_given = false;  // an F tag
  bool rate_valid = false;  // ... of two whole numbers above 0
  int rate_numerator = 0;
  int rate_denominator = 0;
  std::int64_t header_end = 0;  // the first FRAME line's position
};

enum class Y4mHeaderResult { OK, UNREADABLE, BAD_SIGNATURE };

Y4mHeaderResult ReadY4mHeader(std::FILE* file, Y4mHeader* header);

// The colour spaces with the planar 4:2:0 layout (they differ only in where the chroma samples
// sit); a header without a C tag is 4:2:0 as well.
bool IsPlanar420(std::string_view colour);

// Where the samples of each frame begin, found on demand: frame n is reached by reading on
// from the last frame known, so each FRAME line is read once.
class Y4mFrames {
 public:
  void Reset(std::int64_t header_end, std::int64_t picture_bytes);
  // The position of frame `number`'s samples; -1 when the file ends before it, -2 when a frame
  // does not begin with a FRAME line (`*bad_line` is that line's position then), as in a
  // file of samples without FRAME lines.
  std::int64_t SampleStart(std::FILE* file, int number, std::int64_t* bad_line = nullptr);
  std::size_t known() const { return starts_.size(); }

 private:
  std::int64_t header_end_ = 0;
  std::int64_t picture_bytes_ = 0;
  std::vector<std::int64_t> starts_;
};

}  // namespace qorv::codec
