// The trace file beside a stream (<stream>.psnr): the original sequence, the input picture
// numbers of the coded pictures and the picture size; the original pictures it names; and
// the placing of decoded pictures on that list by temporal reference.
#pragma once

#include <string>
#include <vector>

#include "codec/types.h"

namespace qorvdec {

struct TraceFile {
  std::string original;       // as the encoder was given it
  std::vector<int> frames;    // input picture number of each coded picture
  int pels = 0;
  int lines = 0;
};

// False when the file cannot be read or holds no picture line.
bool ReadTraceFile(const std::string& path, TraceFile* trace);

// The original sequence: the name as given, or beside the stream when it is not found there.
std::string LocateOriginal(const std::string& original, const std::string& stream);

// Reads input picture `number` of a raw 4:2:0 file; false when it is not there.
bool ReadOriginalPicture(const std::string& path, int pels, int lines, int number, qorv::Image* image);

// For each coded picture of the trace, the index of the decoded picture that shows it, or -1
// for a picture lost in the channel. TR k is expected at (frame_k - frame_0) mod 256.
std::vector<int> PlaceByTemporalReference(const std::vector<int>& frames, const std::vector<int>& temporal_references);

struct PlanePsnr {
  double y = 0;
  double cb = 0;
  double cr = 0;
};
PlanePsnr PicturePsnr(const qorv::Image& original, const qorv::Image& decoded);

}  // namespace qorvdec
