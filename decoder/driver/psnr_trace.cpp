/*
 * Reads the trace beside a stream, finds the original sequence it names and scores decoded
 * pictures against it. ReadTraceFile yields the name, the picture size and the input picture
 * numbers; LocateOriginal turns the name into an existing path. OriginalSequence::Open must
 * succeed before Read, since it sets the plane size and the layout from which Read computes file
 * positions. PicturePsnr then compares two images plane by plane.
 */
#include "decoder/driver/psnr_trace.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "codec/squared_error.h"

using qorv::codec::Image;

namespace qorvdec {

namespace {

// Planes of different lengths are compared over their common length, so neither is read past its
// end.
double PlanePsnrOf(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  return qorv::codec::PlanePsnr(a.data(), b.data(), std::min(a.size(), b.size()));
}

// One line of at most MAX_TRACE_LINE characters into `line` (without the end of line);
// longer ones are read to their end and flagged. `budget` counts down the bytes allowed.
bool ReadBoundedLine(std::istream& in, std::string* line, bool* too_long, std::size_t* budget) {
  line->clear();
  *too_long = false;
  std::istreambuf_iterator<char> it(in);
  const std::istreambuf_iterator<char> end;
  // False means that the input or the budget is used up; an empty line still returns true with
  // `line` empty.
  if (it == end || *budget == 0) return false;
  for (; it != end && *budget > 0; ++it) {
    // Every byte read counts, including line ends and the characters dropped from a line that is
    // too long.
    --*budget;
    const char c = *it;
    if (c == '\n') {
      // Steps past the newline, so the next call starts on the next line.
      ++it;
      break;
    }
    if (line->size() < MAX_TRACE_LINE) {
      line->push_back(c);
    } else {
      *too_long = true;
    }
  }
  // Lines ending in CR LF leave a CR here, which would otherwise become part of the original's
  // name.
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

// "frame pels lines [position]" and nothing else.
bool ParsePictureLine(const std::string& line, int* frame, int* pels, int* lines) {
  std::istringstream fields(line);
  long long position = 0;
  if (!(fields >> *frame >> *pels >> *lines)) return false;
  // The position may be absent: a failed read is accepted only if it reached the end of the text.
  // "0 176 144" passes, while "0 176 144 x" stops at the x and is refused.
  if (!(fields >> position)) {
    if (!fields.eof()) return false;
  }
  // Trailing blanks are allowed, but text after the position is not: "0 176 144 900 x" does not
  // reach the end.
  fields >> std::ws;
  return fields.eof();
}

}  // namespace

bool ReadTraceFile(const std::string& path, TraceFile* trace) {
  *trace = TraceFile{};
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::size_t budget = MAX_TRACE_BYTES;
  std::string line;
  bool too_long = false;
  try {
    // The first line is the original's name, taken whole, so blanks in it are kept.
    if (!ReadBoundedLine(file, &trace->original, &too_long, &budget)) return false;
    if (too_long) {
      trace->problems.push_back("line 1: longer than " + std::to_string(MAX_TRACE_LINE) + " characters");
      return false;
    }
    for (int number = 2; ReadBoundedLine(file, &line, &too_long, &budget); ++number) {
      ++trace->picture_lines;
      const std::string where = "line " + std::to_string(number) + ": ";
      int frame = 0;
      int pels = 0;
      int lines = 0;
      if (too_long) {
        trace->problems.push_back(where + "longer than " + std::to_string(MAX_TRACE_LINE) + " characters");
      } else if (!ParsePictureLine(line, &frame, &pels, &lines)) {
        trace->problems.push_back(where + "not a picture line (picture number, width, height, stream position)");
      } else if (frame < 0 || pels <= 0 || lines <= 0) {
        trace->problems.push_back(where + "a negative or zero number");
      } else if (!trace->frames.empty() && (pels != trace->pels || lines != trace->lines)) {
        // The size is compared only once a usable line has set it; a rejected line before that
        // leaves no size behind. The order of the picture numbers is not checked.
        trace->problems.push_back(where + "another picture size than the first line's");
      } else {
        trace->frames.push_back(frame);
        trace->pels = pels;
        trace->lines = lines;
      }
    }
  } catch (const std::ios_base::failure&) {
    return false;  // a folder opens but cannot be read
  }
  if (budget == 0) trace->problems.push_back("longer than " + std::to_string(MAX_TRACE_BYTES >> 20) + " MiB: the rest is not read");
  // Noted problems alone do not fail the read: one usable picture line is enough.
  return !file.bad() && !trace->frames.empty();
}

// Example: original seq/a.yuv with trace out/a.psnr tries seq/a.yuv, out/seq/a.yuv and out/a.yuv,
// in that order, and the first that exists wins.
OriginalLookup LocateOriginal(const std::string& original, const std::string& trace, bool exact) {
  namespace fs = std::filesystem;
  OriginalLookup lookup;
  std::vector<fs::path> candidates = {original};
  const fs::path folder = fs::path(trace).parent_path();
  // An absolute name is left out because joining it to a folder gives the same absolute name
  // again.
  if (!exact && fs::path(original).is_relative()) candidates.push_back(folder / original);
  if (!exact) candidates.push_back(folder / fs::path(original).filename());
  for (const fs::path& candidate : candidates) {
    const std::string name = candidate.string();
    // Candidates can coincide: for a bare a.yuv the last two are the same path. Skipping repeats
    // keeps each place once in the refusal.
    if (std::find(lookup.tried.begin(), lookup.tried.end(), name) != lookup.tried.end()) continue;
    lookup.tried.push_back(name);
    std::error_code ignored;
    // Anything that exists is taken: a FIFO or a folder is refused with its name when opened.
    if (fs::exists(candidate, ignored)) {
      lookup.found = name;
      break;
    }
  }
  return lookup;
}

std::string OriginalLookup::Refusal() const {
  std::string message = "cannot find the original pictures: tried";
  for (std::size_t k = 0; k < tried.size(); ++k) message += (k == 0 ? " " : ", ") + tried[k];
  return message;
}

bool OriginalSequence::Open(const std::string& path, int pels, int lines, std::string* error) {
  std::error_code status_error;
  const std::filesystem::file_status status = std::filesystem::status(path, status_error);
  if (status_error || !std::filesystem::exists(status)) {
    *error = "cannot read the original pictures of " + path;
    return false;
  }
  // Tested before fopen, since opening a FIFO for reading would wait for a writer. The status
  // follows links, so a link to a regular file is accepted.
  if (!std::filesystem::is_regular_file(status)) {
    *error = "the original " + path + " is not a regular file";
    return false;
  }
  file_.reset(std::fopen(path.c_str(), "rb"));
  luma_ = static_cast<std::size_t>(pels) * lines;
  if (!file_) {
    *error = "cannot read the original pictures of " + path;
    return false;
  }
  y4m_ = qorv::codec::StartsAsY4m(path);
  if (y4m_) {
    qorv::codec::Y4mHeader header;
    if (qorv::codec::ReadY4mHeader(file_.get(), &header) != qorv::codec::Y4mHeaderResult::OK || header.width != pels ||
        header.height != lines || !qorv::codec::IsPlanar420(header.colour)) {
      *error = "the original " + path + " is not a 4:2:0 y4m file of " + std::to_string(pels) + "x" +
               std::to_string(lines) + " pictures";
      return false;
    }
    // One picture is the luminance plus two quarter-size chroma planes: at 176x144 that is 25344 +
    // 12672 = 38016 bytes.
    frames_.Reset(header.header_end, static_cast<std::int64_t>(luma_ + luma_ / 2));
  }
  return true;
}

bool OriginalSequence::Read(int number, Image* image) {
  const std::size_t chroma = luma_ / 4;
  // Raw pictures lie back to back without headers, so at 176x144 picture 2 starts at byte 2 *
  // 38016 = 76032. In a y4m file the frame index finds the start.
  const std::int64_t start = y4m_ ? frames_.SampleStart(file_.get(), number)
                                  : static_cast<std::int64_t>((luma_ + 2 * chroma) * static_cast<std::size_t>(number));
  // Seeking past the end of a regular file succeeds, so a picture beyond the last one is noticed
  // by the short reads below.
  if (start < 0 || fseeko(file_.get(), static_cast<off_t>(start), SEEK_SET) != 0) return false;
  image->lum.resize(luma_);
  image->cb.resize(chroma);
  image->cr.resize(chroma);
  return std::fread(image->lum.data(), 1, luma_, file_.get()) == luma_ &&
         std::fread(image->cb.data(), 1, chroma, file_.get()) == chroma &&
         std::fread(image->cr.data(), 1, chroma, file_.get()) == chroma;
}

PlanePsnr PicturePsnr(const Image& original, const Image& decoded) {
  return PlanePsnr{PlanePsnrOf(original.lum, decoded.lum), PlanePsnrOf(original.cb, decoded.cb),
                   PlanePsnrOf(original.cr, decoded.cr)};
}

// The sum must come from the same two luminance planes and cover their common length, because that
// length is the sample count it is divided by.
PlanePsnr PicturePsnr(const Image& original, const Image& decoded, std::int64_t luma_squared_error) {
  return PlanePsnr{
      qorv::codec::PsnrOfSquaredError(luma_squared_error, std::min(original.lum.size(), decoded.lum.size())),
      PlanePsnrOf(original.cb, decoded.cb), PlanePsnrOf(original.cr, decoded.cr)};
}

}  // namespace qorvdec
