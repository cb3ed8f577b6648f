#pragma once

// The files of the results window's picture view: the stream's trace (its
// original and picture size), the original looked up as the decoder looks it
// up, and the decoder run that writes the pictures, the per-picture CSV and
// the log into the temporary folder.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/model/platform_style.h"

namespace qorv::launcher {

struct StreamTrace {
  std::string original;  // the first line: the input sequence as the encoder was given it
  int width = 0, height = 0;
  int pictures = 0;
};

// Nothing when the trace holds no picture line ("frame<TAB>width<TAB>height...").
std::optional<StreamTrace> ReadStreamTrace(const std::vector<std::string>& lines);

// Where the original may be, in the decoder's order: the name as written
// (only when absolute), then relative to the trace's folder, then its file
// name in that folder.
std::vector<std::string> OriginalCandidates(const PlatformStyle& style, const std::string& trace_file,
                                            const std::string& original);

// The decoder run of the view. The stream and its trace are copied into the
// temporary folder first, so the decoder's log lands there and not beside the
// user's stream; the original is named with -O.
struct ViewDecode {
  std::string stream, trace, pictures, csv, log;
  std::vector<std::string> arguments;
};
ViewDecode ComposeViewDecode(const PlatformStyle& style, const std::string& temp_folder,
                             const std::string& file_stem, const std::string& original);

struct PictureSize {
  int width = 0, height = 0;
  size_t FrameBytes() const { return static_cast<size_t>(width) * height * 3 / 2; }
};

// An original sequence file: raw pictures one after another, or YUV4MPEG2:
// a header line, then each picture after a "FRAME" line of its own (written
// without parameters, as the kit's converters write it).
struct OriginalLayout {
  std::uint64_t header = 0;        // the file's header line
  std::uint64_t frame_header = 0;  // the line before each picture
};
// From the file's first line with its line end (or the first bytes of a raw file).
OriginalLayout OriginalLayoutOf(std::string_view first_line);
// Where picture n (from 0) of the file starts.
std::uint64_t OriginalPictureOffset(const OriginalLayout& layout, PictureSize size, int picture);

// 0xAARRGGBB pixels of a planar 4:2:0 picture (Y, Cb, Cr), full-range BT.601.
std::vector<std::uint32_t> RgbPixels(std::span<const std::uint8_t> frame, PictureSize size);

// The luminance difference of two pictures as grey pixels, four times
// magnified so that small errors show, clipped at white.
std::vector<std::uint32_t> DifferencePixels(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                                            PictureSize size);

}  // namespace qorv::launcher
