#pragma once

#include <random>

#include "launcher/model/ports.h"

namespace qorv::platform {

// Pseudo-random batch seeds, seeded from the time of day.
class ClockRandom : public launcher::RandomSource {
 public:
  void SeedFromClock() override;
  int Below(int bound) override;

 private:
  std::mt19937 engine_;
};

}  // namespace qorv::platform
