// The trace file beside a stream (<stream>.psnr): the original sequence, the input picture
// numbers of the coded pictures and the picture size; and the original pictures it names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/owned_file.h"
#include "codec/types.h"
#include "codec/y4m.h"

namespace qorvdec {

struct TraceFile {
  std::string original;       // as the encoder was given it
  std::vector<int> frames;    // input picture number of each coded picture
  int pels = 0;               // of the first picture line: the run's size
  int lines = 0;
  int picture_lines = 0;      // lines after the first, used or not
  std::vector<std::string> problems;  // "line N: why", for each line not used
};

// Reads at most MAX_TRACE_BYTES, lines of at most MAX_TRACE_LINE characters. A picture line
// is "frame pels lines [stream position]" with frame >= 0 and the first line's size; any
// other line is noted in `problems` and not used. False when the file cannot be read or
// holds no usable picture line.
bool ReadTraceFile(const std::string& path, TraceFile* trace);
constexpr std::size_t MAX_TRACE_LINE = 4096;
constexpr std::size_t MAX_TRACE_BYTES = std::size_t{64} << 20;

// Where the original sequence was looked for, and the first place it was found (empty: none).
struct OriginalLookup {
  std::vector<std::string> tried;
  std::string found;
  std::string Refusal() const;  // the message naming every place tried
};
// The name as written; unless `exact` (named by -O), then relative to the trace file's folder
// and by its file name alone in that folder.
OriginalLookup LocateOriginal(const std::string& original, const std::string& trace, bool exact);

// The pictures of a 4:2:0 original, raw or YUV4MPEG2 (as the encoder reads it), read only
// when it is a regular file (a FIFO or a device would block or never end).
class OriginalSequence {
 public:
  // False with the reason in `error` when the file is not a regular file, cannot be opened, or
  // is a y4m file of another picture size.
  bool Open(const std::string& path, int pels, int lines, std::string* error);
  // Input picture `number`; false when it is not there.
  bool Read(int number, qorv::codec::Image* image);

 private:
  qorv::base::OwnedFile file_;
  std::size_t luma_ = 0;
  bool y4m_ = false;
  qorv::codec::Y4mFrames frames_;
};

struct PlanePsnr {
  double y = 0;
  double cb = 0;
  double cr = 0;
};
PlanePsnr PicturePsnr(const qorv::codec::Image& original, const qorv::codec::Image& decoded);
// The same with the luminance's squared-error sum already counted (PlaneSsim gives it).
PlanePsnr PicturePsnr(const qorv::codec::Image& original, const qorv::codec::Image& decoded,
                      std::int64_t luma_squared_error);

}  // namespace qorvdec
