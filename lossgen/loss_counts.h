// What a run lost: packets, lost packets and bursts (runs of consecutive lost packets).
#pragma once

#include <cstdint>
#include <string>

namespace volmar {

struct LossCounts {
  uint64_t packets = 0;
  uint64_t lost = 0;
  uint64_t bursts = 0;
  bool last_lost = false;

  void Add(bool lost_now);
  double LossRate() const { return packets == 0 ? 0.0 : static_cast<double>(lost) / packets; }
  double MeanBurst() const { return bursts == 0 ? 0.0 : static_cast<double>(lost) / bursts; }
};

// The one-line summary of standard error, with its line feed.
std::string SummaryLine(const LossCounts& counts);

}  // namespace volmar
