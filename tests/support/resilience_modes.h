// The encoder's resilience modes that every damage test runs through, on the QCIF sample.
#pragma once

#include <string>
#include <vector>

namespace qorv_test {

struct ResilienceMode {
  std::string name;   // the options as a user writes them
  std::string title;  // the same as a test name
  std::vector<std::string> options;
};

inline const std::vector<ResilienceMode>& EveryResilienceMode() {
  static const std::string slices = QORV_SOURCE_DIR "/data/slices/";
  static const std::vector<ResilienceMode> modes = {
      {"defaults", "Defaults", {}},
      {"-g 1", "GobSync", {"-g", "1"}},
      {"-C -g 2", "HeaderExtensionEverySecondGob", {"-C", "-g", "2"}},
      {"-K fs 500", "FreeRunningSlices", {"-K", "fs", "500"}},
      {"-K rs", "RectangularSlices", {"-K", "rs", slices + "qcif_rows.sds"}},
      {"-K ra", "ArbitrarySliceOrder", {"-K", "ra", slices + "qcif_rows.sds", slices + "qcif_rows_interleaved.ord"}},
      {"-Y -g 1", "IndependentSegments", {"-Y", "-g", "1"}},
      {"-9 0", "Submode0", {"-9", "0"}},
      {"-9 4", "Submode4", {"-9", "4"}},
      {"-9 5", "Submode5", {"-9", "5"}},
      {"-9 5 -C", "Submode5WithCopies", {"-9", "5", "-C"}},
  };
  return modes;
}

}  // namespace qorv_test
