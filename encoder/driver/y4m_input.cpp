// YUV4MPEG2 reading: "YUV4MPEG2 W176 H144 F30000:1001 C420jpeg ..." and a newline, then per
// frame "FRAME", optional parameters, a newline and the planar 4:2:0 samples.
#include "encoder/driver/y4m_input.h"

#include <sys/types.h>

#include <cstring>
#include <string_view>

#include "encoder/common/report_error.h"
#include "encoder/driver/format_names.h"

namespace qorv {

namespace {

constexpr std::string_view SIGNATURE = "YUV4MPEG2";
constexpr std::string_view FRAME_TAG = "FRAME";
constexpr std::size_t MAX_LINE = 4096;

// The 4:2:0 colour spaces with the planar layout the coder reads (they differ only in where
// the chroma samples sit); a header without a C tag is 4:2:0 as well.
constexpr std::string_view PLANAR_420[] = {"420", "420jpeg", "420paldv", "420mpeg2"};

struct InputFile {
  std::FILE* file;
  ~InputFile() {
    if (file) std::fclose(file);
  }
};

// The line at `offset` without its newline; false at the end of the file, or for a line
// without a newline within MAX_LINE characters.
bool ReadLineAt(std::FILE* file, std::int64_t offset, std::string& line) {
  line.clear();
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\n') return true;
    if (line.size() == MAX_LINE) return false;
    line.push_back(static_cast<char>(c));
  }
  return false;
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

int FormatOfSize(int width, int height) {
  for (int format = SQCIF; format <= CIF16; ++format) {
    const PictureGeometry g = GeometryOf(format);
    if (g.pels == width && g.lines == height) return format;
  }
  return 0;
}

void CheckColourSpace(const EncoderContext& e, std::string_view colour) {
  for (std::string_view planar : PLANAR_420)
    if (colour == planar) return;
  ReportError("%s: colour space C%.*s; only 4:2:0 y4m input is coded (C420, C420jpeg, C420paldv, C420mpeg2)\n",
              e.settings.input_file.c_str(), static_cast<int>(colour.size()), colour.data());
}

int PictureBytes(const EncoderContext& e) {
  const int size = e.settings.pels * e.settings.lines;
  return size + 2 * (size / 4);
}

}  // namespace

bool StartsAsY4m(const std::string& file_name) {
  InputFile input{std::fopen(file_name.c_str(), "rb")};
  if (!input.file) return false;
  char start[SIGNATURE.size()];
  return std::fread(start, 1, sizeof start, input.file) == sizeof start &&
         std::memcmp(start, SIGNATURE.data(), sizeof start) == 0;
}

void ReadY4mHeader(EncoderContext& e) {
  const char* name = e.settings.input_file.c_str();
  InputFile input{std::fopen(name, "rb")};
  std::string line;
  if (!input.file || !ReadLineAt(input.file, 0, line))
    ReportError("%s: the y4m header line is unreadable or longer than %zu characters\n", name, MAX_LINE);
  if (line.size() > SIGNATURE.size() && line[SIGNATURE.size()] != ' ')
    ReportError("%s: the y4m header does not begin with \"YUV4MPEG2 \"\n", name);
  int width = 0;
  int height = 0;
  std::string_view rest = std::string_view(line).substr(SIGNATURE.size());
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    const std::string_view token = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    if (token.empty()) continue;
    const std::string_view value = token.substr(1);
    if (token[0] == 'W') width = ReadDimension(value);
    if (token[0] == 'H') height = ReadDimension(value);
    if (token[0] == 'C') CheckColourSpace(e, value);
  }
  const int format = FormatOfSize(width, height);
  if (format == 0)
    ReportError("%s: y4m picture size %dx%d is none of the five formats (SQCIF 128x96, QCIF 176x144, CIF 352x288, "
                "4CIF 704x576, 16CIF 1408x1152)\n",
                name, width, height);
  if (e.settings.format_given && e.pict.source_format != format)
    ReportError("%s: -x %d disagrees with the y4m picture size %dx%d (%s, -x %d)\n", name, e.pict.source_format, width,
                height, FORMAT_NAMES[format], format);
  if (e.settings.header_bytes != 0)
    ReportError("%s: -e %d counts header bytes of a raw input; a y4m file's header is read from the file\n", name,
                e.settings.header_bytes);
  e.pict.source_format = format;
  e.input = InputState{};
  e.input.y4m = true;
  e.input.header_end = static_cast<std::int64_t>(line.size()) + 1;
}

std::int64_t Y4mSampleStart(EncoderContext& e, std::FILE* file, int number) {
  std::vector<std::int64_t>& starts = e.input.sample_starts;
  std::string line;
  while (starts.size() <= static_cast<std::size_t>(number)) {
    const std::int64_t frame_line = starts.empty() ? e.input.header_end : starts.back() + PictureBytes(e);
    if (!ReadLineAt(file, frame_line, line))
      ReportError("Error in reading image no: %d\nFrom file: %s\n", number, e.settings.input_file.c_str());
    const std::string_view frame = line;
    if (frame.substr(0, FRAME_TAG.size()) != FRAME_TAG || (frame.size() > FRAME_TAG.size() && frame[FRAME_TAG.size()] != ' '))
      ReportError("%s: y4m frame %zu does not begin with a FRAME line (byte %lld)\n", e.settings.input_file.c_str(),
                  starts.size(), static_cast<long long>(frame_line));
    starts.push_back(frame_line + static_cast<std::int64_t>(line.size()) + 1);
  }
  return starts[static_cast<std::size_t>(number)];
}

}  // namespace qorv
