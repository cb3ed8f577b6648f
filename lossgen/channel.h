// The channel models: which packets a channel loses. Every packet costs the same draws
// whatever happens to it, so keeping packets (-k) never changes the fate of later ones.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "lossgen/random.h"

namespace volmar {

enum class LossModel { BER, LOSS, GILBERT, PATTERN };

// The two transition probabilities of a Gilbert chain whose good state loses nothing and
// whose bad state loses every packet.
struct GilbertChain {
  double enter_bad = 0.0;  // good -> bad
  double leave_bad = 1.0;  // bad -> good
};

// The chain with long-run loss rate `rate` and mean burst length `burst` packets (>= 1);
// none when no chain has both (rate above burst / (burst + 1)).
std::optional<GilbertChain> DeriveGilbertChain(double rate, double burst);

struct ChannelSettings {
  LossModel model = LossModel::BER;
  double rate = 0.0;    // bit error rate (ber), packet loss rate (loss, gilbert)
  double burst = 3.0;   // mean burst length of gilbert
  std::vector<uint8_t> pattern;         // 1 lost, 0 received, one per packet
  std::optional<uint64_t> offset;       // first pattern entry; drawn from the seed when absent
};

class Channel {
 public:
  // The settings must be valid: a derivable Gilbert chain, a non-empty pattern.
  Channel(const ChannelSettings& settings, int32_t seed);

  // The fate of the next packet, `wire_bits` long on the channel.
  bool NextLost(uint64_t wire_bits);

  // Where the pattern is read from (pattern model).
  uint64_t pattern_offset() const { return pattern_offset_; }

 private:
  LossModel model_;
  double rate_;
  double log_keep_ = 0.0;  // log(1 - rate): a bit's chance to pass, for the ber model
  GilbertChain chain_;
  bool bad_ = false;
  std::vector<uint8_t> pattern_;
  uint64_t pattern_offset_ = 0;
  uint64_t pattern_at_ = 0;
  RandomState random_;
};

// 1 - (1 - ber)^bits: the chance that at least one of `bits` independent bits is hit.
double PacketErrorProbability(double ber, uint64_t bits);

// The same from log(1 - ber), which a run computes once.
double PacketErrorProbabilityFromLog(double log_keep, uint64_t bits);

}  // namespace volmar
