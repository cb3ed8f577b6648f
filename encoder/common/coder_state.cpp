#include "encoder/common/coder_state.h"

namespace qorv {

CoderSettings settings;
Pict pict;
ScanState scan;
RunFiles run_files;

void ResetCoderState() {
  settings = CoderSettings{};
  pict = Pict{};
  scan = ScanState{};
  run_files = RunFiles{};
}

bool SetPictureSize(int source_format) {
  static constexpr int kSizes[6][2] = {{0, 0}, {128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
  if (source_format < 1 || source_format > 5) return false;
  settings.pels = kSizes[source_format][0];
  settings.lines = kSizes[source_format][1];
  settings.chroma_pels = settings.pels / 2;
  settings.chroma_lines = settings.lines / 2;
  settings.mb_columns = settings.pels / 16;
  settings.mb_rows = settings.lines / 16;
  return true;
}

}  // namespace qorv
