// A raw file carries no size, so the chosen format is checked against the file: its length,
// and its first picture's luminance read at each format's width. At the right width a line
// differs little from the line below it; at a wrong one the "line below" is another part of
// the picture (the other half of a row, a row further down).
#include "encoder/driver/raw_input_checks.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/owned_file.h"
#include "encoder/driver/format_names.h"

namespace qorv::encoder::driver {

namespace {

// Another width must be this much better before the first picture is said to fit it. Read
// at twice its width, a picture's lines meet rows two apart, only about 1.35 times as
// different as neighbours in the sample video; a wrong smaller width is several times worse.
constexpr double CLEAR_MARGIN = 1.2;

std::int64_t PictureBytesOf(int format) {
  const codec::PictureGeometry g = codec::GeometryOf(format);
  return static_cast<std::int64_t>(g.pels) * g.lines * 3 / 2;
}

bool FitsWholePictures(std::int64_t data_bytes, int format) {
  return data_bytes > 0 && data_bytes % PictureBytesOf(format) == 0;
}

void WarnAboutFileSize(const CoderSettings& settings, std::FILE* err, std::int64_t data_bytes) {
  const int chosen = settings.source_format;
  if (FitsWholePictures(data_bytes, chosen)) return;
  std::string fitting;
  for (int format = codec::SQCIF; format <= codec::CIF16; ++format) {
    if (!FitsWholePictures(data_bytes, format)) continue;
    fitting += (fitting.empty() ? "" : ", ") + std::string(FORMAT_NAMES[format]) + " (-x " + std::to_string(format) + ")";
  }
  std::fprintf(err, "Warning: %s: %lld bytes of pictures are not a whole number of %s pictures (%lld bytes each); %s\n",
               settings.input_file.c_str(), static_cast<long long>(data_bytes), FORMAT_NAMES[chosen],
               static_cast<long long>(PictureBytesOf(chosen)),
               fitting.empty() ? "no format fits" : ("whole pictures of " + fitting).c_str());
}

// Mean absolute difference of each luminance line of the first picture, read at the
// format's size, to the line below it.
double LineDifference(const std::vector<std::uint8_t>& start, int format) {
  const codec::PictureGeometry g = codec::GeometryOf(format);
  std::int64_t sum = 0;
  for (int y = 0; y + 1 < g.lines; ++y) {
    const std::uint8_t* line = start.data() + static_cast<std::size_t>(y) * g.pels;
    const std::uint8_t* below = line + g.pels;
    // A line's sum fits an int (at most 1408 x 255), which lets the compiler vectorize it.
    int line_sum = 0;
    for (int x = 0; x < g.pels; ++x) line_sum += std::abs(line[x] - below[x]);
    sum += line_sum;
  }
  return static_cast<double>(sum) / (static_cast<double>(g.pels) * (g.lines - 1));
}

void WarnAboutLineWidth(const CoderSettings& settings, std::FILE* err, std::FILE* file, std::int64_t data_bytes) {
  const int chosen = settings.source_format;
  if (data_bytes < PictureBytesOf(chosen)) return;
  std::vector<std::uint8_t> start(static_cast<std::size_t>(GeometryOf(codec::CIF16).pels) *
                                  GeometryOf(codec::CIF16).lines);
  const std::size_t read = std::fread(start.data(), 1, start.size(), file);
  const double chosen_difference = LineDifference(start, chosen);
  int best = chosen;
  double best_difference = chosen_difference;
  for (int format = codec::SQCIF; format <= codec::CIF16; ++format) {
    if (PictureBytesOf(format) > data_bytes || static_cast<std::size_t>(PictureBytesOf(format)) * 2 / 3 > read) continue;
    const double difference = LineDifference(start, format);
    if (difference < best_difference) {
      best = format;
      best_difference = difference;
    }
  }
  if (best == chosen || best_difference * CLEAR_MARGIN > chosen_difference) return;
  std::fprintf(err,
               "Warning: %s: the first picture looks like %s (-x %d), not %s: its lines read at %s width differ "
               "from their neighbours by %.1f on average, at %s width by %.1f\n",
               settings.input_file.c_str(), FORMAT_NAMES[best], best, FORMAT_NAMES[chosen], FORMAT_NAMES[best],
               best_difference, FORMAT_NAMES[chosen], chosen_difference);
}

}  // namespace

void WarnAboutRawInput(const CoderSettings& settings, std::FILE* err) {
  struct stat status;
  if (stat(settings.input_file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  const base::OwnedFile file(std::fopen(settings.input_file.c_str(), "rb"));
  if (!file) return;
  const std::int64_t data_bytes = static_cast<std::int64_t>(status.st_size) - settings.header_bytes;
  WarnAboutFileSize(settings, err, data_bytes);
  if (settings.header_bytes >= 0 && std::fseek(file.get(), settings.header_bytes, SEEK_SET) == 0)
    WarnAboutLineWidth(settings, err, file.get(), data_bytes);
}

}  // namespace qorv::encoder::driver
