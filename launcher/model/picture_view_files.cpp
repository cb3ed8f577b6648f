/*
 * Prepares what a picture view needs: it reads a stream trace, lists where the original may lie,
 * composes the file names and arguments of a decoder run, and converts raw frames to pixels.
 * Nothing here opens a file or starts a program; the functions work on text and buffers passed in.
 * OriginalLayoutOf and OriginalPictureOffset go together, the first giving the header sizes from
 * which the second finds a picture.
 */
#include "launcher/model/picture_view_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qorv::launcher {

std::optional<StreamTrace> ReadStreamTrace(const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  StreamTrace trace;
  trace.original = lines.front();
  if (!trace.original.empty() && trace.original.back() == '\r') trace.original.pop_back();
  for (size_t i = 1; i < lines.size(); ++i) {
    int picture = 0, width = 0, height = 0;
    if (std::sscanf(lines[i].c_str(), "%d %d %d", &picture, &width, &height) != 3 || width <= 0 || height <= 0)
      continue;
    // The first readable picture line sets the size; later ones only add to the count.
    if (trace.pictures == 0) {
      trace.width = width;
      trace.height = height;
    }
    ++trace.pictures;
  }
  if (trace.pictures == 0) return std::nullopt;
  return trace;
}

std::vector<std::string> OriginalCandidates(const PlatformStyle& style, const std::string& trace_file,
                                            const std::string& original) {
  std::vector<std::string> candidates;
  const bool absolute = !original.empty() && (original.front() == style.separator ||
                                              (style.windows && original.size() > 1 && original[1] == ':'));
  if (absolute) candidates.push_back(original);
  const std::string folder = FolderPart(style, trace_file);
  if (!absolute) candidates.push_back(folder + original);
  const std::string name = FileNamePart(style, original);
  // One candidate is in the list by now, so back() is valid. For /t/a.psnr and in/x.qcif the list
  // is /t/in/x.qcif, /t/x.qcif; a bare x.qcif gives one entry, not two.
  if (folder + name != candidates.back()) candidates.push_back(folder + name);
  return candidates;
}

ViewDecode ComposeViewDecode(const PlatformStyle& style, const std::string& temp_folder,
                             const std::string& file_stem, const std::string& original) {
  ViewDecode run;
  const std::string stem = ComposePath(style, temp_folder, file_stem);
  run.stream = stem + ".263";
  run.trace = run.stream + ".psnr";
  run.log = run.stream + ".log";
  run.pictures = stem + ".yuv";
  run.csv = stem + ".csv";
  // The -v2 log and the CSV are the inputs that ReadConcealedMacroblocks and ReadPictureResults
  // parse.
  run.arguments = {"-I", run.stream, "-o1", run.pictures, "-v2", "-q", "-csv", run.csv, "-O", original};
  return run;
}

namespace {

std::uint32_t Pixel(int r, int g, int b) {
  // Clipping keeps a value outside 0 to 255 from spilling into the neighbouring channel's bits.
  const auto clip = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return 0xff000000u | clip(r) << 16 | clip(g) << 8 | clip(b);
}

}  // namespace

std::vector<std::uint32_t> RgbPixels(std::span<const std::uint8_t> frame, PictureSize size) {
  std::vector<std::uint32_t> pixels;
  if (frame.size() < size.FrameBytes()) return pixels;
  const int w = size.width, h = size.height, cw = w / 2;
  const std::uint8_t* y = frame.data();
  const std::uint8_t* cb = y + static_cast<size_t>(w) * h;
  const std::uint8_t* cr = cb + static_cast<size_t>(cw) * (h / 2);
  pixels.resize(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      // One chroma sample serves a block of 2x2 pixels. With luma 100, Cb 128 and Cr 228, u is 0
      // and v is 100, which gives red 240, green 29 and blue 100.
      const size_t c = static_cast<size_t>(row / 2) * cw + x / 2;
      const double l = y[static_cast<size_t>(row) * w + x], u = cb[c] - 128.0, v = cr[c] - 128.0;
      pixels[static_cast<size_t>(row) * w + x] =
          Pixel(static_cast<int>(std::lround(l + 1.402 * v)),
                static_cast<int>(std::lround(l - 0.344136 * u - 0.714136 * v)),
                static_cast<int>(std::lround(l + 1.772 * u)));
    }
  }
  return pixels;
}

std::vector<std::uint32_t> DifferencePixels(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                                            PictureSize size) {
  std::vector<std::uint32_t> pixels;
  const size_t samples = static_cast<size_t>(size.width) * size.height;
  if (a.size() < samples || b.size() < samples) return pixels;
  pixels.resize(samples);
  for (size_t i = 0; i < samples; ++i) {
    // Differences are shown four times enlarged: 10 becomes grey 40, and from 64 upwards the pixel
    // is white. Only the luma plane at the start of each frame is compared.
    const int grey = 4 * std::abs(a[i] - b[i]);
    pixels[i] = Pixel(grey, grey, grey);
  }
  return pixels;
}

OriginalLayout OriginalLayoutOf(std::string_view first_line) {
  if (!first_line.starts_with("YUV4MPEG2")) return {};
  // The line counts with its full length, so it has to be passed with its line end. Each picture
  // is taken to have a bare FRAME line before it.
  return {first_line.size(), std::string_view("FRAME\n").size()};
}

std::uint64_t OriginalPictureOffset(const OriginalLayout& layout, PictureSize size, int picture) {
  // The 64-bit arithmetic keeps offsets in long files from overflowing. With a header of 60, a
  // frame header of 6 and frames of 38016 bytes, picture 2 starts at 60 + 2 * 38022 + 6 = 76110.
  const std::uint64_t step = layout.frame_header + size.FrameBytes();
  return layout.header + static_cast<std::uint64_t>(picture) * step + layout.frame_header;
}

}  // namespace qorv::launcher
