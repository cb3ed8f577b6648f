// qorv's streams of every resilience mode on the sample, encoded once per test program.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/qorv_run.h"
#include "support/resilience_modes.h"

namespace volmar_test {

using EncoderMode = qorv_test::ResilienceMode;

inline const std::vector<EncoderMode>& EveryMode() { return qorv_test::EveryResilienceMode(); }

// Pictures 0, 3, ..., 30 of the sample in the mode, with its trace; kept for the program.
inline const qorv_test::QorvRun& Encoded(const EncoderMode& mode) {
  static std::map<std::string, qorv_test::QorvRun> runs;
  auto found = runs.find(mode.name);
  if (found != runs.end()) return found->second;
  qorv_test::ScratchDir folder;
  std::vector<std::string> options = {"-a", "0", "-b", "30"};
  options.insert(options.end(), mode.options.begin(), mode.options.end());
  return runs.emplace(mode.name, qorv_test::RunQorv(options, folder)).first->second;
}

}  // namespace volmar_test
