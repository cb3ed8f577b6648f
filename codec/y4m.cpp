/*
 * Parses the text lines of a YUV4MPEG2 file and works out where each frame's samples begin,
 * without reading the samples. ReadY4mHeader splits the first line into tags and records where it
 * ends; that offset and the byte size of one picture are what Y4mFrames::Reset needs before
 * SampleStart can step from one FRAME line to the next. Both read through ReadLineAt, which seeks
 * before it reads, so neither depends on where the file position was left.
 */
#include "codec/y4m.h"

#include <sys/types.h>

#include <cstring>

#include "base/owned_file.h"

namespace qorv::codec {

namespace {

constexpr std::string_view SIGNATURE = "YUV4MPEG2";
constexpr std::string_view FRAME_TAG = "FRAME";
constexpr std::string_view PLANAR_420[] = {"420", "420jpeg", "420paldv", "420mpeg2"};

enum class LineRead { LINE, END, UNENDED };

// The line at `offset` without its line end (a newline, or CR LF as some writers end lines),
// and in `bytes` its length with the line end. END: nothing at all is left at `offset`;
// UNENDED: a line without a newline within Y4M_MAX_LINE characters.
LineRead ReadLineAt(std::FILE* file, std::int64_t offset, std::string& line, std::int64_t* bytes) {
  line.clear();
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return LineRead::END;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\n') {
      *bytes = static_cast<std::int64_t>(line.size()) + 1;
      // The carriage return goes only after the length is taken, so "FRAME" with CR LF yields the
      // five letters but 7 bytes, and the offsets built on that length stay right.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return LineRead::LINE;
    }
    // This also bounds the reading when the offset points into binary samples that hold no
    // newline.
    if (line.size() == Y4M_MAX_LINE) return LineRead::UNENDED;
    line.push_back(static_cast<char>(c));
  }
  return line.empty() ? LineRead::END : LineRead::UNENDED;
}

// A rate "n:d" of two whole numbers; false when it is not one.
bool ReadRate(std::string_view text, int* numerator, int* denominator) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return false;
  std::int64_t parts[2] = {0, 0};
  const std::string_view fields[2] = {text.substr(0, colon), text.substr(colon + 1)};
  for (int k = 0; k < 2; ++k) {
    // Nine digits give at most 999999999, which fits the int results; these are written only once
    // both parts have passed.
    if (fields[k].size() > 9) return false;
    for (char c : fields[k]) {
      if (c < '0' || c > '9') return false;
      parts[k] = parts[k] * 10 + (c - '0');
    }
  }
  *numerator = static_cast<int>(parts[0]);
  *denominator = static_cast<int>(parts[1]);
  return true;
}

// A whole positive number, or 0.
int ReadDimension(std::string_view text) {
  if (text.empty() || text.size() > 6) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool NamesY4m(std::string_view file_name) { return file_name.ends_with(".y4m"); }

bool StartsAsY4m(const std::string& file_name) {
  const base::OwnedFile file(std::fopen(file_name.c_str(), "rb"));
  if (!file) return false;
  char start[SIGNATURE.size()];
  // Only the signature's own bytes are compared, while ReadY4mHeader also requires a space or the
  // line end after them.
  return std::fread(start, 1, sizeof start, file.get()) == sizeof start &&
         std::memcmp(start, SIGNATURE.data(), sizeof start) == 0;
}

Y4mHeaderResult ReadY4mHeader(std::FILE* file, Y4mHeader* header) {
  std::string line;
  std::int64_t bytes = 0;
  if (ReadLineAt(file, 0, line, &bytes) != LineRead::LINE) return Y4mHeaderResult::UNREADABLE;
  if (line.compare(0, SIGNATURE.size(), SIGNATURE) != 0 ||
      (line.size() > SIGNATURE.size() && line[SIGNATURE.size()] != ' '))
    return Y4mHeaderResult::BAD_SIGNATURE;
  *header = Y4mHeader{};
  std::string_view rest = std::string_view(line).substr(SIGNATURE.size());
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    const std::string_view token = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    // Doubled or trailing spaces give empty tokens, which must be skipped before token[0] is read.
    if (token.empty()) continue;
    const std::string_view value = token.substr(1);
    if (token[0] == 'W') header->width = ReadDimension(value);
    if (token[0] == 'H') header->height = ReadDimension(value);
    if (token[0] == 'C') header->colour = std::string(value);
    if (token[0] == 'I') header->interlace = value.empty() ? '?' : value[0];
    if (token[0] == 'F') {
      header->rate_given = true;
      // ReadRate accepts zeros, so "25:0" parses but is marked invalid here.
      header->rate_valid = ReadRate(value, &header->rate_numerator, &header->rate_denominator) &&
                           header->rate_numerator > 0 && header->rate_denominator > 0;
    }
  }
  header->header_end = bytes;
  return Y4mHeaderResult::OK;
}

bool IsPlanar420(std::string_view colour) {
  if (colour.empty()) return true;
  for (std::string_view planar : PLANAR_420)
    if (colour == planar) return true;
  return false;
}

void Y4mFrames::Reset(std::int64_t header_end, std::int64_t picture_bytes) {
  header_end_ = header_end;
  picture_bytes_ = picture_bytes;
  // The known starts were derived from the old offset and picture size, so they cannot outlive
  // them.
  starts_.clear();
}

std::int64_t Y4mFrames::SampleStart(std::FILE* file, int number, std::int64_t* bad_line) {
  std::string line;
  while (starts_.size() <= static_cast<std::size_t>(number)) {
    // With the header ending at 60, pictures of 38016 bytes and plain "FRAME" lines of 6 bytes,
    // frame 0 starts at 66, the next FRAME line is at 38082 and frame 1 starts at 38088.
    const std::int64_t frame_line = starts_.empty() ? header_end_ : starts_.back() + picture_bytes_;
    std::int64_t bytes = 0;
    const LineRead read = ReadLineAt(file, frame_line, line, &bytes);
    // Starts already found are kept on failure, so a later call tries again from this same line.
    if (read == LineRead::END) return -1;
    const std::string_view frame = line;
    // Samples where a FRAME line should be (a file without them) make no line at all.
    if (read == LineRead::UNENDED || frame.substr(0, FRAME_TAG.size()) != FRAME_TAG ||
        (frame.size() > FRAME_TAG.size() && frame[FRAME_TAG.size()] != ' ')) {
      if (bad_line) *bad_line = frame_line;
      return -2;
    }
    starts_.push_back(frame_line + bytes);
  }
  return starts_[static_cast<std::size_t>(number)];
}

}  // namespace qorv::codec
