// The per-picture log <stream>.log: level 1 one line per picture (number, type, bits, PSNR);
// level 2 (or -t) also each GOB, slice or packet and each concealment.
#pragma once

#include <cstdio>

#include "decoder/driver/psnr_trace.h"
#include "decoder/picture/picture_decoder.h"
#include "decoder/placement/picture_placement.h"

namespace qorvdec {

struct LoggedPicture {
  int number = 0;               // position among the coded pictures (or decoded ones); -1: not shown
  const qorv::decoder::DecodedPicture* picture = nullptr;  // null: missing or unusable, shown as a repeat
  const PlanePsnr* psnr = nullptr;          // null without -PA
  qorv::decoder::PlacementNote note = qorv::decoder::PlacementNote::NONE;
};

void LogPicture(std::FILE* log, const LoggedPicture& entry, bool details);

}  // namespace qorvdec
