#include "lossgen/channel.h"

#include <algorithm>
#include <cmath>

namespace volmar {

std::optional<GilbertChain> DeriveGilbertChain(double rate, double burst) {
  if (burst < 1.0 || rate < 0.0 || rate > 1.0) return std::nullopt;
  if (rate == 1.0) return GilbertChain{1.0, 0.0};  // one endless burst
  // Bursts are geometric with mean 1 / leave_bad; the stationary bad share
  // enter / (enter + leave) is the loss rate.
  GilbertChain chain;
  chain.leave_bad = 1.0 / burst;
  chain.enter_bad = rate * chain.leave_bad / (1.0 - rate);
  if (chain.enter_bad > 1.0) return std::nullopt;
  return chain;
}

double PacketErrorProbabilityFromLog(double log_keep, uint64_t bits) {
  // In logarithms, so that small rates over long packets keep their precision; a rate of 1
  // gives -inf and so 1.
  return bits == 0 ? 0.0 : -std::expm1(static_cast<double>(bits) * log_keep);
}

double PacketErrorProbability(double ber, uint64_t bits) {
  if (ber <= 0.0) return 0.0;
  if (ber >= 1.0) return bits == 0 ? 0.0 : 1.0;
  return PacketErrorProbabilityFromLog(std::log1p(-ber), bits);
}

Channel::Channel(const ChannelSettings& settings, int32_t seed)
    : model_(settings.model), rate_(settings.rate), pattern_(settings.pattern),
      random_(SeedRandom(seed)) {
  if (model_ == LossModel::BER) log_keep_ = std::log1p(-std::clamp(rate_, 0.0, 1.0));
  if (model_ == LossModel::GILBERT) {
    chain_ = DeriveGilbertChain(rate_, settings.burst).value_or(GilbertChain{});
    // The start state comes from the stationary distribution: bad with the loss rate.
    bad_ = UniformDraw(random_) < rate_;
  }
  if (model_ == LossModel::PATTERN && !pattern_.empty()) {
    pattern_offset_ = settings.offset ? *settings.offset % pattern_.size()
                                      : DrawBelow(random_, pattern_.size());
    pattern_at_ = pattern_offset_;
  }
}

bool Channel::NextLost(uint64_t wire_bits) {
  switch (model_) {
    case LossModel::BER:
      return UniformDraw(random_) < PacketErrorProbabilityFromLog(log_keep_, wire_bits);
    case LossModel::LOSS:
      return UniformDraw(random_) < rate_;
    case LossModel::GILBERT: {
      const bool lost = bad_;
      const double u = UniformDraw(random_);
      bad_ = bad_ ? !(u < chain_.leave_bad) : u < chain_.enter_bad;
      return lost;
    }
    case LossModel::PATTERN: {
      if (pattern_.empty()) return false;
      const bool lost = pattern_[pattern_at_] != 0;
      pattern_at_ = pattern_at_ + 1 == pattern_.size() ? 0 : pattern_at_ + 1;
      return lost;
    }
  }
  return false;
}

}  // namespace volmar
