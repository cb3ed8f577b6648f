/*
 * Counts losses packet by packet and formats the totals as one line.
 */
#include "lossgen/loss_counts.h"

#include <cstdio>

namespace volmar {

void LossCounts::Add(bool lost_now) {
  ++packets;
  if (lost_now) {
    ++lost;
    // Only a loss after a received packet opens a burst: lost, lost, received, lost is 3 losses in
    // 2 bursts, mean 1.50.
    if (!last_lost) ++bursts;
  }
  last_lost = lost_now;
}

std::string SummaryLine(const LossCounts& counts) {
  char line[160];
  std::snprintf(line, sizeof line, "volmar: %llu packets, %llu lost, loss rate %.4f, mean burst %.2f packets\n",
                static_cast<unsigned long long>(counts.packets),
                static_cast<unsigned long long>(counts.lost), counts.LossRate(), counts.MeanBurst());
  return line;
}

}  // namespace volmar
