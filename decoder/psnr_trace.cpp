/*
 * Supports comparing decoded pictures with their originals: the trace gives the list of coded
 * pictures and their size, the original is located and read one picture at a time, decoded
 * pictures are matched to list entries, and PSNR is computed per plane. The functions share no
 * state; results pass between them through the caller.
 */
#include "decoder/psnr_trace.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qorvdec {

namespace {

constexpr double PEAK_SQUARED = 65025.0;
constexpr double LOSSLESS_PSNR = 99.99;
// How far ahead a decoded picture's TR is looked for among the coded pictures.
constexpr int MATCH_WINDOW = 8;

double PlanePsnrOf(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  const std::size_t count = std::min(a.size(), b.size());
  // Each squared difference can reach 65025, so a 32-bit sum could overflow after about 33,000
  // samples.
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int d = a[i] - b[i];
    sum += d * d;
  }
  // Empty or identical planes have no finite ratio and get the fixed value; a mean squared error
  // of 1 gives about 48.13 dB.
  if (count == 0 || sum == 0) return LOSSLESS_PSNR;
  return 10.0 * std::log10(PEAK_SQUARED / (static_cast<double>(sum) / static_cast<double>(count)));
}

}  // namespace

bool ReadTraceFile(const std::string& path, TraceFile* trace) {
  std::ifstream file(path);
  if (!file || !std::getline(file, trace->original)) return false;
  if (!trace->original.empty() && trace->original.back() == '\r') trace->original.pop_back();
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    int frame = 0;
    int pels = 0;
    int lines = 0;
    // Lines without three usable numbers are passed over; the size kept is that of the last
    // accepted line.
    if (!(fields >> frame >> pels >> lines) || frame < 0 || pels <= 0 || lines <= 0) continue;
    trace->frames.push_back(frame);
    trace->pels = pels;
    trace->lines = lines;
  }
  return !trace->frames.empty();
}

std::string LocateOriginal(const std::string& original, const std::string& stream) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (fs::is_regular_file(original, ignored)) return original;
  const fs::path folder = fs::path(stream).parent_path();
  for (const fs::path& candidate : {folder / original, folder / fs::path(original).filename()}) {
    if (fs::is_regular_file(candidate, ignored)) return candidate.string();
  }
  return original;
}

bool ReadOriginalPicture(const std::string& path, int pels, int lines, int number, qorv::Image* image) {
  std::ifstream file(path, std::ios::binary);
  const std::size_t luma = static_cast<std::size_t>(pels) * lines;
  const std::size_t chroma = luma / 4;
  // At 176 by 144 a picture takes 25344 + 2 * 6336 = 38016 bytes, so picture 2 starts at byte
  // 76032.
  file.seekg(static_cast<std::streamoff>((luma + 2 * chroma) * static_cast<std::size_t>(number)));
  image->lum.resize(luma);
  image->cb.resize(chroma);
  image->cr.resize(chroma);
  file.read(reinterpret_cast<char*>(image->lum.data()), static_cast<std::streamsize>(luma));
  file.read(reinterpret_cast<char*>(image->cb.data()), static_cast<std::streamsize>(chroma));
  file.read(reinterpret_cast<char*>(image->cr.data()), static_cast<std::streamsize>(chroma));
  // A failed open or a short read leaves the stream failed, so one test covers them.
  return static_cast<bool>(file);
}

std::vector<int> PlaceByTemporalReference(const std::vector<int>& frames, const std::vector<int>& temporal_references) {
  std::vector<int> shown(frames.size(), -1);
  std::size_t next = 0;
  for (std::size_t d = 0; d < temporal_references.size() && next < frames.size(); ++d) {
    std::size_t slot = next;
    // Frames 0, 3, 6, 9 with TRs 0, 6, 9 give 0, -1, 1, 2: slot 1 stays lost because next never
    // goes back. A TR without a match in the window takes the next slot.
    for (std::size_t k = next; k < frames.size() && k < next + MATCH_WINDOW; ++k) {
      if ((frames[k] - frames[0]) % 256 == temporal_references[d] % 256) {
        slot = k;
        break;
      }
    }
    shown[slot] = static_cast<int>(d);
    next = slot + 1;
  }
  return shown;
}

PlanePsnr PicturePsnr(const qorv::Image& original, const qorv::Image& decoded) {
  return PlanePsnr{PlanePsnrOf(original.lum, decoded.lum), PlanePsnrOf(original.cb, decoded.cb),
                   PlanePsnrOf(original.cr, decoded.cr)};
}

}  // namespace qorvdec
