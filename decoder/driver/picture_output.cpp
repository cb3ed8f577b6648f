/*
 * Converts decoded pictures to output bytes and writes them, either all into one raw or y4m stream
 * or as separate TGA images. Write doubles the picture if asked, then takes one of the two paths.
 * The stream is opened with the first picture, because its y4m header needs the size, and stays
 * open until Close commits it; a TGA image is opened, written and committed within one call. A
 * failed open, write or commit goes through Failed, which builds the message from errno, so errno
 * is cleared before the work starts.
 */
#include "decoder/driver/picture_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "codec/y4m.h"

using qorv::codec::Image;

namespace qorvdec {

namespace {

// Output sample (x, y) comes from input (x / 2, y / 2): with w = 2, the columns 0 to 3 read 0, 0,
// 1, 1. The plane must hold at least w * h samples.
std::vector<std::uint8_t> DoublePlane(const std::vector<std::uint8_t>& plane, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(4) * w * h);
  for (int y = 0; y < 2 * h; ++y)
    for (int x = 0; x < 2 * w; ++x)
      out[static_cast<std::size_t>(y) * 2 * w + x] = plane[static_cast<std::size_t>(y / 2) * w + x / 2];
  return out;
}

// Adding 0.5 before the cast truncates gives rounding to nearest: 99.6 becomes 100.1 and then 100.
// The clamp comes before the cast because converting an out-of-range double to a byte is
// undefined.
std::uint8_t Clip(double v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }

bool Put(std::FILE* file, const std::vector<std::uint8_t>& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

Image DoubleSize(const Image& image, int pels, int lines) {
  return Image{DoublePlane(image.lum, pels, lines), DoublePlane(image.cr, pels / 2, lines / 2),
                     DoublePlane(image.cb, pels / 2, lines / 2)};
}

bool WriteRawPicture(std::FILE* file, const Image& image) {
  return Put(file, image.lum) && Put(file, image.cb) && Put(file, image.cr);
}

// The image is built in memory and goes out in one write. Width and height are stored low byte
// first: 352 is 0x160, so it gives 0x60, 0x01.
bool WriteTgaPicture(const std::string& path, const Image& image, int pels, int lines) {
  qorv::base::ReplacingFile file;
  if (!file.Open(path, "wb")) return false;
  // Type 2 (uncompressed true colour), 24 bits, origin at the top left.
  std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     static_cast<std::uint8_t>(pels & 0xFF), static_cast<std::uint8_t>(pels >> 8),
                                     static_cast<std::uint8_t>(lines & 0xFF), static_cast<std::uint8_t>(lines >> 8),
                                     24, 0x20};
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < pels; ++x) {
      const double luma = image.lum[static_cast<std::size_t>(y) * pels + x];
      // Four luminance samples in a 2x2 block share one chroma sample: at 176 pels, pixel x = 5, y
      // = 3 uses 1 * 88 + 2 = 90.
      const std::size_t c = static_cast<std::size_t>(y / 2) * (pels / 2) + x / 2;
      // Chroma is centred on 128, so a sample pair of 128 leaves all three colours equal to the
      // luminance, a grey.
      const double u = image.cb[c] - 128.0;
      const double v = image.cr[c] - 128.0;
      bytes.push_back(Clip(luma + 1.772 * u));                 // blue
      bytes.push_back(Clip(luma - 0.344136 * u - 0.714136 * v));  // green
      bytes.push_back(Clip(luma + 1.402 * v));                 // red
    }
  }
  return Put(file.get(), bytes) && file.Commit();
}

// Example: frames 0, 3, 6, 9 with scale 1 give 30 * 3 = 90 over 9 * 1 = 9, reduced to 10:1.
FrameRate FrameRateOfTrace(const std::vector<int>& frames, int scale) {
  constexpr int REFERENCE_RATE = 30;
  // Past this test both numerator and denominator are positive; otherwise the default rate of
  // FrameRate stands in.
  if (frames.size() < 2 || frames.back() <= frames.front() || scale < 1) return FrameRate{};
  const long long numerator = static_cast<long long>(REFERENCE_RATE) * static_cast<long long>(frames.size() - 1);
  const long long denominator = (static_cast<long long>(frames.back()) - frames.front()) * scale;
  const long long common = std::gcd(numerator, denominator);
  if (numerator / common > 0x7fffffff || denominator / common > 0x7fffffff) return FrameRate{};
  return FrameRate{static_cast<int>(numerator / common), static_cast<int>(denominator / common)};
}

// Returns false in every case, so callers can write `work || Failed(name)` and pass the result on.
bool PictureSink::Failed(const std::string& path) {
  error_ = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
  return false;
}

// A .y4m name gets the YUV4MPEG2 stream header now and a FRAME line before each picture.
// C420jpeg: H.263 places chroma samples between the luminance ones, as JPEG does.
bool PictureSink::OpenRaw(int pels, int lines) {
  const std::string& name = options_.output_name;
  y4m_ = qorv::codec::NamesY4m(name);
  if (!raw_.Open(name, "wb")) return false;
  return !y4m_ || std::fprintf(raw_.get(), "YUV4MPEG2 W%d H%d F%d:%d Ip A1:1 C420jpeg\n", pels, lines, rate_.numerator,
                               rate_.denominator) > 0;
}

bool PictureSink::Write(int number, const qorv::decoder::DecodedPicture& p) {
  if (options_.output == OutputFormat::NONE) return true;
  // `doubled` has to live as long as the reference below; at normal size the picture's own image
  // is used without a copy.
  const Image doubled = options_.double_size ? DoubleSize(*p.image, p.geometry.pels, p.geometry.lines) : Image{};
  const Image& image = options_.double_size ? doubled : *p.image;
  const int scale = options_.double_size ? 2 : 1;
  errno = 0;
  if (options_.output == OutputFormat::RAW) {
    // A null handle marks the first picture. Its size and the rate set by then go into the y4m
    // header, and later pictures do not change them.
    if (raw_.get() == nullptr && !OpenRaw(scale * p.geometry.pels, scale * p.geometry.lines))
      return Failed(options_.output_name);
    if (y4m_ && std::fputs("FRAME\n", raw_.get()) < 0) return Failed(options_.output_name);
    return WriteRawPicture(raw_.get(), image) || Failed(options_.output_name);
  }
  char digits[16];
  // The number is padded to at least three digits: 7 gives 007.tga and 1234 gives 1234.tga.
  std::snprintf(digits, sizeof digits, "%03d.tga", number);
  const std::string name = options_.output_name + digits;
  // The full name is known only once the slot number is, so the check against the inputs is made
  // here for each image. It also clears an earlier error when there is no clash.
  error_ = clash_.Check({name, "the picture output"});
  if (!error_.empty()) return false;
  return WriteTgaPicture(name, image, scale * p.geometry.pels, scale * p.geometry.lines) || Failed(name);
}

bool PictureSink::Close() {
  // No stream was opened for TGA output, for no output or for a run without pictures, so there is
  // nothing to commit.
  if (raw_.get() == nullptr) return true;
  errno = 0;
  return raw_.Commit() || Failed(options_.output_name);
}

}  // namespace qorvdec
