// YUV4MPEG2 input of the encoder: the shared reader (codec/y4m.h) with the encoder's refusals.
#include "encoder/driver/y4m_input.h"

#include <cstdio>

#include "base/owned_file.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/format_names.h"

namespace qorv::encoder::driver {

namespace {

// Accepts a y4m input only if the encoder can code it, then locates its frames. ReadY4mHeader
// checks the stream header and, once all refusals are passed, stores the format and where the
// header ends. Y4mSampleStart later works from that position and from the picture size in the
// settings, so pels and lines must match the format by then. FormatOfSize links the two by turning
// a width and height into a format number, or 0 when no format has exactly that size.
int FormatOfSize(int width, int height) {
  for (int format = codec::SQCIF; format <= codec::CIF16; ++format) {
    const codec::PictureGeometry g = codec::GeometryOf(format);
    if (g.pels == width && g.lines == height) return format;
  }
  return 0;
}

// One luminance plane and two chrominance planes of a quarter its size: 176x144 gives 25344 + 2 *
// 6336 = 38016 bytes.
int PictureBytes(const CoderSettings& settings) {
  const int size = settings.pels * settings.lines;
  return size + 2 * (size / 4);
}

}  // namespace

void ReadY4mHeader(CoderSettings& settings, InputState& input_state, std::FILE* err) {
  const char* name = settings.input_file.c_str();
  const base::OwnedFile input(std::fopen(name, "rb"));
  codec::Y4mHeader header;
  // A file that does not open is reported like an unreadable header, and the reader is not called
  // without a file.
  const codec::Y4mHeaderResult read = input ? ReadY4mHeader(input.get(), &header) : codec::Y4mHeaderResult::UNREADABLE;
  // The checks below use the header fields, so they rely on ReportError not returning.
  if (read == codec::Y4mHeaderResult::UNREADABLE)
    ReportError("%s: the y4m header line is unreadable or longer than %zu characters\n", name, codec::Y4M_MAX_LINE);
  if (read == codec::Y4mHeaderResult::BAD_SIGNATURE)
    ReportError("%s: the y4m header does not begin with \"YUV4MPEG2 \"\n", name);
  if (!codec::IsPlanar420(header.colour))
    ReportError("%s: colour space C%s; only 4:2:0 y4m input is coded (C420, C420jpeg, C420paldv, C420mpeg2)\n", name,
                header.colour.c_str());
  const int format = FormatOfSize(header.width, header.height);
  if (format == 0)
    ReportError("%s: y4m picture size %dx%d is none of the five formats (SQCIF 128x96, QCIF 176x144, CIF 352x288, "
                "4CIF 704x576, 16CIF 1408x1152)\n",
                name, header.width, header.height);
  // Only a format given by option can disagree; a default one is simply replaced. For example, -x
  // 2 with a 352x288 file is refused, since that size is format 3.
  if (settings.format_given && settings.source_format != format)
    ReportError("%s: -x %d disagrees with the y4m picture size %dx%d (%s, -x %d)\n", name, settings.source_format,
                header.width, header.height, FORMAT_NAMES[format], format);
  if (settings.header_bytes != 0)
    ReportError("%s: -e %d counts header bytes of a raw input; a y4m file's header is read from the file\n", name,
                settings.header_bytes);
  // Read but not refused: the samples code all the same, the timing comes from the options.
  if (header.interlace != 'p')
    std::fprintf(err, "Warning: %s: y4m header I%c: interlaced frames are coded as progressive pictures\n", name,
                 header.interlace);
  // A header with no rate at all passes without a warning.
  if (header.rate_given && !header.rate_valid)
    std::fprintf(err, "Warning: %s: y4m header's frame rate is no rate (two whole numbers above 0): the "
                 "reference rate -Z times the skips gives the timing\n", name);
  // Settings and input state change only after every refusal has been passed.
  settings.source_format = format;
  // Starting from a fresh state drops any frame positions kept from an earlier input.
  input_state = InputState{};
  input_state.y4m = true;
  input_state.header_end = header.header_end;
}

std::int64_t Y4mSampleStart(InputState& input, const CoderSettings& settings, std::FILE* file, int number) {
  codec::Y4mFrames& frames = input.frames;
  // While no frame is known, the search starts right after the stream header, with the picture
  // size taken from the settings at this moment.
  if (frames.known() == 0) frames.Reset(input.header_end, PictureBytes(settings));
  std::int64_t bad_line = 0;
  const std::int64_t start = frames.SampleStart(file, number, &bad_line);
  // Negative results are error codes, not positions: -1 is a failed read, and -2 is a missing
  // FRAME line whose byte position is in bad_line.
  if (start == -1) ReportError("Error in reading image no: %d\nFrom file: %s\n", number, settings.input_file.c_str());
  if (start == -2)
    ReportError("%s: y4m frame %zu does not begin with a FRAME line (byte %lld)\n", settings.input_file.c_str(),
                frames.known(), static_cast<long long>(bad_line));
  return start;
}

}  // namespace qorv::encoder::driver
