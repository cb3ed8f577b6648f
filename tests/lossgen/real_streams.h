// qorv's streams of every resilience mode on the sample, encoded once per test program.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/qorv_run.h"

namespace volmar_test {

struct EncoderMode {
  std::string name;
  std::vector<std::string> options;
};

inline const std::vector<EncoderMode>& EveryMode() {
  static const std::string slices = QORV_SOURCE_DIR "/data/slices/";
  static const std::vector<EncoderMode> modes = {
      {"defaults", {}},
      {"-g 1", {"-g", "1"}},
      {"-C -g 2", {"-C", "-g", "2"}},
      {"-K fs 500", {"-K", "fs", "500"}},
      {"-K rs", {"-K", "rs", slices + "qcif_rows.sds"}},
      {"-K ra", {"-K", "ra", slices + "qcif_rows.sds", slices + "qcif_rows_interleaved.ord"}},
      {"-Y -g 1", {"-Y", "-g", "1"}},
      {"-9 0", {"-9", "0"}},
      {"-9 4", {"-9", "4"}},
      {"-9 5", {"-9", "5"}},
      {"-9 5 -C", {"-9", "5", "-C"}},
  };
  return modes;
}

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
